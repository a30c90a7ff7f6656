/*
 * Runs a batch that writes one metadata field to many files, with a row panel for each item. The
 * first show event calls Fill, which reads the values and builds the rows; choosing a field passes
 * it to the rows and enables the start button; StartBatch then hands the rows to
 * WriteMetaDataField and shows the results as they come in. Events are processed between rows, so
 * clicks and close requests arrive while StartBatch is still on the stack. For that reason they
 * only set flags, which the loop and the end of StartBatch act on.
 */
#include "gui/dialogs/MetaDataBatchFormU.h"


#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "items/ExifToolUtil.h"
#include "items/MetaDataWrite.h"
#include "items/RenInfo.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/MetaDataBatchPanel.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tmetadatabatchform.caption", "Batch write metadata");
const TResourceString rsField("tmetadatabatchform.lblmetadatafield.caption", "Metadata field:");
const TResourceString rsStart("tmetadatabatchform.btnstart.caption", "START BATCH");
const TResourceString rsCancel("tmetadatabatchform.btncancelbatch.caption", "Cancel");
const TResourceString rsClose("tmetadatabatchform.btnclose.caption", "Close");
const TResourceString rsDesc(
    "tmetadatabatchform.lbldesc.caption",
    "Changing metadata of files can potentially corrupt files. Please make sure to back up any files before "
    "attempting to change any metadata. Also only use this functionality on files located on local hard drive. "
    "Will work with most JPEGs and many other file types.");
const TResourceString rsFilename("tmetadatabatchform.lblfilename.caption", "Filename");
const TResourceString rsOriginalValue("tmetadatabatchform.lbloriginalvalue.caption", "Original value");
const TResourceString rsNewValue("tmetadatabatchform.lblnewvalue.caption", "New value");
const TResourceString rsStatus("tmetadatabatchform.lblstatus.caption", "Status");
const TResourceString rsNoChange("lang.txtnochange", "No change");
const TResourceString rsFieldWriteError("lang.err_fieldwriteerror", "Could not verify field write");
// The summary: the first line, then one line per count, each a sentence of its own so that it takes its plural.
const TResourceString rsCompleted("lang.msg_info_batchwritemetadatacompleted", "Batch write completed.");
const TResourceString rsProcessed("lang.msg_info_batchwriteprocessed", "%d item processed.", "%d items processed.");
const TResourceString rsOk("lang.msg_info_batchwriteok", "%d OK.");
const TResourceString rsUnchanged("lang.msg_info_batchwriteunchanged", "%d not changed.");
const TResourceString rsErrors("lang.msg_info_batchwriteerrors", "%d error.", "%d errors.");

}  // namespace

