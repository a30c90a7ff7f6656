// The side panels: the details of a JPEG with EXIF and XMP, and the preview of a generated picture.
#include <QImage>
#include <QTableWidget>
#include <QLinearGradient>
#include <QPainter>
#include <filesystem>

#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "gui/frames/ItemDetails.h"
#include "gui/frames/ItemPreview.h"
#include "metadata/MetaBytes.h"
#include "support/TestSupport.h"
#include "Screens.h"

namespace qorv::screens {

namespace {

// The frames only reference their item; the list lives as long as the tool.
TBatchList& PanelItems() {
  static TBatchList list;
  return list;
}

// Writes the bytes to a real file, adds it by path and returns the last item of the shared list.
// The folder comes from a new request for a temporary one on each call, as the list refuses a path
// it already holds.
TRenInfo& PanelItem(const std::string& name, const std::string& bytes) {
  const std::filesystem::path folder = test::NewTempDir("panels");
  test::WriteFileBytes(folder / name, bytes);
  PanelItems().AddFiles({(folder / name).string()}, nullptr);
  return PanelItems().GetItem(PanelItems().GetCount() - 1);
}

}  // namespace

QORV_SCREEN("item-details") {
  using test::JpegSegment;
  const test::TTiffBuilder b(true);
  // Two directories: the pointer entry in the first names the second by its index, 1.
  const std::string tiff = b.Build({{{b.Ascii(0x010F, "Pemcam"), b.Ascii(0x0110, "Model X"), b.Pointer(0x8769, 1)}},
                                    {{b.Ascii(0x9003, "2023:05:14 09:12:07"), b.Short(0x8827, {200})}}});
  // A minimal JPEG: start marker, Exif segment, frame header, scan header, placeholder scan data
  // and end marker. The length 6 keeps the two zero bytes after "Exif", which a plain literal
  // would lose. The frame header stores height before width, so the picture counts as 4000 x 3000.
  const std::string jpeg =
      "\xFF\xD8" + JpegSegment(0xE1, std::string("Exif\0\0", 6) + tiff) +
      JpegSegment(0xC0, "\x08" + test::U16(3000, true) + test::U16(4000, true) + "\x03" + std::string(9, '\x01')) +
      JpegSegment(0xDA, std::string(10, '\x01')) + "scan\xFF\xD9";
  auto frame = std::make_unique<TfrmItemDetails>();
  frame->resize(380, 560);
  frame->SetItem(&PanelItem("IMG_0412.jpg", jpeg));
  // Comes after SetItem, as a cell can only become current once its row exists.
  frame->lstMetadata->setCurrentCell(0, 1);
  return frame;
}

QORV_SCREEN("item-preview") {
  QImage image(640, 480, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 480);
  sky.setColorAt(0, QColor(70, 130, 200));
  sky.setColorAt(1, QColor(250, 200, 120));
  painter.fillRect(image.rect(), sky);
  painter.setBrush(QColor(240, 240, 220));
  painter.drawEllipse(QPoint(460, 150), 50, 50);
  // Painting has to end before the image is saved. The file in turn must exist before AddFiles,
  // which skips missing paths.
  painter.end();
  const std::filesystem::path folder = test::NewTempDir("preview");
  image.save(QString::fromStdString((folder / "IMG_0413.png").string()));
  PanelItems().AddFiles({(folder / "IMG_0413.png").string()}, nullptr);
  auto frame = std::make_unique<TfrmItemPreview>();
  frame->resize(380, 420);
  frame->SetItem(&PanelItems().GetItem(PanelItems().GetCount() - 1));
  return frame;
}

QORV_SCREEN("item-preview-none") {
  auto frame = std::make_unique<TfrmItemPreview>();
  frame->resize(380, 200);
  // The content is plain text, so there is no picture to show.
  frame->SetItem(&PanelItem("notes from the trip.txt", "notes"));
  return frame;
}

}  // namespace qorv::screens
