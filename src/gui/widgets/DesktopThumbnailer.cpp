#include "gui/widgets/DesktopThumbnailer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>

namespace qorv {

namespace {

constexpr char kService[] = "org.freedesktop.thumbnails.Thumbnailer1";
constexpr char kObject[] = "/org/freedesktop/thumbnails/Thumbnailer1";
constexpr char kInterface[] = "org.freedesktop.thumbnails.Thumbnailer1";
// The largest side of the cache's "normal" flavour.
constexpr int kNormalSize = 128;

TDesktopThumbnailer* gThumbnailer = nullptr;

}  // namespace

struct TDesktopThumbnailer::TBus {
  QDBusConnection Connection;
  QString PrivateName;  // set for a bus of our own choice, which goes with us
};

TDesktopThumbnailer::TDesktopThumbnailer(QString busAddress, QObject* parent)
    : QObject(parent), busAddress_(std::move(busAddress)) {}

TDesktopThumbnailer::~TDesktopThumbnailer() {
  if (bus_ && !bus_->PrivateName.isEmpty()) QDBusConnection::disconnectFromBus(bus_->PrivateName);
}

bool TDesktopThumbnailer::Connect() {
  if (bus_) return bus_->Connection.isConnected();
  if (busAddress_.isEmpty()) {
    bus_.reset(new TBus{QDBusConnection::sessionBus(), {}});
  } else {
    const QString name = QString("qorv-thumbnailer-%1").arg(reinterpret_cast<quintptr>(this), 0, 16);
    bus_.reset(new TBus{QDBusConnection::connectToBus(busAddress_, name), name});
  }
  if (!bus_->Connection.isConnected()) return false;
  // Ready from any sender on the service's path: a match on the service's name would make Qt ask the bus who owns
  // it, a round trip that the GUI thread waits for, and the service may start only with the first call anyway.
  bus_->Connection.connect(QString(), kObject, kInterface, "Ready", this, SLOT(OnReady(uint, QStringList)));
  return true;
}

void TDesktopThumbnailer::Request(const std::string& path, QSize box) {
  if (!available_) return;
  if (!Connect()) {
    available_ = false;
    return;
  }
  const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  // The same URI text that names the cache entry.
  const QString uri = QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded());
  const QString mime = QMimeDatabase().mimeTypeForFile(file).name();
  const QString flavour = std::max(box.width(), box.height()) > kNormalSize ? "large" : "normal";
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kInterface, "Queue");
  call << QStringList{uri} << QStringList{mime} << flavour << QString("default") << 0u;
  auto* watcher = new QDBusPendingCallWatcher(bus_->Connection.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    // A file the service cannot draw comes as its Error signal; a refused call means there is no service to ask.
    if (QDBusPendingReply<uint>(*done).isError()) available_ = false;
  });
}

void TDesktopThumbnailer::OnReady(uint, const QStringList& uris) {
  for (const QString& uri : uris) {
    const QUrl url = QUrl::fromEncoded(uri.toUtf8());
    if (url.isLocalFile()) emit Ready(url.toLocalFile());
  }
}

TDesktopThumbnailer& DesktopThumbnailer() {
  if (gThumbnailer) return *gThumbnailer;
  // Owned by the application, so that its bus connection ends before Qt does.
  static QPointer<TDesktopThumbnailer> standard;
  if (!standard) standard = new TDesktopThumbnailer({}, QCoreApplication::instance());
  return *standard;
}

void SetDesktopThumbnailer(TDesktopThumbnailer* thumbnailer) { gThumbnailer = thumbnailer; }

}  // namespace qorv
