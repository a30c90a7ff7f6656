#pragma once
// The window's end of the path hand-over: a local socket server at handover::SocketPath(). Only one window
// listens; a later one waits and listens once no window answers (checked every 5 s), so that some open window
// always receives. Each connection, from a process of this user only, brings one frame; frames run one at a time,
// when the window allows and never inside a socket's own signal (a client may go away meanwhile), and each is
// answered once its paths are added. A frame over the limit is answered at once with a refusal.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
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

  // Listens, or keeps trying; a socket folder that is not this user's own is shown as an error once.
  void Start();
  bool IsListening() const;

  // A connection that sends nothing for this time before its frame is whole is closed.
  static constexpr int kSilenceMs = 10'000;
  static constexpr int kRetryListenMs = 5'000;
  static constexpr int kRetryRunMs = 200;

 private:
  // Whether to try again later: false once listening, or when the socket's folder is refused.
  bool TryListen();
  void Accept();
  void Read(QLocalSocket* socket);
  void ScheduleRun(int delayMs);
  void RunNext();
  static void Answer(QLocalSocket& socket, std::int32_t reply);

  struct TFrame {
    QPointer<QLocalSocket> Socket;
    std::vector<std::string> Paths;
  };
  // The bytes of each connection's frame so far; Done once its frame is taken, later bytes are dropped.
  struct TIncoming {
    QByteArray Bytes;
    bool Done = false;
    QTimer* Silence = nullptr;  // the socket's child
  };
  QLocalServer* server_;
  QTimer* retryListen_;
  std::unordered_map<QLocalSocket*, TIncoming> incoming_;
  std::deque<TFrame> frames_;
  bool running_ = false;
  bool runScheduled_ = false;
  std::function<bool()> canRun_;
  std::function<void(const std::vector<std::string>&)> run_;
};

}  // namespace qorv
