/*
 * Lists the batch's settings in two columns and asks for a final go-ahead. The opener fills the
 * view through AddRow; btnStartClick then accepts the dialog or, by the count given at
 * construction, refuses. That count is a copy, so later changes to the list are not seen here.
 */
#include "gui/dialogs/PreRenaming.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/ReportView.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tprerenaming.caption", "Start Renaming");
const TResourceString rsMessage("tprerenaming.lblmessage.caption",
                                "Make sure your renaming settings are correct before clicking Start.");
const TResourceString rsStart("tprerenaming.btnstart.caption", "Start");
const TResourceString rsCancel("tprerenaming.btncancel.caption", "Cancel");
const TResourceString rsNoFiles("lang.msg_error_renamingnofilesinlist",
                                "Error\n\nCannot start renaming because there are no files in the list.");

}  // namespace

TPreRenaming::TPreRenaming(int listCount, QWidget* parent) : QDialog(parent), listCount_(listCount) {
  setObjectName("PreRenaming");
  auto* layout = new QVBoxLayout(this);
  lblMessage = new QLabel;
  lblMessage->setWordWrap(true);
  // The values take what the captions leave: a fixed width there would overrun the view by a scroll bar's worth.
  ListView1 = NewReportView("ListView1", {150, 0});
  ListView1->setHeaderHidden(true);
  ListView1->setFrameShape(QFrame::NoFrame);
  ListView1->setSelectionMode(QAbstractItemView::NoSelection);
  // With no focus on the view, the keyboard stays with the buttons, and Enter reaches Start.
  ListView1->setFocusPolicy(Qt::NoFocus);
  btnStart = new QPushButton;
  btnStart->setObjectName("btnStart");
  btnStart->setDefault(true);
  QFont bold = btnStart->font();
  bold.setBold(true);
  btnStart->setFont(bold);
  btnCancel = new QPushButton;
  btnCancel->setObjectName("btnCancel");
  // Otherwise Cancel would take the default mark from Start on getting the focus.
  btnCancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnStart);
  buttons->addWidget(btnCancel);
  layout->addWidget(lblMessage);
  layout->addWidget(ListView1, 1);
  layout->addLayout(buttons);
  resize(470, 260);
  TAppGuiHelper::RestoreFormPlacement(*this);
  connect(btnStart, &QPushButton::clicked, this, Guarded([this] { btnStartClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  OnLanguageChanged(this, [this] { retranslate(); });
  HoldWrappedTextAtMinimumSize(*this);
}

// Saves the placement however the dialog was closed, by Start or by Cancel.
TPreRenaming::~TPreRenaming() { TAppGuiHelper::SaveFormPlacement(*this); }

void TPreRenaming::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblMessage->setText(Tr(rsMessage));
  btnStart->setText(Tr(rsStart));
  btnCancel->setText(Tr(rsCancel));
}

void TPreRenaming::AddRow(const QString& caption, const QString& value) {
  // The parent passed to the constructor adds the row to the end of the view, which then owns it.
  new QTreeWidgetItem(ListView1, {caption, value});
}

void TPreRenaming::btnStartClick() {
  // The dialog stays open after the message, so the user leaves it by Cancel; from a count of 1 on
  // it is accepted.
  if (listCount_ == 0) {
    GuiServices().ShowError(this, Tr(rsNoFiles));
    return;
  }
  accept();
}

}  // namespace qorv
