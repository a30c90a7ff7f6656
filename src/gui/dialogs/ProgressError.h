#pragma once
// "Errors has been found": before a real batch touches any file, the items that cannot be renamed, and the
// choice between stopping the batch and skipping them.

#include <QDialog>

class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace qorv {

class TBatchList;

class TProgressError : public QDialog {
  Q_OBJECT
 public:
  // A row for every item of Items whose status does not count as OK; ErrorCount is the runner's.
  TProgressError(const TBatchList& items, int errorCount, QWidget* parent = nullptr);

  void retranslate();

  bool Skip = false;

  QLabel* lblMessage = nullptr;
  QTreeWidget* ListView1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QPushButton* btnStop = nullptr;
  QPushButton* btnSkip = nullptr;

 private:
  int total_;
  int errors_;
  QLabel* panelTotal_ = nullptr;
  QLabel* panelErrors_ = nullptr;
};

}  // namespace qorv
