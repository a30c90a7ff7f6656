/*
 * Shows the picture of one path below labels that open the file and its folder. SetItem stores the
 * path in CurrentFile and first asks the thumbnail provider for an image; when that yields none
 * for a regular file, it places a request with the desktop thumbnailer, whose Ready signal leads
 * back to ShowThumbnail. Ready, the resize timer and the clicks all read CurrentFile when they
 * run, so they act on the selection of that moment.
 */
#include "gui/frames/ItemPreview.h"

#include <QLabel>
#include <QVBoxLayout>

#include "base/Paths.h"
#include "items/RenInfo.h"
#include "platform/FileOps.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/DesktopThumbnailer.h"
#include "gui/widgets/LinkLabel.h"
#include "gui/widgets/ThumbnailProvider.h"

namespace qorv {

namespace {

const TResourceString rsNoPreview("tfrmitempreview.lblnopreview.caption", "No preview available");
// A resize drag gives many sizes; the picture is read again for the last.
constexpr int kRefitDelayMs = 150;

}  // namespace

TfrmItemPreview::TfrmItemPreview(QWidget* parent) : QWidget(parent) {
  setObjectName("frmItemPreview");
  auto* layout = new QVBoxLayout(this);
  lblFilename = new TLinkLabel;
  lblFilename->setObjectName("lblFilename");
  lblPath = new TLinkLabel;
  lblPath->setObjectName("lblPath");
  lblPath->setWordWrap(true);
  lblNoPreview = new TLinkLabel;
  lblNoPreview->setObjectName("lblNoPreview");
  // Not a link to look at: it only shares the folder's click.
  lblNoPreview->SetPlainLook();
  imgPreview = new QLabel;
  imgPreview->setObjectName("imgPreview");
  imgPreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  imgPreview->setMinimumSize(64, 64);
  // Ignored keeps the pixmap's own size out of the layout, so a new picture does not change the
  // size the page asks for; the stretch of 1 below gives the label the free space.
  imgPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  imgPreview->hide();
  layout->addWidget(lblFilename);
  layout->addWidget(lblPath);
  layout->addWidget(lblNoPreview);
  layout->addWidget(imgPreview, 1);
  layout->addStretch(0);
  connect(lblFilename, &TLinkLabel::clicked, this, Guarded([this] { lblFilenameClick(); }));
  connect(lblPath, &TLinkLabel::clicked, this, Guarded([this] { lblPathClick(); }));
  connect(lblNoPreview, &TLinkLabel::clicked, this, Guarded([this] { lblPathClick(); }));
  refit_ = new TDebounceTimer(kRefitDelayMs, this);
  connect(refit_, &TDebounceTimer::timeout, this, Guarded([this] {
            if (imgPreview->isVisibleTo(this)) LoadThumbnail(CurrentFile);
          }));
  connect(&DesktopThumbnailer(), &TDesktopThumbnailer::Ready, this, Guarded([this](const QString& path) {
            // An answer can come after the selection has moved on, so only the current path is
            // taken, and only while no picture is shown. isVisibleTo looks at the label within
            // this page, so the test also works while the page itself is hidden.
            if (path.toStdString() == CurrentFile && lblNoPreview->isVisibleTo(this)) ShowThumbnail();
          }));
  OnLanguageChanged(this, [this] { retranslate(); });
  ShowNoPreview();
}

void TfrmItemPreview::retranslate() { lblNoPreview->setText(Tr(rsNoPreview)); }

void TfrmItemPreview::ShowNoPreview() {
  imgPreview->clear();
  imgPreview->hide();
  lblNoPreview->show();
}

void TfrmItemPreview::SetItem(const TRenInfo* item) {
  // A null item is never stopped here and always resets the page.
  if (item && item->Filename() == CurrentFile) return;
  CurrentFile = item ? item->Filename() : std::string();
  lblFilename->setText(QString::fromStdString(ExtractFileName(CurrentFile)));
  lblPath->setText(QString::fromStdString(ExtractFilePath(CurrentFile)));
  // Without an item the message takes the name's place.
  lblFilename->setVisible(item != nullptr);
  lblPath->setVisible(item != nullptr);
  if (!item) {
    ShowNoPreview();
    return;
  }
  // On failure ShowThumbnail has already switched to the no-preview state, which the Ready handler
  // requires before it accepts an answer.
  if (ShowThumbnail() || !IsRegularFile(CurrentFile)) return;
  // The desktop may draw one; it arrives through Ready.
  DesktopThumbnailer().Request(CurrentFile, PictureBox());
}

bool TfrmItemPreview::ShowThumbnail() {
  if (!LoadThumbnail(CurrentFile)) {
    ShowNoPreview();
    return false;
  }
  imgPreview->show();
  lblNoPreview->hide();
  return true;
}

QSize TfrmItemPreview::PictureBox() const {
  // The page's free space: the image control itself is hidden while there is no picture.
  const int labels = lblFilename->sizeHint().height() + lblPath->sizeHint().height();
  // With labels 30 high in total, a page of 300 by 400 gives 280 by 330; a page 50 wide gives 64,
  // the image label's minimum.
  return {std::max(64, width() - 20), std::max(64, height() - labels - 40)};
}

void TfrmItemPreview::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (imgPreview->isVisibleTo(this)) refit_->Restart();
}

bool TfrmItemPreview::LoadThumbnail(const std::string& fileName) {
  const QImage image = ThumbnailProvider().Thumbnail(fileName, PictureBox());
  // A null image leaves the label untouched: ShowThumbnail then falls back to the no-preview
  // state, while a refit after a resize keeps the old picture.
  if (image.isNull()) return false;
  imgPreview->setPixmap(QPixmap::fromImage(image));
  return true;
}

void TfrmItemPreview::lblFilenameClick() {
  if (!CurrentFile.empty()) OpenOrReport(QString::fromStdString(CurrentFile));
}

void TfrmItemPreview::lblPathClick() {
  // The no-preview text stays clickable without an item, when the path is empty.
  if (!CurrentFile.empty()) OpenOrReport(QString::fromStdString(ExtractFilePath(CurrentFile)));
}

}  // namespace qorv
