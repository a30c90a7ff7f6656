#pragma once
// "Add Folder": a folder browser with a file mask, a regular-expression filter and a subfolder box, whose choices
// the main window turns into items. With the filters hidden it is the program's folder selector. Every close
// stores the filters and the selected folder, so the next use opens where the last one ended.

#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qorv {

class TFolderTree;

// The filters that both folder dialogs offer for the files inside folders: subfolders, a name mask, and a regular
// expression with its "Not matching" box (enabled only while there is an expression to invert).
struct TFolderFilterControls {
  QCheckBox* Subfolders;
  QLabel* MaskLabel;
  QLineEdit* Mask;
  QLabel* RegExLabel;
  QLineEdit* RegEx;
  QCheckBox* NotMatching;
  QGridLayout* Layout;
};
// Named after the owner's fields; the caller wires the not-matching rule, which differs between the dialogs.
TFolderFilterControls BuildFolderFilters(const char* subfoldersName, const char* regExName);

class TAddDir : public QDialog {
  Q_OBJECT
 public:
  explicit TAddDir(QWidget* parent = nullptr);
  ~TAddDir() override;

  // Every filter control hidden, caption "Select folder", "New folder..." shown.
  static std::unique_ptr<TAddDir> CreateFolderSelector(QWidget* parent);
  // A folder selector opened at Start when it exists; the chosen folder on OK, else "".
  static std::string SelectFolder(QWidget* parent, const std::string& start);
  // As SelectFolder without "New folder...".
  static std::string SelectBaseFolder(QWidget* parent, const std::string& start);
  static std::string SelectOutputFolder(QWidget* parent, const std::string& start);

  void SetShowMask(bool show);
  void SetShowRegExMatch(bool show);
  void SetShowFiles(bool show);
  void SetShowSubfolders(bool show);
  // Appends every selected node that names an existing folder and is not listed yet.
  void GetSelectedFolders(std::vector<std::string>& folders) const;
  void btnNewFolderClick();

  TFolderTree* treeFolders = nullptr;
  QCheckBox* chkIncludeSubFolders = nullptr;
  QLabel* lblMask = nullptr;
  QLineEdit* edtMask = nullptr;
  QLabel* lblRegExMatch = nullptr;
  QLineEdit* edtRegExMatch = nullptr;
  QCheckBox* chkNotMatching = nullptr;
  QPushButton* btnNewFolder = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void retranslate();
  void UpdateOk();
  void UpdateNotMatching();
  bool selector_ = false;
};

}  // namespace qorv
