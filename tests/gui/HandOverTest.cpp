#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QProcess>
#include <QRadioButton>
#include <QtTest/QTest>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "GuiTestSupport.h"
#include "base/Errors.h"
#include "items/RenInfo.h"
#include "gui/dialogs/AddFolderChoice.h"
#include "gui/main/HandOverReceiver.h"
#include "gui/main/TQorvMain.h"
#include "platform/HandOver.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

struct THelperRun {
  int ExitCode = -1;
  QString Errors;
};

// The real helper, with a PATH that holds only Tools (by default no notify-send, no message box); the event loop
// runs meanwhile, so a window can answer.
THelperRun RunHelper(const QStringList& args, const fs::path& tools = test::NewTempDir("emptypath")) {
  QProcess helper;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", QString::fromStdString(tools.string()));
  helper.setProcessEnvironment(env);
  helper.start(QORV_BUILD_DIR "/lib/qorvane/qorvcm64", args);
  EXPECT_TRUE(helper.waitForStarted(5000));
  for (int waited = 0; helper.state() != QProcess::NotRunning && waited < 20'000; waited += 20) QTest::qWait(20);
  return {helper.exitCode(), QString::fromUtf8(helper.readAllStandardError())};
}

using HandOverTest = GuiTest;

// The client side in plain system calls, for children that play clients and servers without Qt.
int ConnectTo(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot connect");
  return fd;
}

// A listener in plain system calls, for children that play a window of their own.
int ListenAt(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0)
    throw std::runtime_error("listen");
  return fd;
}

void SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) throw std::runtime_error("cannot send");
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// Everything until the other end closes, or what came within TimeoutMs.
std::string ReadToEnd(int fd, int timeoutMs = 20'000) {
  std::string bytes;
  pollfd wait{fd, POLLIN, 0};
  char buffer[4096];
  while (poll(&wait, 1, timeoutMs) > 0) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// The test's event loop runs until the child ends; its wait status.
int WaitWhileRunning(int pid) {
  int status = 0;
  for (int waited = 0; waited < 60'000; waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    QTest::qWait(10);
  }
  kill(pid, SIGKILL);
  return test::WaitForChild(pid);
}

// What the window sends to a client of this process, read while the event loop runs; Ended when the window
// closed the connection within TimeoutMs.
std::string ReadWhileRunning(int fd, bool& ended, int timeoutMs = 5000) {
  std::string bytes;
  ended = false;
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    char buffer[64];
    const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0) {
      ended = true;
      break;
    }
    if (got > 0)
      bytes.append(buffer, static_cast<std::size_t>(got));
    else
      QTest::qWait(10);
  }
  return bytes;
}

// A folder that another user may reach, as the shared temporary folder is; removed with the object.
struct TSharedFolder {
  TSharedFolder() {
    char name[] = "/tmp/qorv-shared-XXXXXX";
    Path = mkdtemp(name);
    chmod(Path.c_str(), 01777);
  }
  ~TSharedFolder() { fs::remove_all(Path); }
  std::string Path;
};

constexpr uid_t kOtherUser = 65534;

void BecomeOtherUser() {
  if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) throw std::runtime_error("cannot change the user");
}

// Whatever its clients do, the window stays up: they go away before, during and after their frame, send two
// frames or never read the answer, and a client that behaves still gets its paths added.
TEST_F(HandOverTest, TheWindowOutlivesEveryClientBehaviour) {
  int dialogPipe[2];
  ASSERT_EQ(pipe(dialogPipe), 0);
  std::vector<std::vector<std::string>> runs;
  THandOverReceiver receiver(nullptr, [] { return true; }, [&](const std::vector<std::string>& paths) {
    runs.push_back(paths);
    if (paths == std::vector<std::string>{"/dialog"}) {
      // A question about the frame: its client leaves while the dialog's event loop runs.
      ASSERT_EQ(write(dialogPipe[1], "x", 1), 1);
      QTest::qWait(500);
    }
  });
  receiver.Start();
  ASSERT_TRUE(receiver.IsListening());
  const std::string path = handover::SocketPath();
  const auto frame = [](const char* one) { return handover::EncodeFrame(handover::BuildPayload({one})); };
  const int child = test::StartInChild([&] {
    close(ConnectTo(path));  // leaves at once
    int fd = ConnectTo(path);
    SendAll(fd, frame("/half").substr(0, 15));  // leaves mid-frame
    close(fd);
    fd = ConnectTo(path);
    SendAll(fd, frame("/dialog"));
    char go;
    if (read(dialogPipe[0], &go, 1) != 1) throw std::runtime_error("no dialog");
    close(fd);  // leaves while its dialog is shown
    fd = ConnectTo(path);
    SendAll(fd, frame("/twice") + frame("/twice again"));
    if (ReadToEnd(fd) != handover::EncodeReply(handover::kReplyAdded)) throw std::runtime_error("twice");
    close(fd);
    const int silent = ConnectTo(path);  // never reads its answer, and leaves only at the end
    SendAll(silent, frame("/silent"));
    fd = ConnectTo(path);
    SendAll(fd, frame("/last"));
    if (ReadToEnd(fd) != handover::EncodeReply(handover::kReplyAdded)) throw std::runtime_error("last");
  });
  EXPECT_EQ(WaitWhileRunning(child), 0);
  QTest::qWait(50);
  EXPECT_EQ(runs, (std::vector<std::vector<std::string>>{{"/dialog"}, {"/twice"}, {"/silent"}, {"/last"}}));
  EXPECT_TRUE(receiver.IsListening());
  close(dialogPipe[0]);
  close(dialogPipe[1]);
}

