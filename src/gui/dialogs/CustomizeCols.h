#pragma once
// "Columns": which columns the item grid shows, in which order and how wide. It rewrites the given column list in
// place when it closes with OK.

#include <QDialog>
#include <memory>
#include <vector>

#include "items/Column.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QLabel;

namespace qorv {

class TCustomizeCols : public QDialog {
  Q_OBJECT
 public:
  // FileMode offers the full default set and the metadata keys met so far; folders get the compact set.
  TCustomizeCols(TColumnList& columns, bool fileMode, QWidget* parent = nullptr);
  ~TCustomizeCols() override;

  void retranslate();

  // ">", "<", "<<", "Default".
  void AddSelected();
  void RemoveSelected();
  void RemoveAll();
  void SetDefault();
  // -1, +1 one step; INT_MIN, INT_MAX to the top and the bottom.
  void MoveSelected(int delta);
  // The columns in a list, in its order.
  std::vector<const TColumn*> Entries(const QListWidget& list) const;

  QListWidget* lstUnselected = nullptr;
  QListWidget* lstColumns = nullptr;
  QLineEdit* edtColumnWidth = nullptr;

 protected:
  void accept() override;
  void done(int result) override;

 private:
  QListWidgetItem* Find(QListWidget& list, TColumnKind kind, const std::string& field) const;
  // Entry goes to the end of Target; the source row then selects the entry now at its place.
  void MoveEntry(QListWidget& source, QListWidgetItem* entry, QListWidget& target);
  QListWidgetItem* NewEntry(QListWidget& list, TColumn* column);
  TColumn* ColumnOf(const QListWidgetItem* entry) const;
  void ShowWidth();

  TColumnList& columns_;
  bool fileMode_;
  std::vector<std::unique_ptr<TColumn>> pool_;  // the columns both lists show
  QLabel* lblAvailable_ = nullptr;
  QLabel* lblSelected_ = nullptr;
  QLabel* lblColumnWidth_ = nullptr;
  std::vector<std::pair<QPushButton*, const class TResourceString*>> buttons_;
};

}  // namespace qorv
