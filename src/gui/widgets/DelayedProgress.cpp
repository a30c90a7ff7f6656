#include "gui/widgets/DelayedProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace qorv {

TDelayedProgress::TDelayedProgress(QWidget& owner, const char* name, const QString& stopText,
                                   std::function<QString()> label)
    : owner_(owner), name_(name), stopText_(stopText), label_(std::move(label)) {
  started_.start();
}

TDelayedProgress::~TDelayedProgress() { delete dialog_; }

bool TDelayedProgress::Step(std::size_t done, std::size_t total) {
  done_ = done;
  total_ = total;
  if (dialog_) {
    if (open_.Tick()) Update();
  } else if (started_.elapsed() >= ShowAfterMs) {
    Show();
    // At once, so that the window paints and takes a stop even when the steps are few and far apart.
    QCoreApplication::processEvents();
  } else {
    quiet_.Tick();
  }
  return !Stopped();
}

bool TDelayedProgress::Stopped() const { return dialog_ && dialog_->wasCanceled(); }

void TDelayedProgress::Show() {
  dialog_ = new QProgressDialog(&owner_);
  dialog_->setObjectName(name_);
  dialog_->setWindowTitle(owner_.windowTitle());
  dialog_->setCancelButtonText(stopText_);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumDuration(0);
  Update();
  dialog_->show();
}

// The text first: a modal window lets events run when its value changes.
void TDelayedProgress::Update() {
  dialog_->setLabelText(label_());
  // A bar holds ints; counts beyond are scaled down together.
  const std::size_t scale = total_ / INT_MAX + 1;
  dialog_->setMaximum(static_cast<int>(total_ / scale));
  dialog_->setValue(static_cast<int>(std::min(done_, total_) / scale));
}

}  // namespace qorv
