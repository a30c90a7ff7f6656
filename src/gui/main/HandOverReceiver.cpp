#include "gui/main/HandOverReceiver.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include "base/Errors.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "platform/HandOver.h"

namespace qorv {

namespace {
// What one notification reads at most, so that a fast sender cannot hold the window.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kReadsPerWake = 64;
}  // namespace

THandOverReceiver::THandOverReceiver(QObject* parent, std::function<bool()> canRun,
                                     std::function<void(const std::vector<std::string>&)> run)
    : QObject(parent), retryListen_(new QTimer(this)), canRun_(std::move(canRun)), run_(std::move(run)) {
  retryListen_->setInterval(kRetryListenMs);
  connect(retryListen_, &QTimer::timeout, this, [this] {
    if (!TryListen()) retryListen_->stop();
  });
}

THandOverReceiver::~THandOverReceiver() {
  // The notifiers go before the descriptors they watch.
  for (auto& [id, connection] : connections_) delete connection.Notifier;
  connections_.clear();
  delete listenerNotifier_;
  listener_.Close();
}

void THandOverReceiver::Start() {
  if (TryListen()) retryListen_->start();
}

bool THandOverReceiver::IsListening() const { return listener_.IsOpen(); }

bool THandOverReceiver::TryListen() {
  if (listener_.IsOpen()) return false;
  std::string path;
  try {
    path = handover::SocketPath();
  } catch (const Exception& e) {
    // Another user may own the name: this window does without the hand-over rather than listen there.
    QTimer::singleShot(0, this, [text = QString::fromStdString(e.what())] { GuiServices().ShowError(nullptr, text); });
    return false;
  }
  // The name may be held by a window that answers (it receives, this one waits); a socket file that a crashed
  // window left is taken over.
  if (!listener_.TakeOver(path)) return true;
  listenerNotifier_ = new QSocketNotifier(listener_.Fd(), QSocketNotifier::Read, this);
  connect(listenerNotifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
  return false;
}

void THandOverReceiver::Accept() {
  for (;;) {
    TUniqueFd fd = localsocket::Accept(listener_.Fd());
    if (!fd.IsOpen()) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNABORTED) {
        // Out of descriptors or memory: the connection keeps waiting, and its notification would come back at
        // once, over and over, without a pause.
        listenerNotifier_->setEnabled(false);
        QTimer::singleShot(kRetryRunMs, listenerNotifier_, [notifier = listenerNotifier_] { notifier->setEnabled(true); });
      }
      return;
    }
    if (!handover::PeerIsSameUser(fd.Get())) continue;
    const std::uint64_t id = ++nextConnection_;
    auto* notifier = new QSocketNotifier(fd.Get(), QSocketNotifier::Read, this);
    auto* silence = new QTimer(notifier);
    silence->setSingleShot(true);
    silence->setInterval(kSilenceMs);
    connect(silence, &QTimer::timeout, this, [this, id] { Close(id); });
    connect(notifier, &QSocketNotifier::activated, this, [this, id] { Read(id); });
    connections_.emplace(id, TConnection{std::move(fd), notifier, silence, {}, false});
    silence->start();
  }
}

void THandOverReceiver::Read(std::uint64_t id) {
  const auto at = connections_.find(id);
  if (at == connections_.end()) return;
  TConnection& connection = at->second;
  char buffer[kReadChunk];
  for (int round = 0; round < kReadsPerWake; ++round) {
    const std::ptrdiff_t got = localsocket::ReadSome(connection.Fd.Get(), buffer, sizeof buffer);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (got <= 0) {
      // Gone before its frame was whole, or while its frame waits: that frame still runs, unanswered.
      Close(id);
      return;
    }
    if (connection.Done) continue;  // one frame a connection; the rest is dropped
    // A slow client that still sends is not silent.
    connection.Bytes.append(buffer, static_cast<std::size_t>(got));
    connection.Silence->start();
    const std::string_view bytes = connection.Bytes;
    const std::optional<handover::TFrameHeader> header = handover::DecodeHeader(bytes);
    if (!header) continue;
    if (header->CbData > handover::kMaxPayload) {
      Answer(id, handover::kReplyTooLarge);
      return;
    }
    if (bytes.size() < handover::kHeaderSize + header->CbData) continue;
    connection.Done = true;
    connection.Silence->stop();
    frames_.push_back({id, handover::ParsePayload(bytes.substr(handover::kHeaderSize), header->CbData)});
    connection.Bytes = std::string();
    // Not from here: the run may show a dialog, whose event loop could close this connection under its own
    // notification.
    ScheduleRun(0);
  }
}

void THandOverReceiver::Close(std::uint64_t id) {
  const auto at = connections_.find(id);
  if (at == connections_.end()) return;
  // Later, since this may run inside the notifier's own signal.
  at->second.Notifier->setEnabled(false);
  at->second.Notifier->deleteLater();
  connections_.erase(at);
}

void THandOverReceiver::ScheduleRun(int delayMs) {
  if (runScheduled_) return;
  runScheduled_ = true;
  QTimer::singleShot(delayMs, this, [this] {
    runScheduled_ = false;
    RunNext();
  });
}

void THandOverReceiver::RunNext() {
  if (running_ || frames_.empty()) return;
  if (!canRun_()) {
    // Something is adding, running or asking: the frame waits rather than change the list under it.
    ScheduleRun(kRetryRunMs);
    return;
  }
  TFrame frame = std::move(frames_.front());
  frames_.pop_front();
  running_ = true;
  if (!frame.Paths.empty()) Guarded([&] { run_(frame.Paths); })();
  running_ = false;
  Answer(frame.Connection, handover::kReplyAdded);
  if (!frames_.empty()) ScheduleRun(0);
}

void THandOverReceiver::Answer(std::uint64_t id, std::int32_t reply) {
  const auto at = connections_.find(id);
  if (at == connections_.end()) return;
  // Four bytes fit an idle socket's buffer; a client that never reads its answer still loses the connection.
  localsocket::SendAll(at->second.Fd.Get(), handover::EncodeReply(reply));
  Close(id);
}

}  // namespace qorv
