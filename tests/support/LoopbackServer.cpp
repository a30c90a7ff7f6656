/*
 * Listens on a port chosen by the kernel and serves connections one after another on a background
 * thread. For each one the thread reads up to the blank line after the headers, records the
 * target, asks the handler for the reply, sends it and closes. The list of targets is shared with
 * the test's thread under a mutex. The held variant gives the server a handler that blocks on a
 * future until it is released.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace qorv::test {

LoopbackServer::LoopbackServer(THandler handler) : LoopbackServer(std::move(handler), false) {}

LoopbackServer::LoopbackServer(THandler handler, bool answerAtOnce)
    : handler_(std::move(handler)), answerAtOnce_(answerAtOnce) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The zeroed port in addr asks for a free one, and getsockname writes the chosen number back.
  // Listening starts before the thread does, so clients can connect as soon as the constructor
  // returns.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    // The destructor does not run when this constructor throws, so the socket is closed here.
    if (listener_ >= 0) close(listener_);
    throw std::runtime_error("loopback server failed");
  }
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::LoopbackServer(std::map<std::string, std::string> responses)
    : LoopbackServer([responses = std::move(responses)](const std::string& target) {
        const auto it = responses.find(target);
        return it != responses.end() ? it->second
                                     : std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
      }) {}

LoopbackServer::LoopbackServer(AnswerAtOnce, std::string response)
    : LoopbackServer([response = std::move(response)](const std::string&) { return response; }, true) {}

LoopbackServer::~LoopbackServer() {
  // Makes the blocked accept4 fail, which ends Serve. The descriptor is closed only after the
  // join, so that its number cannot be reused while the thread still uses it.
  shutdown(listener_, SHUT_RDWR);
  thread_.join();
  close(listener_);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::Serve() {
  for (;;) {
    const int conn = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) return;
    std::string request;
    char buffer[4096];
    ssize_t n;
    while (!answerAtOnce_ && request.find("\r\n\r\n") == std::string::npos &&
           (n = recv(conn, buffer, sizeof buffer, 0)) > 0)
      request.append(buffer, static_cast<std::size_t>(n));
    // For "GET /a?b=1 HTTP/1.1" the start is 4 and the length 6. Without a space, npos + 1 wraps
    // to 0, so an empty request gives an empty target.
    const auto targetStart = request.find(' ') + 1;
    const std::string target = request.substr(targetStart, request.find(' ', targetStart) - targetStart);
    {
      // Recorded before the handler runs, and unlocked again by then: WaitForRequest must see the
      // target while a held handler is still blocking.
      std::lock_guard lock(mutex_);
      requests_.push_back(target);
    }
    const std::string reply = handler_(target);
    // The client may hang up early (a body above the limit): no SIGPIPE.
    for (std::size_t sent = 0; sent < reply.size(); sent += static_cast<std::size_t>(n))
      if ((n = send(conn, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL)) <= 0) break;
    close(conn);
  }
}

HeldLoopbackServer::HeldLoopbackServer(std::string response)
    : server_([held = release_.get_future().share(), response = std::move(response)](const std::string&) {
        held.wait();
        return response;
      }) {}

// Without the release, the join in the server's destructor would wait forever for a blocked
// handler.
HeldLoopbackServer::~HeldLoopbackServer() { Release(); }

void HeldLoopbackServer::WaitForRequest() const {
  while (server_.Requests().empty()) std::this_thread::yield();
}

void HeldLoopbackServer::Release() {
  // A second set_value would throw, and the destructor calls this again after a test's own call.
  if (released_) return;
  released_ = true;
  release_.set_value();
}

std::string HttpOk(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace qorv::test
