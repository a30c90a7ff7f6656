// qorvcm64 PATH...: the file managers' "Add to Qorvane" entry. Hands the paths to a running window, starting the
// program first when none listens, and returns once the window has added them. It runs on every click, so it
// stays small: QtCore and QtNetwork, none of the core's readers.
#include <QCoreApplication>
#include <QLocalSocket>
#include <QStandardPaths>
#include <chrono>
#include <cstdint>
#include <exception>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/HandOver.h"
#include "platform/Process.h"

namespace {

constexpr int kStartTries = 40;
constexpr auto kStartPause = std::chrono::milliseconds(50);
constexpr char kTooLarge[] = "Too many paths to hand over at once; select fewer";

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "qorvcm64: Error: %s\n", message);
  const QString notify = QStandardPaths::findExecutable("notify-send");
  if (!notify.isEmpty()) qorv::StartDetached(notify.toStdString(), {"Qorvane", std::string("Error\n") + message});
  std::exit(1);
}

bool Connect(QLocalSocket& socket, const QString& name) {
  socket.connectToServer(name);
  if (!socket.waitForConnected(1000)) return false;
  // The paths go only to a window of this user.
  if (!qorv::handover::PeerIsSameUser(static_cast<int>(socket.socketDescriptor())))
    Fail("The hand-over socket belongs to another user; no paths were sent");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string cwd = std::filesystem::current_path().string();
  if (!cwd.ends_with('/')) cwd += '/';
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A carriage return ends a path on the wire; such a name cannot travel.
    if (arg.empty() || arg.find('\r') != std::string::npos) {
      if (!arg.empty()) std::fprintf(stderr, "qorvcm64: skipped a path that holds a carriage return\n");
      continue;
    }
    paths.push_back(arg.starts_with('/') ? arg : cwd + arg);
  }

  QString name;
  try {
    name = QString::fromStdString(qorv::handover::SocketPath());
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  QLocalSocket socket;
  if (!Connect(socket, name)) {
    const std::string program = qorv::handover::ReadProgramPath();
    std::error_code ec;
    if (program.empty() || !std::filesystem::is_regular_file(program, ec)) Fail("Qorvane not found");
    if (qorv::StartDetached(program, {}) != 0) Fail("Could not open Qorvane");
    bool connected = false;
    for (int attempt = 0; attempt < kStartTries && !connected; ++attempt) {
      std::this_thread::sleep_for(kStartPause);
      connected = Connect(socket, name);
    }
    if (!connected) Fail("Could not open Qorvane");
  }

  const std::string payload = qorv::handover::BuildPayload(paths);
  if (payload.size() > qorv::handover::kMaxPayload) Fail(kTooLarge);
  const std::string frame = qorv::handover::EncodeFrame(payload);
  socket.write(frame.data(), static_cast<qint64>(frame.size()));
  if (!socket.waitForBytesWritten(10'000)) Fail("Could not open Qorvane");
  // The window answers once the paths are in its list, which may wait for the user's choice of folders.
  QByteArray reply;
  while (reply.size() < static_cast<int>(qorv::handover::kReplySize) && socket.state() == QLocalSocket::ConnectedState) {
    if (socket.waitForReadyRead(-1)) reply += socket.readAll();
  }
  reply += socket.readAll();
  const std::int32_t answer =
      qorv::handover::DecodeReply(std::string_view(reply.constData(), static_cast<std::size_t>(reply.size())));
  if (answer == qorv::handover::kReplyTooLarge) Fail(kTooLarge);
  if (answer != qorv::handover::kReplyAdded) Fail("Could not open Qorvane");
  return 0;
}