// A frame of 32 MiB arrives whole (reading costs time in proportion to its size); one over the limit is refused
// at once with an answer of its own.
TEST_F(HandOverTest, LargeFramesArriveAndOversizeOnesAreRefusedAtOnce) {
  std::size_t received = 0;
  THandOverReceiver receiver(nullptr, [] { return true; },
                             [&](const std::vector<std::string>& paths) { received = paths.size(); });
  receiver.Start();
  const std::string path = handover::SocketPath();
  constexpr std::size_t kPaths = 32 * 1024 * 1024 / 256;
  const int child = test::StartInChild([&] {
    int fd = ConnectTo(path);
    SendAll(fd, handover::EncodeFrame("").substr(0, 8) + std::string("\x01\x00\x00\x05", 4));
    if (ReadToEnd(fd) != handover::EncodeReply(handover::kReplyTooLarge)) throw std::runtime_error("over");
    close(fd);
    const std::string one = "/" + std::string(254, 'p') + "\r";
    std::string payload;
    payload.reserve(kPaths * one.size() + 1);
    for (std::size_t i = 0; i < kPaths; ++i) payload += one;
    payload += '\0';
    fd = ConnectTo(path);
    SendAll(fd, handover::EncodeFrame(payload));
    if (ReadToEnd(fd) != handover::EncodeReply(handover::kReplyAdded)) throw std::runtime_error("large");
  });
  EXPECT_EQ(WaitWhileRunning(child), 0);
  EXPECT_EQ(received, kPaths);
}

// Without XDG_RUNTIME_DIR the socket lies in a folder of this user's own in the shared temporary folder. When
// another user made that folder first, or it is open to others, neither end uses it and both say why.
TEST_F(HandOverTest, WithoutARuntimeFolderTheSocketFolderMustBeOursAlone) {
  TSharedFolder shared;
  test::TScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
  test::TScopedEnv tmp("TMPDIR", shared.Path);
  const std::string folder = shared.Path + "/qorvane-" + std::to_string(geteuid());
  EXPECT_EQ(handover::SocketPath(), folder + "/TQorvMain");
  struct stat info {};
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  chmod(folder.c_str(), 0755);
  EXPECT_THROW(handover::SocketPath(), Exception);
  fs::remove_all(folder);
  ASSERT_EQ(test::RunInChild([&] {
              BecomeOtherUser();
              if (mkdir(folder.c_str(), 0700) != 0) throw std::runtime_error("mkdir");
            }),
            0);
  try {
    handover::SocketPath();
    ADD_FAILURE() << "another user's folder was taken";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("is not a folder that only you may enter"), std::string::npos) << e.what();
  }
  THandOverReceiver receiver(nullptr, [] { return true; }, [](const std::vector<std::string>&) {});
  receiver.Start();
  QTest::qWait(20);
  EXPECT_FALSE(receiver.IsListening());
  EXPECT_TRUE(services.Last("error").contains("is not a folder that only you may enter"));
  const THelperRun run = RunHelper({"/tmp"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains("is not a folder that only you may enter")) << run.Errors.toStdString();
}

