/*
 * Asks whether added folders should become items themselves or supply the files inside them, and
 * holds the options for both cases. The constructor builds the two groups of controls, connects
 * them and loads the last choices from Config. The radio buttons decide which group is enabled,
 * and accept checks the folder options before the dialog may close with OK. The destructor writes
 * the state of the controls back, so the settings are stored after a cancel as well.
 */
#include "gui/dialogs/AddFolderChoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "settings/Config.h"
#include "base/ResourceStrings.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/AddDir.h"

namespace qorv {

namespace {
const TResourceString rsCaption("tfrmaddfolderchoice.caption", "Add folder");
const TResourceString rsAddFiles("tfrmaddfolderchoice.rbaddfiles.caption", "Add the &files in the folders");
const TResourceString rsAddFolders("tfrmaddfolderchoice.rbaddfolders.caption", "Add the f&olders");
const TResourceString rsIncludeSubfolders("tfrmaddfolderchoice.chkincludesubfolders.caption", "&Include subfolders");
const TResourceString rsMask("tfrmaddfolderchoice.lblmask.caption", "Filename &mask:");
const TResourceString rsRegEx("tfrmaddfolderchoice.lblregex.caption", "Regular expression match:");
const TResourceString rsNotMatching("tfrmaddfolderchoice.chknotmatching.caption", "Not matching");
const TResourceString rsAddRoot("tfrmaddfolderchoice.chkaddrootfolders.caption", "Add &root folders");
const TResourceString rsAddSub("tfrmaddfolderchoice.chkaddsubfolders.caption", "Add &subfolders");
const TResourceString rsOk("tfrmaddfolderchoice.btnok.caption", "OK");
const TResourceString rsCancel("tfrmaddfolderchoice.btncancel.caption", "Cancel");
// Each %s takes the caption of one folder box, in the current language and without its shortcut
// mark.
const TResourceString rsEnableEither("lang.msg_error_enableeither", "You must enable either \"%s\" or \"%s\"");

// Works on a copy because remove changes the string in place: "Add &root folders" gives "Add root
// folders".
QString WithoutAmpersand(const QString& caption) { return QString(caption).remove('&'); }

// The folder boxes sit one step in under their radio button, as the filters do under theirs.
constexpr int kIndent = 20;
}  // namespace

TfrmAddFolderChoice::TfrmAddFolderChoice(QWidget* parent) : QDialog(parent) {
  setObjectName("frmAddFolderChoice");
  auto* layout = new QVBoxLayout(this);
  rbAddFiles = new QRadioButton;
  rbAddFiles->setObjectName("rbAddFiles");
  rbAddFolders = new QRadioButton;
  rbAddFolders->setObjectName("rbAddFolders");
  // The group makes the two buttons exclusive, so the state of one tells that of the other once
  // either is ticked.
  auto* radios = new QButtonGroup(this);
  radios->addButton(rbAddFiles);
  radios->addButton(rbAddFolders);

  // The names passed here are those of this dialog's own fields, and they differ from the ones
  // AddDir uses.
  const TFolderFilterControls filters = BuildFolderFilters("chkIncludeSubfolders", "edtRegEx");
  chkIncludeSubfolders = filters.Subfolders;
  lblMask = filters.MaskLabel;
  edtMask = filters.Mask;
  lblRegEx = filters.RegExLabel;
  edtRegEx = filters.RegEx;
  chkNotMatching = filters.NotMatching;
  filters.Layout->setContentsMargins(kIndent, 0, 0, 0);

  chkAddRootFolders = new QCheckBox;
  chkAddRootFolders->setObjectName("chkAddRootFolders");
  chkAddSubfolders = new QCheckBox;
  chkAddSubfolders->setObjectName("chkAddSubfolders");
  auto* folders = new QVBoxLayout;
  folders->setContentsMargins(kIndent, 0, 0, 0);
  folders->addWidget(chkAddRootFolders);
  folders->addWidget(chkAddSubfolders);

  layout->addWidget(rbAddFiles);
  layout->addLayout(filters.Layout);
  layout->addSpacing(8);
  layout->addWidget(rbAddFolders);
  layout->addLayout(folders);
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton;
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton;
  btnCancel->setObjectName("btnCancel");
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  // accept is virtual, so this connection reaches the override below with its check, although it
  // names the base class.
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // One signal is enough, since toggled fires both when the button gains the tick and when it
  // loses it to the other one.
  connect(rbAddFiles, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
  connect(edtRegEx, &QLineEdit::textChanged, this, [this] { UpdateNotMatching(); });

  // Any stored value other than "folders", an empty one included, selects the files option.
  const TConfig& config = Config();
  (config.AddFolderChoiceFiles == "folders" ? rbAddFolders : rbAddFiles)->setChecked(true);
  chkIncludeSubfolders->setChecked(config.AddFolderChoiceSubfolders);
  edtMask->setText(QString::fromStdString(config.AddFolderChoiceMask));
  edtRegEx->setText(QString::fromStdString(config.AddFolderChoiceRegex));
  chkNotMatching->setChecked(config.AddFolderChoiceNotMatching);
  chkAddRootFolders->setChecked(config.AddFolderChoiceAddRootFolders);
  chkAddSubfolders->setChecked(config.AddFolderChoiceAddSubfolders);
  // The stored settings may hold both boxes unticked, for instance after a cancel. The dialog then
  // opens with the root box ticked, so that choosing folders is valid from the start.
  if (!chkAddRootFolders->isChecked() && !chkAddSubfolders->isChecked()) chkAddRootFolders->setChecked(true);
  // Needed by hand: when "folders" was loaded, rbAddFiles was never ticked, so it emitted no
  // toggled and the groups would keep their initial state.
  UpdateEnabled();
  TAppGuiHelper::RestoreFormPlacement(*this);
  OnLanguageChanged(this, [this] { retranslate(); });
  retranslate();
}

// The child widgets still exist while this body runs, so their values can be read. The catch keeps
// a failed save from leaving the destructor, which would end the program.
TfrmAddFolderChoice::~TfrmAddFolderChoice() {
  try {
    StoreSettings();
  } catch (...) {
    ShowCurrentException();
  }
}

void TfrmAddFolderChoice::retranslate() {
  setWindowTitle(Tr(rsCaption));
  rbAddFiles->setText(Tr(rsAddFiles));
  rbAddFolders->setText(Tr(rsAddFolders));
  chkIncludeSubfolders->setText(Tr(rsIncludeSubfolders));
  lblMask->setText(Tr(rsMask));
  lblRegEx->setText(Tr(rsRegEx));
  chkNotMatching->setText(Tr(rsNotMatching));
  chkAddRootFolders->setText(Tr(rsAddRoot));
  chkAddSubfolders->setText(Tr(rsAddSub));
  btnOK->setText(Tr(rsOk));
  btnCancel->setText(Tr(rsCancel));
}

// The group that does not apply is disabled but keeps its values, so switching back and forth
// loses nothing.
void TfrmAddFolderChoice::UpdateEnabled() {
  const bool files = rbAddFiles->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{chkIncludeSubfolders, lblMask, edtMask, lblRegEx, edtRegEx})
    w->setEnabled(files);
  chkAddRootFolders->setEnabled(!files);
  chkAddSubfolders->setEnabled(!files);
  // Has to come last, because it reads the enabled state that the loop has just given edtRegEx.
  // The "Not matching" box is left out of the loop for that reason.
  UpdateNotMatching();
}

void TfrmAddFolderChoice::UpdateNotMatching() {
  // With files chosen and "^a" as the expression the box is enabled. An empty expression or the
  // folders option disables it.
  chkNotMatching->setEnabled(edtRegEx->isEnabled() && !edtRegEx->text().isEmpty());
}

// Returning without the base call keeps the dialog open for a correction. With the files option
// the folder boxes do not matter, so both may be unticked then.
void TfrmAddFolderChoice::accept() {
  if (rbAddFolders->isChecked() && !chkAddRootFolders->isChecked() && !chkAddSubfolders->isChecked()) {
    const std::string root = WithoutAmpersand(chkAddRootFolders->text()).toStdString();
    const std::string sub = WithoutAmpersand(chkAddSubfolders->text()).toStdString();
    // In English the message reads: You must enable either "Add root folders" or "Add subfolders".
    GuiServices().ShowError(this, QString::fromStdString(fmt::sprintf(ResStr(rsEnableEither), root, sub)));
    return;
  }
  QDialog::accept();
}

// Disabled controls are stored too, so the options of the unused group are remembered. Save comes
// after all fields are set, so one write covers them.
void TfrmAddFolderChoice::StoreSettings() {
  TAppGuiHelper::SaveFormPlacement(*this);
  TConfig& config = Config();
  // These two words must match the comparison in the constructor, which recognises "folders"
  // alone.
  config.AddFolderChoiceFiles = rbAddFolders->isChecked() ? "folders" : "files";
  config.AddFolderChoiceSubfolders = chkIncludeSubfolders->isChecked();
  config.AddFolderChoiceMask = edtMask->text().toStdString();
  config.AddFolderChoiceRegex = edtRegEx->text().toStdString();
  config.AddFolderChoiceNotMatching = chkNotMatching->isChecked();
  config.AddFolderChoiceAddRootFolders = chkAddRootFolders->isChecked();
  config.AddFolderChoiceAddSubfolders = chkAddSubfolders->isChecked();
  config.Save();
}

}  // namespace qorv
