/*
 * Tests Unix domain sockets bound to a file path: who may take a name, and how reads and sends
 * report the other end. TListener::TakeOver claims a path unless a live listener answers there or
 * someone holds the lock file, and Close removes the socket file if it is still its own.
 * Connections then run from Connect through Accept to SendAll and ReadSome, whose results are
 * checked together with errno.
 */
#include "platform/LocalSocket.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <filesystem>

#include "support/TestSupport.h"

namespace qorv::localsocket {
namespace {

namespace fs = std::filesystem;

// A socket file whose listener died without removing it, as after a crash.
void LeaveDeadSocket(const std::string& path) {
  // Closing the descriptor at the end of the function stops the listening but does not unlink the
  // path, so the file is left with nobody behind it.
  const TUniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // copy adds no terminator; the zeroed structure and the one byte left free provide it.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(fd.Get(), 1), 0);
}

TEST(LocalSocket, AListenerTakesOverADeadNameButNotALiveOne) {
  const std::string path = (test::NewTempDir("sock") / "s").string();
  LeaveDeadSocket(path);
  TListener first;
  ASSERT_TRUE(first.TakeOver(path));
  struct stat info {};
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  TListener second;
  // To learn whether someone answers, TakeOver connects to the path. That connection stays in the
  // queue of the first listener ahead of the client's, so it has to be accepted first below.
  EXPECT_FALSE(second.TakeOver(path)) << "a listener answers there";
  EXPECT_TRUE(first.IsOpen());
  const TUniqueFd client = Connect(path, std::chrono::milliseconds(500), std::chrono::milliseconds(500));
  ASSERT_TRUE(client.IsOpen());
  ASSERT_TRUE(Accept(first.Fd()).IsOpen()) << "the second listener's probe";
  const TUniqueFd accepted = Accept(first.Fd());
  ASSERT_TRUE(accepted.IsOpen());
  EXPECT_FALSE(Accept(first.Fd()).IsOpen()) << "none waits: no blocking";
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_NE(fcntl(accepted.Get(), F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(fcntl(accepted.Get(), F_GETFL) & O_NONBLOCK, 0);

  first.Close();
  EXPECT_FALSE(fs::exists(path)) << "the socket file goes with its listener";
  EXPECT_TRUE(second.TakeOver(path));
}

TEST(LocalSocket, TheLockAndAReplacedFileAreRespected) {
  const std::string path = (test::NewTempDir("sock") / "s").string();
  {
    // Another process is taking the name over at this moment.
    const TUniqueFd lock(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // flock belongs to the open file description, so this lock blocks the listener's own opening
    // of the file even within one process.
    ASSERT_EQ(flock(lock.Get(), LOCK_EX), 0);
    TListener blocked;
    EXPECT_FALSE(blocked.TakeOver(path));
    EXPECT_FALSE(fs::exists(path));
  }
  // The lock ended with the block above, but its file is still there; a leftover lock file that
  // nobody holds must not prevent the takeover.
  TListener listener;
  ASSERT_TRUE(listener.TakeOver(path));
  EXPECT_FALSE(fs::exists(path + ".lock")) << "no lock file is left behind";
  // Someone removed the file and another took the name: closing leaves the newcomer's file alone.
  fs::remove(path);
  test::WriteFileBytes(path, "other");
  listener.Close();
  EXPECT_TRUE(fs::exists(path));

  EXPECT_FALSE(listener.TakeOver("/tmp/" + std::string(200, 'n'))) << "a name too long for a socket";
}

TEST(LocalSocket, ReadsAndSendsSeeTheEndOfThePeer) {
  const std::string path = (test::NewTempDir("sock") / "s").string();
  TListener listener;
  ASSERT_TRUE(listener.TakeOver(path));
  TUniqueFd client = Connect(path, std::chrono::milliseconds(500), std::chrono::milliseconds(500));
  const TUniqueFd server = Accept(listener.Fd());
  ASSERT_TRUE(server.IsOpen());
  char buffer[8];
  // Nothing has been sent yet: -1 with EAGAIN means "not now", whereas the 0 further down means
  // that the peer has closed.
  EXPECT_EQ(ReadSome(server.Get(), buffer, sizeof buffer), -1);
  EXPECT_EQ(errno, EAGAIN);
  ASSERT_TRUE(SendAll(client.Get(), "abc"));
  EXPECT_EQ(ReadSome(server.Get(), buffer, sizeof buffer), 3);
  client.Reset();
  EXPECT_EQ(ReadSome(server.Get(), buffer, sizeof buffer), 0);
  EXPECT_FALSE(SendAll(server.Get(), "x")) << "no SIGPIPE, a plain failure";
  EXPECT_EQ(errno, EPIPE);
}

}  // namespace
}  // namespace qorv::localsocket
