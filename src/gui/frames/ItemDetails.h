#pragma once
// The details page of the side panel: the selected item's name, folder and type, and a filtered table of its
// values by group (all metadata, each metadata block, CSV values, file facts, ExifTool's values), with the tag that
// yields the selected value ready to copy.

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qorv {

class TDebounceTimer;
class TLinkLabel;
class TMetaData;
class TRenInfo;
class TBatchRunContext;

class TfrmItemDetails : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmItemDetails(QWidget* parent = nullptr);
  ~TfrmItemDetails() override;

  void retranslate();
  // Shows Item (null: none); the item shown already is not read again. The item is only referenced: the window
  // hands null before it is freed.
  void SetItem(TRenInfo* item);
  // The item shown was read again: its groups and rows anew, in the group chosen before, also while the panel is
  // hidden, since showing it again sets the same item, which is not read again.
  void ItemReread();
  TRenInfo* Item() const { return item_; }
  void FillGroups();
  void FillMetadataList();
  void ApplyFilter();
  // The tag of the table's row (-1: none) into edtTag.
  void SelectRow(int row);
  // "<Name:yyyy-mm-dd_hh-nn-ss>" for a name with "date" or "time" whose value is a date.
  static bool IsDateField(const std::string& name, const std::string& value);
  void FileInfoDirectoryClick();

  TLinkLabel* FileInfoFilename = nullptr;
  TLinkLabel* FileInfoDirectory = nullptr;
  TLinkLabel* FileInfoFiletype = nullptr;
  QLabel* Image2 = nullptr;
  QWidget* pnlFileInfoMetdata = nullptr;
  QComboBox* cbGroup = nullptr;
  QLineEdit* edtFilter = nullptr;
  QTableWidget* lstMetadata = nullptr;
  QWidget* pnlTag = nullptr;
  QLineEdit* edtTag = nullptr;
  QPushButton* btnCopyTag = nullptr;
  QWidget* pnlExifTool = nullptr;
  TLinkLabel* lblExifToolWebsite = nullptr;
  TDebounceTimer* FilterTimer = nullptr;

 private:
  void ShowItem();
  void ShowNoItem();
  std::vector<std::string> GetFileInfoRows();
  bool IsExifToolGroup() const;

  TRenInfo* item_ = nullptr;
  std::vector<std::string> rows_;  // "name=value"
  std::unique_ptr<TBatchRunContext> tagContext_;
  QLabel* lblGroup_ = nullptr;
  QLabel* lblFilter_ = nullptr;
  QLabel* lblExifToolDescription_ = nullptr;
};

}  // namespace qorv
