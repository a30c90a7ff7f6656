/*
 * Runs downloads against small servers on the loopback address and checks what the caller gets
 * back. DownloadToString and Download give just a text, in which a failure and an empty reply look
 * the same, while Fetch returns a result that separates them by Outcome, Failure and Detail. Each
 * test starts its own server with canned raw HTTP answers and asks for URLs built by that server.
 * The name of the download library is state shared by the whole process, so the test that changes
 * it has to put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <map>
#include <utility>

#include "items/HttpsDownload.h"
#include "support/LoopbackServer.h"

namespace qorv {
namespace {

using test::HttpOk;
using test::LoopbackServer;

// The fixture sets the variable before each test body, so before its first request, and nothing
// unsets it afterwards.
class WinDownloadFile : public testing::Test {
 protected:
  // Loopback requests must never go through a proxy from the environment.
  void SetUp() override { setenv("no_proxy", "*", 1); }
};

TEST_F(WinDownloadFile, BodyOrEmptyText) {
  // The length is given because the text holds a zero byte: 11 characters of JSON, the zero and
  // two bytes that are not valid UTF-8 make 14. A body cut at the zero or converted on the way
  // would not compare equal.
  const std::string binary("{\"v\":\"4.1\"}\0\xFF\xC3", 14);
  // One byte over the limit is the smallest body that must be refused.
  const std::string tooLarge(kMaxDownloadBytes + 1, 'x');
  LoopbackServer server({
      {"/json", HttpOk(binary)},
      {"/empty", HttpOk("")},
      {"/moved", "HTTP/1.1 302 Found\r\nLocation: /json\r\nContent-Length: 0\r\n\r\n"},
      {"/error", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops"},
      {"/huge", HttpOk(tooLarge)},
      {"/cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"},
  });
  // The redirect from /moved must be followed to the body of /json. The path /missing is not among
  // the server's answers, and /cut promises 100 bytes but sends 5, so the partial text must be
  // dropped rather than returned.
  struct Case {
    const char* path;
    std::string body;
  } cases[] = {
      {"/json", binary}, {"/moved", binary}, {"/empty", ""}, {"/missing", ""},
      {"/error", ""},    {"/huge", ""},      {"/cut", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TWinDownloadFile::DownloadToString(server.Url(c.path)), c.body);
  }
  // The free function must give the same bytes as the static method.
  EXPECT_EQ(DownloadToString(server.Url("/json")), binary);
}

TEST_F(WinDownloadFile, NoServerOrNoWebUrlGivesEmptyText) {
  // The temporary server is destroyed at the end of this statement, so the URL outlives the server
  // it points to.
  std::string closedUrl = LoopbackServer(std::map<std::string, std::string>{}).Url("/");
  EXPECT_EQ(TWinDownloadFile::Download(closedUrl), "");
  // A file URL must not read from the disk; it gives the same empty text as a failed download.
  EXPECT_EQ(TWinDownloadFile::Download("file:///etc/hostname"), "");
}

TEST_F(WinDownloadFile, SlowAnswerPastTheTimeOutGivesEmptyText) {
  test::HeldLoopbackServer server(HttpOk("late"));
  EXPECT_EQ(DownloadToString(server.Url("/slow"), 100), "");
}

// An empty reply is an answer; an error page or no server is not.
TEST_F(WinDownloadFile, FetchTellsAFailureFromAReply) {
  LoopbackServer server({
      {"/empty", HttpOk("")},
      {"/text", HttpOk("[UPDATE]")},
      {"/error", "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\n\r\nbusy"},
  });
  // Both /empty and /error would give an empty text through DownloadToString; here the outcome
  // tells them apart.
  const std::pair<const char*, TDownloadOutcome> cases[] = {
      {"/empty", TDownloadOutcome::Reply}, {"/text", TDownloadOutcome::Reply},
      {"/error", TDownloadOutcome::Failed}, {"/missing", TDownloadOutcome::Failed}};
  for (const auto& [path, outcome] : cases) EXPECT_EQ(TWinDownloadFile::Fetch(server.Url(path)).Outcome, outcome) << path;
  EXPECT_EQ(TWinDownloadFile::Fetch(server.Url("/text")).Body, "[UPDATE]");
  const std::string closedUrl = LoopbackServer(std::map<std::string, std::string>{}).Url("/");
  EXPECT_EQ(TWinDownloadFile::Fetch(closedUrl).Outcome, TDownloadOutcome::Failed);
}

// A failure says what kind it is, in the words of the library or the server.
TEST_F(WinDownloadFile, FailureTellsItsKindAndDetail) {
  LoopbackServer server({
      {"/error", "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\n\r\nbusy"},
      {"/huge", HttpOk(std::string(kMaxDownloadBytes + 1, 'x'))},
      {"/text", HttpOk("plain")},
  });
  const std::string closedUrl = LoopbackServer(std::map<std::string, std::string>{}).Url("/");
  // This server speaks plain HTTP, while the URL below asks for https, so the TLS handshake meets
  // an answer that is not TLS.
  const LoopbackServer plainPort(LoopbackServer::AnswerAtOnce{}, HttpOk("plain"));
  std::string plainAsTls = plainPort.Url("/");
  // Replaces the four letters "http" by "https" and keeps the address and port.
  plainAsTls.replace(0, 4, "https");
  struct Case {
    std::string url;
    TDownloadFailure failure;
    std::string detail;  // a part of the detail
  } cases[] = {
      {server.Url("/error"), TDownloadFailure::BadAnswer, "HTTP status 503"},
      {server.Url("/missing"), TDownloadFailure::BadAnswer, "HTTP status 404"},
      {server.Url("/huge"), TDownloadFailure::BadAnswer, "larger than 16 MiB"},
      {closedUrl, TDownloadFailure::Network, "127.0.0.1"},
      {plainAsTls, TDownloadFailure::Tls, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const TDownloadResult result = TWinDownloadFile::Fetch(c.url);
    EXPECT_EQ(result.Outcome, TDownloadOutcome::Failed);
    EXPECT_EQ(result.Failure, c.failure);
    EXPECT_FALSE(result.Detail.empty());
    // An empty expected part is found at position 0, so for the TLS case only the check above,
    // that there is some detail, has an effect.
    EXPECT_NE(result.Detail.find(c.detail), std::string::npos) << result.Detail;
  }
  const TDownloadResult reply = TWinDownloadFile::Fetch(server.Url("/text"));
  EXPECT_EQ(reply.Failure, TDownloadFailure::None);
  EXPECT_EQ(reply.Detail, "");
}

// The flag ends a download whose server keeps quiet, long before the time-out.
TEST_F(WinDownloadFile, CancelFlagEndsAHeldBackDownload) {
  test::HeldLoopbackServer server(HttpOk("late"));
  std::atomic<bool> cancel = false;
  // The download runs on a thread of its own because Fetch blocks. It uses server and cancel by
  // reference, so both must live until get() returns.
  auto download = std::async(std::launch::async, [&] { return TWinDownloadFile::Fetch(server.Url("/hold"), 600'000, &cancel); });
  // Waiting for the request makes sure that the flag stops a download already under way and not
  // one that has yet to start.
  server.WaitForRequest();
  cancel = true;
  const TDownloadResult result = download.get();
  EXPECT_EQ(result.Outcome, TDownloadOutcome::Cancelled);
  EXPECT_EQ(result.Body, "");
}

// Without the library a download fails like one without a server, and the first says why; the next start of the
// library finds it again.
TEST_F(WinDownloadFile, MissingLibraryFailsWithAReason) {
  LoopbackServer server({{"/text", HttpOk("[UPDATE]")}});
  items::testing::UseDownloadLibrary("libqorv-absent.so.4");
  // One capture spans both downloads, so that a message repeated by the second would show.
  testing::internal::CaptureStderr();
  const TDownloadResult first = TWinDownloadFile::Fetch(server.Url("/text"));
  const std::string second = DownloadToString(server.Url("/text"));
  const std::string said = testing::internal::GetCapturedStderr();
  // The real name goes back before the checks, and the last Fetch of the test proves that the
  // library is loaded again.
  items::testing::UseDownloadLibrary(kDownloadLibrary);
  EXPECT_EQ(first.Outcome, TDownloadOutcome::Failed);
  EXPECT_EQ(first.Failure, TDownloadFailure::NoLibrary);
  EXPECT_NE(first.Detail.find("libqorv-absent.so.4"), std::string::npos) << first.Detail;
  EXPECT_EQ(second, "");
  EXPECT_EQ(said.find("Downloads are not available: libqorv-absent.so.4"), 0u) << said;
  // The search starts at 1 to step over the message found at position 0; any further hit would be
  // a second report.
  EXPECT_EQ(said.find("Downloads", 1), std::string::npos) << "said once";
  EXPECT_EQ(TWinDownloadFile::Fetch(server.Url("/text")).Body, "[UPDATE]");
}

}  // namespace
}  // namespace qorv
