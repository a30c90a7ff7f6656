#pragma once
// "Select Language": the GUI language from the languages whose translation files are present. OK switches the
// language at once (every open form is translated again) and saves it.

#include <QDialog>

#include "gui/app/Captions.h"

class QComboBox;
class QPushButton;

namespace qorv {

class TSelectLanguage : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectLanguage(QWidget* parent = nullptr);
  void retranslate();
  void btnOKClick();

  QComboBox* cbLanguage = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  TCaptions captions_;
};

}  // namespace qorv
