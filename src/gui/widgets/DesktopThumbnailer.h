#pragma once
// The desktop's thumbnail service (the freedesktop Thumbnailer1 interface on the session bus): asked for a file
// that has no picture yet, it writes one into the thumbnail cache and says Ready. The bus is reached at the first
// request, never at start; without a bus or without the service every request is dropped without a word.

#include <QObject>
#include <QSize>
#include <QString>
#include <memory>
#include <string>

namespace qorv {

class TDesktopThumbnailer : public QObject {
  Q_OBJECT
 public:
  // BusAddress: the bus to ask; empty for the session bus.
  explicit TDesktopThumbnailer(QString busAddress = {}, QObject* parent = nullptr);
  ~TDesktopThumbnailer() override;

  // Asks for the thumbnail of the file Path in the cache flavour that fits Box ("normal" up to 128 pixels, else
  // "large"). Returns at once; Ready follows when the service has written it.
  void Request(const std::string& path, QSize box);
  // False once the bus or the service turned out to be missing.
  bool Available() const { return available_; }

 signals:
  void Ready(const QString& path);

 private slots:
  void OnReady(uint handle, const QStringList& uris);

 private:
  bool Connect();

  struct TBus;
  QString busAddress_;
  std::unique_ptr<TBus> bus_;
  bool available_ = true;
};

// The thumbnailer in use: one on the session bus unless a test set another (null: back to it). Views connect to
// it when they are made, so a test sets its own first.
TDesktopThumbnailer& DesktopThumbnailer();
void SetDesktopThumbnailer(TDesktopThumbnailer* thumbnailer);

}  // namespace qorv
