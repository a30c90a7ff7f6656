#include "gui/main/HandOverReceiver.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include "base/Errors.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "platform/HandOver.h"

namespace qorv {

THandOverReceiver::THandOverReceiver(QObject* parent, std::function<bool()> canRun,
                                     std::function<void(const std::vector<std::string>&)> run)
    : QObject(parent),
      server_(new QLocalServer(this)),
      retryListen_(new QTimer(this)),
      canRun_(std::move(canRun)),
      run_(std::move(run)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
  retryListen_->setInterval(kRetryListenMs);
  connect(retryListen_, &QTimer::timeout, this, [this] {
    if (!TryListen()) retryListen_->stop();
  });
}

void THandOverReceiver::Start() {
  if (TryListen()) retryListen_->start();
}

bool THandOverReceiver::IsListening() const { return server_->isListening(); }

bool THandOverReceiver::TryListen() {
  if (server_->isListening()) return false;
  QString path;
  try {
    path = QString::fromStdString(handover::SocketPath());
  } catch (const Exception& e) {
    // Another user may own the name: this window does without the hand-over rather than listen there.
    QTimer::singleShot(0, this, [text = QString::fromStdString(e.what())] { GuiServices().ShowError(nullptr, text); });
    return false;
  }
  // The name may be taken by a window that answers (it receives, this one waits) or by a socket that a crashed
  // window left, which goes. Listening with access options replaces any file silently, so the check comes first,
  // under a lock, lest two new windows both take over.
  QLockFile lock(path + ".lock");
  if (!lock.tryLock(100)) return true;
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(200)) return true;
  QLocalServer::removeServer(path);
  return !server_->listen(path);
}

void THandOverReceiver::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!handover::PeerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto* silence = new QTimer(socket);
    silence->setSingleShot(true);
    silence->setInterval(kSilenceMs);
    connect(silence, &QTimer::timeout, socket, [socket] { socket->abort(); });
    silence->start();
    incoming_.emplace(socket, TIncoming{{}, false, silence});
    connect(socket, &QObject::destroyed, this, [this, socket] { incoming_.erase(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    Read(socket);
  }
}

void THandOverReceiver::Read(QLocalSocket* socket) {
  const auto at = incoming_.find(socket);
  if (at == incoming_.end()) return;
  TIncoming& incoming = at->second;
  if (incoming.Done) {
    socket->readAll();  // one frame a connection; the rest is dropped
    return;
  }
  // Appended in place, so that a large frame costs time in proportion to its size; a slow client that still
  // sends is not silent.
  incoming.Bytes.append(socket->readAll());
  incoming.Silence->start();
  const std::string_view bytes(incoming.Bytes.constData(), static_cast<std::size_t>(incoming.Bytes.size()));
  const std::optional<handover::TFrameHeader> header = handover::DecodeHeader(bytes);
  if (!header) return;
  if (header->CbData > handover::kMaxPayload) {
    incoming.Done = true;
    incoming.Silence->stop();
    incoming.Bytes.clear();
    Answer(*socket, handover::kReplyTooLarge);
    return;
  }
  if (bytes.size() < handover::kHeaderSize + header->CbData) return;
  incoming.Done = true;
  incoming.Silence->stop();
  frames_.push_back({socket, handover::ParsePayload(bytes.substr(handover::kHeaderSize), header->CbData)});
  incoming.Bytes = QByteArray();
  // Not from here: the run may show a dialog, whose event loop could delete this socket under its own signal.
  ScheduleRun(0);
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
  if (frame.Socket) Answer(*frame.Socket, handover::kReplyAdded);
  if (!frames_.empty()) ScheduleRun(0);
}

void THandOverReceiver::Answer(QLocalSocket& socket, std::int32_t reply) {
  if (socket.state() != QLocalSocket::ConnectedState) return;
  const std::string bytes = handover::EncodeReply(reply);
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  socket.flush();
  // A client that never reads the answer still loses the connection once it is written.
  socket.disconnectFromServer();
}

}  // namespace qorv
