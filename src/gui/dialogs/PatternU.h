#pragma once
// "Patterns": the user's saved name patterns. The opener shows it with the text of a target edit; OK stores the
// list and hands the edit box's text to the target.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QLabel;

namespace qorv {

class TfrmPattern : public QDialog {
  Q_OBJECT
 public:
  // The list from the settings; the edit box holds Target's text. Target is not owned.
  explicit TfrmPattern(QLineEdit* target, QWidget* parent = nullptr);
  ~TfrmPattern() override;

  // Creates the dialog for Target, runs it through the services and frees it.
  static void Execute(QLineEdit& target, QWidget* parent);

  void retranslate();
  void lstPatternsClick();
  void btnNewClick();
  // A new entry in the "Add" state, else the selected entry is replaced.
  void btnAddClick();
  void Delete1Click();
  void btnOKClick();

  QLabel* lblSelectedPattern = nullptr;
  QLineEdit* edtSelectedPattern = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnNew = nullptr;
  QLabel* lblAvailablePatterns = nullptr;
  QListWidget* lstPatterns = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QLineEdit* TargetEdit = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qorv
