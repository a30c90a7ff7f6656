/*
 * Produces a small picture of a file, by decoding the image or from the thumbnail cache, and hands
 * out the provider that does so. Thumbnail tries the decoder first and falls through to the cache
 * when that yields nothing; both results pass through FitInto. SetThumbnailProvider swaps the
 * object that ThumbnailProvider returns.
 */
#include "gui/widgets/ThumbnailProvider.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>
#include <sys/stat.h>


namespace qorv {

namespace {

TThumbnailProvider* gProvider = nullptr;

QImage FitInto(QImage image, QSize box) {
  if (image.isNull() || (image.width() <= box.width() && image.height() <= box.height())) return image;
  // An image of 400x200 in a box of 100x100 becomes 100x50.
  return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString CacheFolder() {
  const QByteArray cache = qgetenv("XDG_CACHE_HOME");
  return (cache.isEmpty() ? QDir::homePath() + "/.cache" : QString::fromLocal8Bit(cache)) + "/thumbnails/";
}

}  // namespace

QImage TThumbnailProvider::Thumbnail(const std::string& path, QSize box) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || box.isEmpty()) return {};
  const QString file = QString::fromStdString(path);
  QImageReader reader(file);
  if (reader.canRead()) {
    const QSize size = reader.size();
    // Not every format tells its size beforehand; such an image is read in full and FitInto
    // shrinks it.
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
      reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (!image.isNull()) return FitInto(std::move(image), box);
  }
  // The cache names an entry by the MD5 of the file's URI; an entry older than the file shows what it was.
  const QByteArray uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded();
  const QString name = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
  // The larger picture is tried first, as FitInto shrinks but does not enlarge.
  for (const char* size : {"large/", "normal/"}) {
    QImage image(CacheFolder() + size + name);
    if (image.isNull() || image.text("Thumb::MTime") != QString::number(info.st_mtim.tv_sec)) continue;
    return FitInto(std::move(image), box);
  }
  return {};
}

TThumbnailProvider& ThumbnailProvider() {
  static TThumbnailProvider standard;
  return gProvider ? *gProvider : standard;
}

// The pointer is kept, not owned, so the provider must stay alive while it is set.
void SetThumbnailProvider(TThumbnailProvider* provider) { gProvider = provider; }

}  // namespace qorv
