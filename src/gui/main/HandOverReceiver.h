#pragma once
// The window's end of the path hand-over: a local socket listener at handover::SocketPath(). Only one window
// listens; a later one waits and listens once no window answers (checked every 5 s), so that some open window
// always receives. Each connection, from a process of this user only, brings one frame; frames run one at a time,
// when the window allows and never inside a socket's own signal (a client may go away meanwhile), and each is
// answered once its paths are added. A frame over the limit is answered at once with a refusal.

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/LocalSocket.h"

class QSocketNotifier;
class QTimer;

namespace qorv {

class THandOverReceiver : public QObject {
  Q_OBJECT
 public:
  // CanRun says whether a frame may run now; Run adds its paths (the frame's answer follows its return).
  THandOverReceiver(QObject* parent, std::function<bool()> canRun,
                    std::function<void(const std::vector<std::string>&)> run);
  ~THandOverReceiver() override;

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
  void Read(std::uint64_t id);
  void Close(std::uint64_t id);
  void ScheduleRun(int delayMs);
  void RunNext();
  void Answer(std::uint64_t id, std::int32_t reply);

  // The bytes of a connection's frame so far; Done once its frame is taken, later bytes are dropped.
  struct TConnection {
    TUniqueFd Fd;
    QSocketNotifier* Notifier = nullptr;  // this receiver's child
    QTimer* Silence = nullptr;            // the notifier's child
    std::string Bytes;
    bool Done = false;
  };
  struct TFrame {
    std::uint64_t Connection = 0;  // answered when it is still open
    std::vector<std::string> Paths;
  };
  localsocket::TListener listener_;
  QSocketNotifier* listenerNotifier_ = nullptr;
  QTimer* retryListen_;
  std::unordered_map<std::uint64_t, TConnection> connections_;
  std::uint64_t nextConnection_ = 0;
  std::deque<TFrame> frames_;
  bool running_ = false;
  bool runScheduled_ = false;
  std::function<bool()> canRun_;
  std::function<void(const std::vector<std::string>&)> run_;
};

}  // namespace qorv
