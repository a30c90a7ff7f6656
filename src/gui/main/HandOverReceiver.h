#pragma once
// The window's end of the path hand-over: a local socket server at handover::SocketPath(). Only one window
// listens; a later one waits and listens once no window answers (checked every 5 s), so that some open window
// always receives. Each connection brings one frame; frames run one at a time, when the window allows, and each is
// answered with 0 once its paths are added.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;
class QTimer;

namespace qorv {

class THandOverReceiver : public QObject {
  Q_OBJECT
 public:
  // CanRun says whether a frame may run now; Run adds its paths (the frame's answer follows its return).
  THandOverReceiver(QObject* parent, std::function<bool()> canRun,
                    std::function<void(const std::vector<std::string>&)> run);

  void Start();
  bool IsListening() const;

  // A connection that sends no whole frame within this time is closed.
  static constexpr int kSilenceMs = 10'000;
  static constexpr int kRetryListenMs = 5'000;
  static constexpr int kRetryRunMs = 200;

 private:
  void TryListen();
  void Accept();
  void Read(QLocalSocket* socket);
  void RunNext();

  struct TFrame {
    QPointer<QLocalSocket> Socket;
    std::vector<std::string> Paths;
  };
  QLocalServer* server_;
  QTimer* retryListen_;
  std::deque<TFrame> frames_;
  bool running_ = false;
  bool runScheduled_ = false;
  std::function<bool()> canRun_;
  std::function<void(const std::vector<std::string>&)> run_;
};

}  // namespace qorv
