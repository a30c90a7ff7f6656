#include "gui/frames/MethodFrame.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

#include "engine/BatchMethod.h"
#include "gui/dialogs/BatchMethodConditionU.h"
#include "gui/widgets/EditPopup.h"

namespace qorv {

namespace {

const TResourceString rsApplyTo("tmethodframe.lblapplyto.caption", "Apply to:");

TMethodFrame::TTagWindow& TagWindow() {
  static TMethodFrame::TTagWindow window;
  return window;
}

}  // namespace

TMethodFrame::TMethodFrame(QWidget* parent) : QWidget(parent) {}

void TMethodFrame::Detach() { OnChange = nullptr; }

void TMethodFrame::SetTagWindow(TTagWindow window) { TagWindow() = std::move(window); }

bool TMethodFrame::HasTagWindow() { return static_cast<bool>(TagWindow()); }

bool TMethodFrame::OpenTagWindow(QWidget& owner, QWidget& target, bool allowNumericValue, QCheckBox* regexCheckBox) {
  return TagWindow() && TagWindow()(owner, target, allowNumericValue, regexCheckBox);
}

QToolButton* TMethodFrame::MakeConditionButton() {
  conditionButton_ = new QToolButton(this);
  conditionButton_->setObjectName("btnCondition");
  conditionButton_->setText("{if}");
  conditionButton_->setCheckable(true);
  connect(conditionButton_, &QToolButton::clicked, this, Guarded([this] {
            TBatchMethod* method = BaseMethod();
            if (!method) return;
            const bool changed = TfrmBatchMethodCondition::Execute(this, *method);
            UpdateConditionButton();
            if (changed && OnChange) OnChange(*this);
          }));
  return conditionButton_;
}

QWidget* TMethodFrame::MakeFormPanel(const char* name, QFormLayout*& form) {
  auto* panel = new QWidget(this);
  panel->setObjectName(name);
  form = new QFormLayout(panel);
  form->setContentsMargins(0, 0, 0, 0);
  return panel;
}

QWidget* TMethodFrame::MakeApplyToPanel(QComboBox*& applyTo, QToolButton** condition) {
  auto* panel = new QWidget(this);
  panel->setObjectName("pnlApplyTo");
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  applyToLabel_ = new QLabel(Tr(rsApplyTo), panel);
  applyToLabel_->setObjectName("lblApplyTo");
  applyTo = new QComboBox(panel);
  applyTo->setObjectName("cbApplyTo");
  applyToLabel_->setBuddy(applyTo);
  layout->addWidget(applyToLabel_);
  layout->addWidget(applyTo);
  layout->addStretch();
  if (condition) layout->addWidget(*condition = MakeConditionButton());
  return panel;
}

void TMethodFrame::retranslate() {
  if (applyToLabel_) applyToLabel_->setText(Tr(rsApplyTo));
}

QToolButton* TMethodFrame::MakeInsertTagButton(QWidget& target, bool allowNumericValue, QCheckBox* regexCheckBox) {
  auto* button = new QToolButton(this);
  button->setText("<>");
  button->setEnabled(HasTagWindow());
  QWidget* targetPtr = &target;
  connect(button, &QToolButton::clicked, this, Guarded([this, targetPtr, allowNumericValue, regexCheckBox] {
            OpenTagWindow(*this, *targetPtr, allowNumericValue, regexCheckBox);
          }));
  return button;
}

void TMethodFrame::InstallEditPopups() {
  for (QLineEdit* edit : findChildren<QLineEdit*>()) TEditPopup::Install(*edit);
}

void TMethodFrame::UpdateConditionButton() {
  if (conditionButton_ && BaseMethod()) TfrmBatchMethodCondition::UpdateConditionButton(*conditionButton_, *BaseMethod());
}

}  // namespace qorv
