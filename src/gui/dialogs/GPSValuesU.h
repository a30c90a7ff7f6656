#pragma once
// Overrides the place names that the GPS lookup gave the items: every distinct city, state and country name of the
// list with an editable new value; OK renames every occurrence.

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace qorv {

class TBatchList;

class TGPSValuesForm : public QDialog {
  Q_OBJECT
 public:
  TGPSValuesForm(TBatchList& items, QWidget* parent = nullptr);

  void retranslate();
  // One row per distinct name (exact text), sorted without regard to case; both columns hold the name.
  void LoadValues();
  // Every item's city, state and country that equals a changed row's original (as the items were before) gets
  // that row's value; a swap or a chain of renames changes each name once.
  void StoreValues();

  QLabel* lblMessage;
  QTableWidget* ValueListEditor1;
  QPushButton *btnOK, *btnCancel;

 protected:
  void done(int result) override;

 private:
  TBatchList& items_;
};

}  // namespace qorv
