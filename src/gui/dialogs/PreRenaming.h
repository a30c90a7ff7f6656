#pragma once
// "Start Renaming": the last look at the batch's settings before a real batch.

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qorv {

class TPreRenaming : public QDialog {
  Q_OBJECT
 public:
  // ListCount: the items of the shown list; Start refuses an empty list.
  explicit TPreRenaming(int listCount, QWidget* parent = nullptr);
  ~TPreRenaming() override;

  void retranslate();
  // One row of the summary.
  void AddRow(const QString& caption, const QString& value);
  void btnStartClick();

  QLabel* lblMessage = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QPushButton* btnStart = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  int listCount_;
};

}  // namespace qorv