// The vector is the dialog's own, but the items are not: the pointers must not be null, and the
// items must outlive the dialog, because the rows refer to them.
TMetaDataBatchForm::TMetaDataBatchForm(std::vector<TRenInfo*> items, QWidget* parent)
    : QDialog(parent), items_(std::move(items)) {
  setObjectName("MetaDataBatchForm");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumSize(1125, 500);
  TAppGuiHelper::SetHelpKeyword(*this, "write_metadata");
  TAppGuiHelper::InstallHelpKey(*this);

  lblMetadataField = new QLabel(this);
  lblMetadataField->setObjectName("lblMetadataField");
  cbMetaDataField = new QComboBox(this);
  cbMetaDataField->setObjectName("cbMetaDataField");
  cbMetaDataField->setMaxVisibleItems(20);
  cbMetaDataField->setMinimumWidth(260);
  btnStart = new QPushButton(this);
  btnStart->setObjectName("btnStart");
  QFont bold = btnStart->font();
  bold.setBold(true);
  btnStart->setFont(bold);
  // Stays disabled until SelectField receives a field name.
  btnStart->setEnabled(false);
  btnCancelBatch = new QPushButton(this);
  btnCancelBatch->setObjectName("btnCancelBatch");
  btnCancelBatch->hide();
  btnClose = new QPushButton(this);
  btnClose->setObjectName("btnClose");
  btnClose->hide();
  // Otherwise Enter in one of the new value fields could press a button of the dialog.
  for (QPushButton* b : {btnStart, btnCancelBatch, btnClose}) b->setAutoDefault(false);
  lblDesc = new QLabel(this);
  lblDesc->setObjectName("lblDesc");
  lblDesc->setWordWrap(true);

  auto* top = new QHBoxLayout;
  top->addWidget(lblMetadataField);
  top->addWidget(cbMetaDataField);
  top->addStretch(1);
  top->addWidget(btnClose);
  top->addWidget(btnCancelBatch);
  top->addWidget(btnStart);
  auto* header = new QWidget(this);
  header->setObjectName("pnlHeader");
  header->setFixedHeight(24);
  // These are the left edges of the file name, current value, new value and status widgets in
  // TMetaDataBatchPanel, so both places must change together. The action button at 533 has no
  // heading.
  for (int x : {8, 183, 358, 632}) {
    auto* l = new QLabel(header);
    l->move(x + 2, 4);
    headers_.push_back(l);
  }
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setWidgetResizable(true);
  ScrollBox1->setBackgroundRole(QPalette::Base);
  // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
  auto* rows = new QWidget;
  rows->setObjectName("pnlRows");
  rows->setBackgroundRole(QPalette::Base);
  auto* rowsLayout = new QVBoxLayout(rows);
  rowsLayout->setContentsMargins(0, 0, 0, 0);
  rowsLayout->setSpacing(0);
  // The stretch stays the last entry of the layout and pushes the rows to the top. Fill inserts
  // each row in front of it.
  rowsLayout->addStretch(1);
  ScrollBox1->setWidget(rows);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lblDesc);
  layout->addWidget(header);
  layout->addWidget(ScrollBox1, 1);

  // The activated signal comes only from a choice by the user, so clearing and filling the combo
  // box in Fill does not select a field.
  connect(cbMetaDataField, &QComboBox::activated, this,
          Guarded([this](int index) { SelectField(cbMetaDataField->itemText(index)); }));
  connect(btnStart, &QPushButton::clicked, this, Guarded([this] { StartBatch(); }));
  // Only sets the flag. The writer asks for it through TRowEvents, so a row already being written
  // is not broken off here.
  connect(btnCancelBatch, &QPushButton::clicked, this, [this] { Cancelled = true; });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  OnLanguageChanged(this, [this] { retranslate(); });
  resize(1125, 500);
  TAppGuiHelper::RestoreFormPlacement(*this);
}

// Defined here because the unique_ptr needs the complete TExifToolUtil to delete it, and the
// header only declares that class.
TMetaDataBatchForm::~TMetaDataBatchForm() = default;

void TMetaDataBatchForm::retranslate() {
  setWindowTitle(Tr(rsCaption));
  lblMetadataField->setText(Tr(rsField));
  btnStart->setText(Tr(rsStart));
  btnCancelBatch->setText(Tr(rsCancel));
  btnClose->setText(Tr(rsClose));
  lblDesc->setText(Tr(rsDesc));
  // Matched to headers_ by position, so the order must be that of the x values in the constructor.
  const TResourceString* texts[] = {&rsFilename, &rsOriginalValue, &rsNewValue, &rsStatus};
  for (std::size_t i = 0; i < headers_.size(); ++i) {
    headers_[i]->setText(Tr(*texts[i]));
    // The headings are placed by hand without a layout, so nothing else fits their size to the new
    // text.
    headers_[i]->adjustSize();
  }
}

void TMetaDataBatchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later show events leave the rows and the values typed into them alone.
  if (!filled_) Guarded([this] { Fill(); })();
}

void TMetaDataBatchForm::Fill() {
  // Set before the work starts, so that another show event, even after a failed read, can't add
  // the rows a second time.
  filled_ = true;
  exifTool_ = std::make_unique<TExifToolUtil>();
  const std::vector<std::string> fields = ReadMetaDataWriteFields(items_, *exifTool_);
  auto* rowsLayout = static_cast<QVBoxLayout*>(ScrollBox1->widget()->layout());
  for (TRenInfo* item : items_) {
    // The row gets the list while it is still growing and is added to it just below, so it can
    // find its own index only after that.
    auto* panel = new TMetaDataBatchPanel(*item, panels_, ScrollBox1->widget());
    // Position count - 1 is just before the stretch: the first row goes in at 0, and with three
    // rows present the count is 4 and the next goes in at 3.
    rowsLayout->insertWidget(rowsLayout->count() - 1, panel);
    panels_.push_back(panel);
    panel->ShowItem();
  }
  cbMetaDataField->clear();
  for (const std::string& name : fields) cbMetaDataField->addItem(QString::fromStdString(name));
  // Adding the first entry makes a combo box select it. This clears the selection, so that the
  // user has to choose a field.
  cbMetaDataField->setCurrentIndex(-1);
}