// Where another user can reach the socket, each end checks who is at the other one: the helper sends no path to
// another user's server, and the window takes no frame from another user's client.
TEST_F(HandOverTest, NeitherEndTalksToAnotherUser) {
  TSharedFolder shared;
  test::TScopedEnv runtime("XDG_RUNTIME_DIR", shared.Path);
  const std::string path = handover::SocketPath();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const int server = test::StartInChild([&] {
    BecomeOtherUser();
    const int fd = ListenAt(path);
    if (write(ready[1], "x", 1) != 1) throw std::runtime_error("ready");
    const int client = accept(fd, nullptr, nullptr);
    if (!ReadToEnd(client, 5000).empty()) throw std::runtime_error("paths reached another user");
  });
  char go;
  ASSERT_EQ(read(ready[0], &go, 1), 1);
  const THelperRun run = RunHelper({"/tmp"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains("belongs to another user")) << run.Errors.toStdString();
  EXPECT_EQ(WaitWhileRunning(server), 0);
  fs::remove(path);

  int runs = 0;
  THandOverReceiver receiver(nullptr, [] { return true; }, [&](const std::vector<std::string>&) { ++runs; });
  receiver.Start();
  ASSERT_TRUE(receiver.IsListening());
  chmod(path.c_str(), 0777);  // as if the socket were open to others
  const int client = test::StartInChild([&] {
    BecomeOtherUser();
    const int fd = ConnectTo(path);
    try {
      SendAll(fd, handover::EncodeFrame(handover::BuildPayload({"/tmp"})));
    } catch (const std::runtime_error&) {
      // The window may have cut the connection before the frame went.
    }
    if (!ReadToEnd(fd, 5000).empty()) throw std::runtime_error("answered another user");
  });
  EXPECT_EQ(WaitWhileRunning(client), 0);
  QTest::qWait(50);
  EXPECT_EQ(runs, 0);
  close(ready[0]);
  close(ready[1]);
}

// The helper turns the window's refusal of an oversize frame into a message of its own.
TEST_F(HandOverTest, TheHelperExplainsARefusedFrame) {
  const std::string path = handover::SocketPath();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Answers once the frame's first bytes are there, as the window does.
  const int window = test::StartInChild([&] {
    const int listener = ListenAt(path);
    if (write(ready[1], "x", 1) != 1) throw std::runtime_error("ready");
    const int fd = accept(listener, nullptr, nullptr);
    char some[handover::kHeaderSize];
    if (read(fd, some, sizeof some) <= 0) throw std::runtime_error("no frame");
    SendAll(fd, handover::EncodeReply(handover::kReplyTooLarge));
    close(fd);
  });
  char go;
  ASSERT_EQ(read(ready[0], &go, 1), 1);
  const THelperRun run = RunHelper({"/tmp"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains("Too many paths to hand over at once")) << run.Errors.toStdString();
  EXPECT_EQ(WaitWhileRunning(window), 0);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(HandOverTest, TheHelperHandsAFileAndAFolderToTheWindow) {
  const fs::path dir = test::NewTempDir("handed");
  test::WriteFileBytes(dir / "photo.jpg", "x");
  fs::create_directories(dir / "album");
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  window.show();
  ASSERT_TRUE(window.Adder().HandOver().IsListening());
  services.OnDialog = [](QDialog& dialog) {
    auto& choice = dynamic_cast<TfrmAddFolderChoice&>(dialog);
    choice.rbAddFolders->setChecked(true);
    choice.chkAddRootFolders->setChecked(true);
    return int(QDialog::Accepted);
  };
  const THelperRun run = RunHelper({QString::fromStdString((dir / "photo.jpg").string()),
                                    QString::fromStdString((dir / "album").string()), "no/such/thing"});
  EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
  ASSERT_EQ(window.FilesList().GetCount(), 1);
  EXPECT_EQ(window.FilesList().GetItem(0).Filename(), (dir / "photo.jpg").string());
  EXPECT_EQ(services.Count("dialog"), 1) << "the folder is offered through the choice";
  ASSERT_EQ(window.FoldersList().GetCount(), 1);
  EXPECT_EQ(window.FoldersList().GetItem(0).Filename(), (dir / "album").string());
}

TEST_F(HandOverTest, WithoutAWindowTheHelperStartsTheProgramOrSaysWhyNot) {
  THelperRun run = RunHelper({"/tmp"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains("Qorvane not found")) << run.Errors.toStdString();

  // A program that never listens: started once, then given up after the tries.
  const fs::path dir = test::NewTempDir("never");
  const fs::path program = dir / "Qorvane";
  test::WriteFileBytes(program, "#!/bin/sh\n: > '" + (dir / "started").string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  handover::WriteProgramPath(program.string());
  run = RunHelper({"/tmp"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains("Could not open Qorvane")) << run.Errors.toStdString();
  EXPECT_TRUE(fs::exists(dir / "started"));
}

// Stand-ins for notify-send and the message box programs record their arguments; a failing notify-send is
// followed by the first box there is.
TEST_F(HandOverTest, TheHelpersErrorReachesTheDesktop) {
  const auto tool = [](const fs::path& dir, const std::string& name, int exitCode) {
    test::WriteFileBytes(dir / name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '" +
                                         (dir / (name + ".args")).string() + "'\nexit " + std::to_string(exitCode) + "\n");
    fs::permissions(dir / name, fs::perms::owner_all);
  };
  const auto said = [](const fs::path& file) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(file) && fs::file_size(file) > 0; }, 5000)) << file;
    return fs::exists(file) ? test::ReadFileBytes(file) : std::string();
  };
  const fs::path notifying = test::NewTempDir("notify");
  tool(notifying, "notify-send", 0);
  tool(notifying, "zenity", 0);
  EXPECT_EQ(RunHelper({"/tmp"}, notifying).ExitCode, 1);
  EXPECT_EQ(said(notifying / "notify-send.args"), "Qorvane|Error\nQorvane not found|");
  EXPECT_FALSE(fs::exists(notifying / "zenity.args")) << "the notice was shown";

  const fs::path boxes = test::NewTempDir("boxes");
  tool(boxes, "notify-send", 1);
  tool(boxes, "kdialog", 0);
  tool(boxes, "xmessage", 0);
  EXPECT_EQ(RunHelper({"/tmp"}, boxes).ExitCode, 1);
  EXPECT_EQ(said(boxes / "kdialog.args"), "--title|Qorvane|--error|Error\nQorvane not found|");
  EXPECT_FALSE(fs::exists(boxes / "xmessage.args"));

  const fs::path plain = test::NewTempDir("plain");
  tool(plain, "xmessage", 0);
  EXPECT_EQ(RunHelper({"/tmp"}, plain).ExitCode, 1);
  EXPECT_EQ(said(plain / "xmessage.args"), "-center|-title|Qorvane|Error\nQorvane not found|");
}

TEST_F(HandOverTest, BadFramesAreDroppedAndALaterWindowWaitsForTheFirst) {
  int runs = 0;
  auto first = std::make_unique<THandOverReceiver>(nullptr, [] { return true; },
                                                   [&](const std::vector<std::string>&) { ++runs; });
  first->Start();
  ASSERT_TRUE(first->IsListening());
  THandOverReceiver second(nullptr, [] { return true; }, [&](const std::vector<std::string>&) { ++runs; });
  second.Start();
  EXPECT_FALSE(second.IsListening()) << "one window answers";

  const std::string path = handover::SocketPath();
  const int oversize = ConnectTo(path);
  SendAll(oversize, handover::EncodeFrame("").substr(0, 8) + std::string("\xff\xff\xff\x7f", 4));
  bool ended = false;
  EXPECT_EQ(ReadWhileRunning(oversize, ended), handover::EncodeReply(handover::kReplyTooLarge));
  EXPECT_TRUE(ended) << "an oversize frame closes the connection";
  close(oversize);
  EXPECT_EQ(runs, 0);

  // Once the first window is gone, the later one takes the name at its next try.
  first.reset();
  for (int waited = 0; waited < THandOverReceiver::kRetryListenMs + 2000 && !second.IsListening(); waited += 50)
    QTest::qWait(50);
  EXPECT_TRUE(second.IsListening());
}

// A client that stops sending midway, in the header or in the paths, and says so by closing its end, loses the
// connection at once rather than after the silence; nothing of its frame runs, and the next client is served.
TEST_F(HandOverTest, AClientThatClosesMidwayLosesItsFrameAtOnce) {
  std::vector<std::vector<std::string>> runs;
  THandOverReceiver receiver(nullptr, [] { return true; },
                             [&](const std::vector<std::string>& paths) { runs.push_back(paths); });
  receiver.Start();
  ASSERT_TRUE(receiver.IsListening());
  const std::string path = handover::SocketPath();
  const std::string frame = handover::EncodeFrame(handover::BuildPayload({"/cut"}));
  for (const std::size_t cut : {std::size_t{5}, frame.size() - 3}) {
    const int fd = ConnectTo(path);
    SendAll(fd, frame.substr(0, cut));
    shutdown(fd, SHUT_WR);
    bool ended = false;
    EXPECT_EQ(ReadWhileRunning(fd, ended, THandOverReceiver::kSilenceMs / 2), "") << cut;
    EXPECT_TRUE(ended) << cut;
    close(fd);
  }
  const int fd = ConnectTo(path);
  SendAll(fd, handover::EncodeFrame(handover::BuildPayload({"/whole"})));
  bool ended = false;
  EXPECT_EQ(ReadWhileRunning(fd, ended), handover::EncodeReply(handover::kReplyAdded));
  EXPECT_TRUE(ended);
  close(fd);
  EXPECT_EQ(runs, (std::vector<std::vector<std::string>>{{"/whole"}}));
}

}  // namespace
}  // namespace qorv
