/*
 * Lists the batch items whose status is an error and records whether the user wants to skip them.
 * The constructor fills the rows and copies the counts, so the batch list is not needed
 * afterwards. Both buttons accept the dialog, and the answer travels in Skip, not in the result
 * code. The texts are set apart from the widgets, in retranslate, so a language change can renew
 * them.
 */
#include "gui/dialogs/ProgressError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <fmt/format.h>

#include "items/BatchList.h"
#include "items/Lang.h"
#include "base/StatusCodes.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/ReportView.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tprogresserror.caption", "Errors have been found");
const TResourceString rsMessage("tprogresserror.lblmessage.caption",
                                "Errors have been found in the files selected for the batch. The following files "
                                "cannot be renamed. Choose an action below. No files have been renamed yet.");
const TResourceString rsColFilename("tprogresserror.listview1.columns[0].caption", "Filename");
const TResourceString rsColError("tprogresserror.listview1.columns[1].caption", "Error");
const TResourceString rsPanelTotal("tprogresserror.statusbar1.panels[0].text", "Total files:");
const TResourceString rsPanelErrors("tprogresserror.statusbar1.panels[1].text", "Errors:");
const TResourceString rsStop("tprogresserror.btnstop.caption", "Stop batch");
const TResourceString rsSkip("tprogresserror.btnskip.caption", "Skip erroneous files");

}  // namespace

TProgressError::TProgressError(const TBatchList& items, int errorCount, QWidget* parent)
    : QDialog(parent), total_(items.GetCount()), errors_(errorCount) {
  setObjectName("ProgressError");
  auto* layout = new QVBoxLayout(this);
  lblMessage = new QLabel;
  lblMessage->setWordWrap(true);
  ListView1 = NewReportView("ListView1", {188, 363});
  for (const TRenInfo* item : items.Items()) {
    // The rows are built from the items themselves, while the Errors panel shows the errorCount
    // passed in; the two are not compared here.
    if (IsStatusOK(item->ErrorCode())) continue;
    // The second column puts the number before the text: a code of 5 reads "(5)" followed by its
    // status text.
    auto* row = new QTreeWidgetItem(ListView1, {QString::fromStdString(item->Filename()),
                                                QString::fromStdString(fmt::format("({}) {}", item->ErrorCode(),
                                                                                   GetStatusText(item->ErrorCode())))});
    // A long name can be cut off by the column, so the tooltip carries it in full.
    row->setToolTip(0, row->text(0));
  }
  StatusBar1 = new QStatusBar;
  StatusBar1->setSizeGripEnabled(false);
  // Goes through the addresses of the two fields, so that the new labels land in them for
  // retranslate to fill.
  for (QLabel** panel : {&panelTotal_, &panelErrors_}) {
    *panel = new QLabel;
    (*panel)->setMinimumWidth(150);
    StatusBar1->addWidget(*panel);
  }
  btnStop = new QPushButton;
  btnStop->setObjectName("btnStop");
  btnStop->setDefault(true);
  btnSkip = new QPushButton;
  btnSkip->setObjectName("btnSkip");
  // Without auto default, Enter presses Stop even while this button has the focus.
  btnSkip->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnStop);
  buttons->addWidget(btnSkip);
  layout->addWidget(lblMessage);
  layout->addWidget(ListView1, 1);
  layout->addLayout(buttons);
  layout->addWidget(StatusBar1);
  resize(720, 400);
  // Skip starts as false, so closing the dialog with Escape also leaves it false, but with a
  // rejected result.
  connect(btnStop, &QPushButton::clicked, this, [this] {
    Skip = false;
    accept();
  });
  connect(btnSkip, &QPushButton::clicked, this, [this] {
    Skip = true;
    accept();
  });
  OnLanguageChanged(this, [this] { retranslate(); });
  HoldWrappedTextAtMinimumSize(*this);
}

void TProgressError::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblMessage->setText(Tr(rsMessage));
  ListView1->setHeaderLabels({Tr(rsColFilename), Tr(rsColError)});
  // The number is joined to the translated text here, so it has to be added again after each
  // language change.
  panelTotal_->setText(Tr(rsPanelTotal) + ' ' + QString::number(total_));
  panelErrors_->setText(Tr(rsPanelErrors) + ' ' + QString::number(errors_));
  btnStop->setText(Tr(rsStop));
  btnSkip->setText(Tr(rsSkip));
}

}  // namespace qorv
