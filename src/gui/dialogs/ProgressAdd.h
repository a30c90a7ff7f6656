#pragma once
// "Please Wait" while items are added or analysed. It is shown, not executed: the loop that fills the list runs
// on and lets events through now and then, so Cancel (and the rest of the program) stays live.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qorv {

class TResourceString;

class TProgressAdd : public QDialog {
  Q_OBJECT
 public:
  explicit TProgressAdd(QWidget* parent = nullptr);

  // Shows the dialog application-modal over its parent with the bar at 0 of Maximum.
  void Start(const TResourceString& label, int maximum);
  void SetPosition(int position);

  QLabel* lblAddingFiles = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* btnCancel = nullptr;

 signals:
  void cancelled();

 protected:
  // Closing the window cancels, as the button does.
  void reject() override;

 private:
  void retranslate();
  const TResourceString* label_ = nullptr;
};

}  // namespace qorv
