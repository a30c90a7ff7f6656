// qorvcm64 PATH...: the file managers' "Add to Qorvane" entry. Hands the paths to a running window, starting the
// program first when none listens, and returns once the window has added them. It runs on every click, so it
// stays small: the platform floor alone, none of the core's readers and no Qt.
#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HandOver.h"
#include "platform/LocalSocket.h"
#include "platform/Process.h"

namespace {

using namespace std::chrono_literals;

constexpr int kStartTries = 40;
constexpr auto kStartPause = 50ms;
constexpr auto kConnectWait = 1000ms;
// A window that takes none of the frame for this long is taken for one that cannot answer.
constexpr auto kSendWait = 10'000ms;
constexpr char kTooLarge[] = "Too many paths to hand over at once; select fewer";

// notify-send returns once the notice is shown, or fails when no notification service answers.
constexpr auto kNotifyWait = 5000ms;

// A file manager shows no terminal: the user learns of a failure through a desktop notification, else through the
// first message box program the desktop has.
void TellUser(const std::string& message) {
  const std::string text = "Error\n" + message;
  std::string output;
  const std::string notify = qorv::FindProgramOnPath("notify-send");
  if (!notify.empty() && qorv::RunProcess(notify, {"Qorvane", text}, kNotifyWait, output).Succeeded()) return;
  const std::pair<const char*, std::vector<std::string>> boxes[] = {
      {"zenity", {"--error", "--no-markup", "--title=Qorvane", "--text=" + text}},
      {"kdialog", {"--title", "Qorvane", "--error", text}},
      {"xmessage", {"-center", "-title", "Qorvane", text}},
  };
  for (const auto& [name, args] : boxes) {
    const std::string program = qorv::FindProgramOnPath(name);
    if (!program.empty() && qorv::StartDetached(program, args) == 0) return;
  }
}

[[noreturn]] void Fail(const char* message) {
  std::fprintf(stderr, "qorvcm64: Error: %s\n", message);
  TellUser(message);
  std::exit(1);
}

qorv::TUniqueFd Connect(const std::string& path) {
  qorv::TUniqueFd socket = qorv::localsocket::Connect(path, kConnectWait, kSendWait);
  // The paths go only to a window of this user.
  if (socket.IsOpen() && !qorv::handover::PeerIsSameUser(socket.Get()))
    Fail("The hand-over socket belongs to another user; no paths were sent");
  return socket;
}

// The window's answer, which comes once the paths are in its list and may wait for the user's choice of folders.
std::string ReadReply(int fd) {
  std::string reply;
  char buffer[qorv::handover::kReplySize];
  while (reply.size() < qorv::handover::kReplySize) {
    const std::ptrdiff_t got = qorv::localsocket::ReadSome(fd, buffer, qorv::handover::kReplySize - reply.size());
    if (got <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  return reply;
}

}  // namespace

int main(int argc, char** argv) {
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

  std::string name;
  try {
    name = qorv::handover::SocketPath();
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  qorv::TUniqueFd socket = Connect(name);
  if (!socket.IsOpen()) {
    const std::string program = qorv::handover::ReadProgramPath();
    std::error_code ec;
    if (program.empty() || !std::filesystem::is_regular_file(program, ec)) Fail("Qorvane not found");
    if (qorv::StartDetached(program, {}) != 0) Fail("Could not open Qorvane");
    for (int attempt = 0; attempt < kStartTries && !socket.IsOpen(); ++attempt) {
      std::this_thread::sleep_for(kStartPause);
      socket = Connect(name);
    }
    if (!socket.IsOpen()) Fail("Could not open Qorvane");
  }

  const std::string payload = qorv::handover::BuildPayload(paths);
  if (payload.size() > qorv::handover::kMaxPayload) Fail(kTooLarge);
  const std::string frame = qorv::handover::EncodeFrame(payload);
  // A window that refuses the frame answers before it is whole and closes: its answer still counts.
  if (!qorv::localsocket::SendAll(socket.Get(), frame) && errno != EPIPE && errno != ECONNRESET)
    Fail("Could not open Qorvane");
  const std::int32_t answer = qorv::handover::DecodeReply(ReadReply(socket.Get()));
  if (answer == qorv::handover::kReplyTooLarge) Fail(kTooLarge);
  if (answer != qorv::handover::kReplyAdded) Fail("Could not open Qorvane");
  return 0;
}
