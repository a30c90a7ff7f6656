/*
 * Drives a progress window that stays hidden until the work has run long enough. Start and
 * SetPosition move the bar, and both a moved bar and a new Start lead to ShowWhenDue, which checks
 * the clock. Cancelling just emits cancelled; the owner has to stop the work and hide the dialog.
 */
#include "gui/dialogs/ProgressAdd.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/ResourceStrings.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

namespace {
const TResourceString rsCaption("tprogressadd.caption", "Please Wait");
const TResourceString rsAddingFiles("tprogressadd.lbladdingfiles.caption", "Adding files...");
const TResourceString rsCancel("tprogressadd.btncancel.caption", "Cancel");
}  // namespace

TProgressAdd::TProgressAdd(QWidget* parent) : QDialog(parent), label_(&rsAddingFiles) {
  setObjectName("ProgressAdd");
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  lblAddingFiles = new QLabel;
  lblAddingFiles->setObjectName("lblAddingFiles");
  lblAddingFiles->setAlignment(Qt::AlignCenter);
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  btnCancel = new QPushButton;
  btnCancel->setObjectName("btnCancel");
  btnCancel->setDefault(true);
  connect(btnCancel, &QPushButton::clicked, this, [this] { emit cancelled(); });
  connect(ProgressBar1, &QProgressBar::valueChanged, this, [this] { ShowWhenDue(); });
  layout->addWidget(lblAddingFiles);
  layout->addWidget(ProgressBar1);
  layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
  setMinimumWidth(320);
  OnLanguageChanged(this, [this] { retranslate(); });
  retranslate();
}

void TProgressAdd::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblAddingFiles->setText(Tr(*label_));
  btnCancel->setText(Tr(rsCancel));
}

// Keeps the address of label for retranslate, so the string must outlive its use here.
void TProgressAdd::Start(const TResourceString& label, int maximum) {
  label_ = &label;
  lblAddingFiles->setText(Tr(label));
  // A range of 0 to 0 would turn the bar into Qt's busy indicator, so an empty job gets 0 to 1.
  ProgressBar1->setRange(0, std::max(1, maximum));
  ProgressBar1->setValue(0);
  // A later Start keeps the first clock, so the delay runs across phases.
  if (!started_.isValid()) started_.start();
  ShowWhenDue();
}

void TProgressAdd::ShowWhenDue() {
  if (isVisible() || !started_.isValid() || started_.elapsed() < ShowAfterMs) return;
  if (parentWidget()) {
    adjustSize();
    move(parentWidget()->window()->frameGeometry().center() - rect().center());
  }
  show();
}

// QProgressBar ignores values above its maximum; with a maximum of 10, position 12 is set as 10.
void TProgressAdd::SetPosition(int position) { ProgressBar1->setValue(std::min(position, ProgressBar1->maximum())); }

// The base reject is not called, so Escape leaves the dialog open.
void TProgressAdd::reject() { emit cancelled(); }

}  // namespace qorv
