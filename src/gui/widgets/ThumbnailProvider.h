#pragma once
// The picture of a file for the item preview: the image itself when Qt reads its format, scaled down as it is
// read, else the desktop's thumbnail cache (freedesktop layout) when its entry is as new as the file. Injectable,
// so that tests count and answer the requests.

#include <QImage>
#include <QSize>
#include <string>

namespace qorv {

class TThumbnailProvider {
 public:
  virtual ~TThumbnailProvider() = default;
  // A picture of the regular file Path within Box, never enlarged; a null image when there is none. Anything but a
  // regular file (a FIFO would block the open) gets none.
  virtual QImage Thumbnail(const std::string& path, QSize box);
};

// The provider in use: the one above unless a test set another (null: back to it).
TThumbnailProvider& ThumbnailProvider();
void SetThumbnailProvider(TThumbnailProvider* provider);

}  // namespace qorv
