#pragma once
// "Please Wait" while items are added or analysed. It is shown, not executed: the loop that fills the list runs
// on and lets events through now and then, so Cancel (and the rest of the program) stays live. It shows only
// once the work has taken ShowAfterMs, so that a quick add does not flash it.

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qorv {

class TResourceString;

class TProgressAdd : public QDialog {
  Q_OBJECT
 public:
  explicit TProgressAdd(QWidget* parent = nullptr);

  // The bar at 0 of Maximum under Label; the dialog shows application-modal over its parent once the bar moves
  // ShowAfterMs after the first Start.
  void Start(const TResourceString& label, int maximum);
  void SetPosition(int position);
  static inline int ShowAfterMs = 1000;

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
  void ShowWhenDue();
  const TResourceString* label_ = nullptr;
  QElapsedTimer started_;
};

}  // namespace qorv
