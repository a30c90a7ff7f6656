#pragma once
// The editor of the List replace method: a grid of replace / replace-with pairs.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include "engine/BatchMethod_ListReplace.h"
#include "gui/frames/MethodFrame.h"
#include "gui/widgets/DebounceTimer.h"

class QToolButton;

namespace qorv {

class TMethodFrameListReplace : public TMethodFrameOf<TBatchMethodListReplace> {
  Q_OBJECT
 public:
  explicit TMethodFrameListReplace(QWidget* parent = nullptr);

  void retranslate() override;
  void Detach() override;

  void btnAddClick();
  void btnRemoveClick();
  void mniClearClick();

  // Column 0 the replace texts, column 1 the replacements; the header holds the titles.
  QTableWidget* edtReplaceValues;
  QMenu* pmReplaceValues;
  QAction *mniRemoveRow, *mniClear;
  QPushButton *btnAdd, *btnRemove;
  QCheckBox *chkCaseSensitive, *chkRegularExpressions;
  QComboBox* cbApplyTo;
  QToolButton* btnCondition;
  // Typing in a cell reaches the method once the typing pauses.
  TDebounceTimer* ValuesTimer;

 protected:
  void FillLists() override;
};

}  // namespace qorv
