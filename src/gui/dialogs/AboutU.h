#pragma once
// "About": the program's name and version and two links to the vendor's web site.

#include <QDialog>

#include "gui/app/Captions.h"

class QLabel;
class QPushButton;

namespace qorv {

class TLinkLabel;

class TAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TAbout(QWidget* parent = nullptr);
  void retranslate();

  QLabel* lblProgramName = nullptr;
  TLinkLabel* lblWebsiteLink = nullptr;
  QLabel* lblMessage = nullptr;
  QLabel* lblForumText = nullptr;
  TLinkLabel* lblForumLink = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void done(int result) override;

 private:
  TCaptions captions_;
};

// "Qorvane 4.11.00", with "p" in portable mode.
QString AboutProgramName();

}  // namespace qorv
