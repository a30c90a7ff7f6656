#pragma once
// The preview page of the side panel: the selected item's name and folder, which open the file and its folder,
// and its picture, or "No preview available" while the desktop's thumbnail service may still draw one. The picture
// is read again in the new size when the page is resized.

#include <QWidget>
#include <string>

class QLabel;
class QResizeEvent;

namespace qorv {

class TDebounceTimer;
class TLinkLabel;
class TRenInfo;

class TfrmItemPreview : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmItemPreview(QWidget* parent = nullptr);

  void retranslate();
  // Shows Item (null: none); the same path again reloads nothing. Only the path is kept, never the item.
  void SetItem(const TRenInfo* item);
  // The picture in the image control's size; False when there is none.
  bool LoadThumbnail(const std::string& fileName);
  void lblFilenameClick();
  void lblPathClick();

  std::string CurrentFile;

  TLinkLabel* lblFilename = nullptr;
  TLinkLabel* lblPath = nullptr;
  TLinkLabel* lblNoPreview = nullptr;
  QLabel* imgPreview = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowNoPreview();
  // The current file's picture, else the no-preview state; True with a picture.
  bool ShowThumbnail();
  QSize PictureBox() const;
  TDebounceTimer* refit_ = nullptr;
};

}  // namespace qorv