// ShowItem refills the new value of every row, so anything typed for the previous field is lost
// when the field changes.
void TMetaDataBatchForm::SelectField(const QString& field) {
  fieldName_ = field.toStdString();
  for (TMetaDataBatchPanel* panel : panels_) {
    panel->FieldName = fieldName_;
    panel->ShowItem();
  }
  btnStart->setEnabled(!fieldName_.empty());
}

// The controls disabled here are not enabled again at the end: after a batch the dialog offers
// only Close.
void TMetaDataBatchForm::StartBatch() {
  Cancelled = false;
  lblMetadataField->setEnabled(false);
  cbMetaDataField->setEnabled(false);
  btnStart->setEnabled(false);
  btnCancelBatch->show();
  // Row i must belong to panels_[i], because the events below find their panel by the row number
  // alone.
  std::vector<TMetaDataWriteRow> rows;
  for (TMetaDataBatchPanel* panel : panels_) {
    panel->DisableControls();
    rows.push_back({&panel->Item, panel->GetCurrentValue(), panel->GetNewValue()});
  }
  running_ = true;
  // Also after an error: Close in place of Cancel, and no runner left.
  struct TFinally {
    TMetaDataBatchForm& form;
    ~TFinally() {
      form.running_ = false;
      form.btnCancelBatch->hide();
      form.btnClose->show();
      form.exifTool_.reset();
    }
  } finally{*this};
  // Fill normally made the runner, but it is gone if an earlier batch has released it.
  if (!exifTool_) exifTool_ = std::make_unique<TExifToolUtil>();
  // Each row's result in its status; between rows the window answers, so that Cancel can be pressed.
  struct TRowEvents : TMetaDataWriteEvents {
    TMetaDataBatchForm& form;
    explicit TRowEvents(TMetaDataBatchForm& f) : form(f) {}
    bool Cancelled() override { return form.Cancelled; }
    void RowStarted(std::size_t row) override { form.ScrollBox1->ensureWidgetVisible(form.panels_[row]); }
    void RowDone(std::size_t row, TMetaDataWriteResult result) override {
      TMetaDataBatchPanel& panel = *form.panels_[row];
      switch (result) {
        case TMetaDataWriteResult::Verified:
          panel.SetStatusOK(Tr(rsTxtOk));
          break;
        case TMetaDataWriteResult::NotVerified:
          panel.SetStatusError(Tr(rsFieldWriteError));
          break;
        case TMetaDataWriteResult::Unchanged:
          panel.SetStatusText(Tr(rsNoChange));
          break;
      }
      // Repaints the status and delivers waiting clicks. A close request can therefore call done
      // in the middle of the batch, which is why done checks running_.
      QCoreApplication::processEvents();
    }
  } events(*this);
  const TMetaDataWriteCounts counts = WriteMetaDataField(rows, fieldName_, *exifTool_, events);
  const QStringList lines{TrCount(rsProcessed, counts.Processed), TrCount(rsOk, counts.Ok),
                          TrCount(rsUnchanged, counts.Unchanged), TrCount(rsErrors, counts.Errors)};
  GuiServices().ShowInfo(this, Tr(rsCompleted) + "\n\n" + lines.join('\n'));
  // Here running_ is still true, since TFinally clears it only when this function returns. A
  // direct reject would be turned away by done; the queued one runs from the event loop afterwards
  // and closes the dialog.
  if (closeAfterBatch_) QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

void TMetaDataBatchForm::done(int result) {
  // Closing during the batch (window close, Escape) cancels it; the dialog closes once the loop has ended.
  if (running_) {
    Cancelled = true;
    closeAfterBatch_ = true;
    // Leaving out the base call keeps the dialog open, so the panels and the runner stay alive for
    // the loop that is using them.
    return;
  }
  TAppGuiHelper::SaveFormPlacement(*this);
  QDialog::done(result);
}

}  // namespace qorv
