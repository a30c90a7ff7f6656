#pragma once
// The editor of the List method: one new name per line, loaded from or saved to a text file, or filled with the
// names of the items in the list.

#include <QComboBox>
#include <QPushButton>

#include "engine/BatchMethod_List.h"
#include "gui/frames/MethodFrame.h"

namespace qorv {

class TCodeEditor;

class TMethodFrameList : public TMethodFrameOf<TBatchMethodList> {
  Q_OBJECT
 public:
  explicit TMethodFrameList(QWidget* parent = nullptr);

  void retranslate() override;
  void ApplyColorMode() override;

  void btnLoadClick();
  void btnSaveClick();
  void btnPopulateClick();

  QWidget *pnlEditor, *pnlButtons, *pnlApplyTo;
  TCodeEditor* NewNames;
  QPushButton *btnLoad, *btnSave, *btnPopulate;
  QComboBox* cbApplyTo;

 protected:
  void FillLists() override;

 private:
  void SetLines(const std::vector<std::string>& lines);
};

}  // namespace qorv
