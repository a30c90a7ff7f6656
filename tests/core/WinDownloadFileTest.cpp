/*
 * Runs the downloader against a small HTTP server inside the test process, so no outside network
 * is needed. The server thread looks up each request path in a fixed map and sends the stored
 * bytes, which lets a test craft redirects, errors and truncated bodies. The tests then compare
 * the returned text: the body on success, and empty text for each failure tried.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "core/WinDownloadFile.h"

namespace qorv {
namespace {

// A one-connection-at-a-time HTTP server on 127.0.0.1 with an ephemeral port: answers each request path with a
// canned response (404 for unknown paths) and closes the connection.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::map<std::string, std::string> responses) : responses_(std::move(responses)) {
    // Port 0 in the zeroed address lets the kernel pick a free one, and getsockname reads it back.
    // Listening starts before the thread does, so a client connecting early waits in the backlog.
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("loopback server failed");
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    // Shutdown wakes the blocked accept4, which then fails and ends Serve. Closing comes after the
    // join, because the thread uses the descriptor until then.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void Serve() {
    for (;;) {
      const int conn = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) return;
      std::string request;
      char buffer[4096];
      ssize_t n;
      while (request.find("\r\n\r\n") == std::string::npos && (n = recv(conn, buffer, sizeof buffer, 0)) > 0)
        request.append(buffer, static_cast<std::size_t>(n));
      // In "GET /json HTTP/1.1" the path starts at 4 and the next space is at 9, giving five
      // characters. A connection that sent nothing yields an empty path and so the 404 reply.
      const auto pathStart = request.find(' ') + 1;
      const auto it = responses_.find(request.substr(pathStart, request.find(' ', pathStart) - pathStart));
      const std::string reply =
          it != responses_.end() ? it->second : "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found";
      // The client may hang up early (a body above the limit): no SIGPIPE.
      for (std::size_t sent = 0; sent < reply.size(); sent += static_cast<std::size_t>(n))
        if ((n = send(conn, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL)) <= 0) break;
      close(conn);
    }
  }

  std::map<std::string, std::string> responses_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

std::string Ok(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

class WinDownloadFile : public testing::Test {
 protected:
  // Loopback requests must never go through a proxy from the environment.
  void SetUp() override { setenv("no_proxy", "*", 1); }
};

TEST_F(WinDownloadFile, BodyOrEmptyText) {
  // Eleven characters of JSON, a NUL and two bytes that are not valid UTF-8: the body must come
  // back byte for byte.
  const std::string binary("{\"v\":\"4.1\"}\0\xFF\xC3", 14);
  const std::string tooLarge(kMaxDownloadBytes + 1, 'x');
  LoopbackServer server({
      {"/json", Ok(binary)},
      {"/empty", Ok("")},
      {"/moved", "HTTP/1.1 302 Found\r\nLocation: /json\r\nContent-Length: 0\r\n\r\n"},
      {"/error", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops"},
      {"/huge", Ok(tooLarge)},
      {"/cut", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"},
  });
  struct Case {
    const char* path;
    std::string body;
  } cases[] = {
      {"/json", binary}, {"/moved", binary}, {"/empty", ""}, {"/missing", ""},
      {"/error", ""},    {"/huge", ""},      {"/cut", ""},
  };
  // A relative redirect is followed, one byte above the limit discards the whole body, and a
  // connection closed after 5 of 100 promised bytes gives empty text, not "short". An empty body
  // therefore looks the same as a failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TWinDownloadFile::DownloadToString(server.Url(c.path)), c.body);
  }
  EXPECT_EQ(DownloadToString(server.Url("/json")), binary);
}

TEST_F(WinDownloadFile, NoServerOrNoWebUrlGivesEmptyText) {
  // The temporary server is destroyed at the end of this statement, so nothing listens on that
  // port afterwards.
  std::string closedUrl = LoopbackServer({}).Url("/");
  EXPECT_EQ(TWinDownloadFile::Download(closedUrl), "");
  EXPECT_EQ(TWinDownloadFile::Download("file:///etc/hostname"), "");
}

}  // namespace
}  // namespace qorv
