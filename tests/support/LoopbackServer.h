#pragma once
// A one-connection-at-a-time HTTP server on 127.0.0.1 with an ephemeral port, for tests of the download routine
// and its callers. Each request's target (path and query) goes to a handler that returns the whole response; the
// connection is closed after it.

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qorv::test {

class LoopbackServer {
 public:
  using THandler = std::function<std::string(const std::string& target)>;

  explicit LoopbackServer(THandler handler);
  // Canned responses by exact target; 404 for any other.
  explicit LoopbackServer(std::map<std::string, std::string> responses);
  // Sends Response as soon as a client connects, before reading a request: what a TLS client meets at a port
  // that speaks plain HTTP. Its Requests are empty texts.
  struct AnswerAtOnce {};
  LoopbackServer(AnswerAtOnce, std::string response);
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer();

  // "http://127.0.0.1:<port>" + Path.
  std::string Url(const std::string& path) const;
  // The targets received so far, in order.
  std::vector<std::string> Requests() const;

 private:
  LoopbackServer(THandler handler, bool answerAtOnce);
  void Serve();

  THandler handler_;
  const bool answerAtOnce_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// A server that holds back its reply to every request until Release (or its own end): for clients that must give
// up or be cancelled while the server keeps quiet.
class HeldLoopbackServer {
 public:
  explicit HeldLoopbackServer(std::string response);
  ~HeldLoopbackServer();

  std::string Url(const std::string& path) const { return server_.Url(path); }
  // Returns once a request has come in.
  void WaitForRequest() const;
  void Release();

 private:
  std::promise<void> release_;
  bool released_ = false;
  LoopbackServer server_;  // last: it goes first, after the release
};

// A "200 OK" response with Body.
std::string HttpOk(const std::string& body);

}  // namespace qorv::test
