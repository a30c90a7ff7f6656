#include "gui/main/HandOverReceiver.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include "gui/app/QorvApplication.h"
#include "platform/HandOver.h"

namespace qorv {

namespace {
const char* const kBuffer = "qorvHandOverBuffer";
const char* const kDone = "qorvHandOverDone";
}  // namespace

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
  connect(retryListen_, &QTimer::timeout, this, [this] { TryListen(); });
}

void THandOverReceiver::Start() {
  TryListen();
  if (!server_->isListening()) retryListen_->start();
}

bool THandOverReceiver::IsListening() const { return server_->isListening(); }

void THandOverReceiver::TryListen() {
  if (server_->isListening()) {
    retryListen_->stop();
    return;
  }
  const QString path = QString::fromStdString(handover::SocketPath());
  // The name may be taken by a window that answers (it receives, this one waits) or by a socket that a crashed
  // window left, which goes. Listening with access options replaces any file silently, so the check comes first,
  // under a lock, lest two new windows both take over.
  QLockFile lock(path + ".lock");
  if (!lock.tryLock(100)) return;
  QLocalSocket probe;
  probe.connectToServer(path);
  if (probe.waitForConnected(200)) return;
  QLocalServer::removeServer(path);
  if (server_->listen(path)) retryListen_->stop();
}

void THandOverReceiver::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
    QTimer::singleShot(kSilenceMs, socket, [socket] {
      if (!socket->property(kDone).toBool()) socket->abort();
    });
    Read(socket);
  }
}

void THandOverReceiver::Read(QLocalSocket* socket) {
  if (socket->property(kDone).toBool()) {
    socket->readAll();  // one frame a connection; the rest is ignored
    return;
  }
  QByteArray buffer = socket->property(kBuffer).toByteArray() + socket->readAll();
  const std::string_view bytes(buffer.constData(), static_cast<std::size_t>(buffer.size()));
  const std::optional<handover::TFrameHeader> header = handover::DecodeHeader(bytes);
  if (header && header->CbData > handover::kMaxPayload) {
    socket->abort();
    return;
  }
  if (!header || bytes.size() < handover::kHeaderSize + header->CbData) {
    socket->setProperty(kBuffer, buffer);
    return;
  }
  socket->setProperty(kDone, true);
  socket->setProperty(kBuffer, QVariant());
  frames_.push_back({socket, handover::ParsePayload(bytes.substr(handover::kHeaderSize), header->CbData)});
  RunNext();
}

void THandOverReceiver::RunNext() {
  if (running_ || frames_.empty()) return;
  if (!canRun_()) {
    // Something is adding, running or asking: the frame waits rather than change the list under it.
    if (!runScheduled_) {
      runScheduled_ = true;
      QTimer::singleShot(kRetryRunMs, this, [this] {
        runScheduled_ = false;
        RunNext();
      });
    }
    return;
  }
  TFrame frame = std::move(frames_.front());
  frames_.pop_front();
  running_ = true;
  if (!frame.Paths.empty()) Guarded([&] { run_(frame.Paths); })();
  running_ = false;
  if (frame.Socket && frame.Socket->state() == QLocalSocket::ConnectedState) {
    const std::string reply = handover::EncodeReply(0);
    frame.Socket->write(reply.data(), static_cast<qint64>(reply.size()));
    frame.Socket->flush();
    frame.Socket->disconnectFromServer();
  }
  QTimer::singleShot(0, this, [this] { RunNext(); });
}

}  // namespace qorv
