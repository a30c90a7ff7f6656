/*
 * Lets the user pick folders in a tree, either with filters for the files inside them or as a
 * plain folder selector. The constructor loads the last choices from Config, signals keep the
 * buttons and the "Not matching" box in step with the input, and the destructor writes the choices
 * back. The selector functions share one helper that hides the filters, runs the dialog and reads
 * the path while the dialog still exists. The filter block is built by a free function, so that
 * another dialog can place the same controls in its own layout.
 */
#include "gui/dialogs/AddDir.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "settings/Config.h"
#include "base/ResourceStrings.h"
#include "platform/FileOps.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/FolderTree.h"

namespace qorv {

namespace {
const TResourceString rsCaption("taddir.caption", "Add Folder");
const TResourceString rsSelectFolder("lang.txtselectfolder", "Select folder");
const TResourceString rsIncludeSubfolders("taddir.chkincludesubfolders.caption", "Include &subfolders");
const TResourceString rsMask("taddir.lblmask.caption", "&Mask:");
const TResourceString rsRegEx("taddir.lblregexmatch.caption", "Regular expression match:");
const TResourceString rsNotMatching("taddir.chknotmatching.caption", "Not matching");
const TResourceString rsNewFolder("taddir.btnnewfolder.caption", "New folder...");
const TResourceString rsOk("taddir.btnok.caption", "OK");
const TResourceString rsCancel("taddir.btncancel.caption", "Cancel");
const TResourceString rsNewFolderTitle("lang.txtnewfolder", "New folder");
const TResourceString rsFolderLocation("lang.txtfolderlocation", "Folder location");
const TResourceString rsCouldNotCreate("lang.msg_error_couldnotcreatefolder", "Could not create folder");

// Returns "" on cancel. When start is no existing folder, the tree stays at the remembered folder
// that the constructor opened. The returned path is taken before the unique_ptr destroys the
// dialog, and that destruction stores the selection in the configuration, even after a cancel.
std::string RunSelector(QWidget* parent, const std::string& start, bool newFolder) {
  std::unique_ptr<TAddDir> dialog = TAddDir::CreateFolderSelector(parent);
  // CreateFolderSelector has already shown the button, so a caller that passes false hides it
  // again here.
  dialog->btnNewFolder->setVisible(newFolder);
  if (IsDirectory(start)) dialog->treeFolders->OpenAt(start);
  if (GuiServices().ExecDialog(*dialog) != QDialog::Accepted) return {};
  return dialog->treeFolders->SelectedPath();
}
}  // namespace

// The widgets are created without a parent. They get one when the caller adds Layout to the layout
// of its dialog, and from then on the dialog deletes them.
TFolderFilterControls BuildFolderFilters(const char* subfoldersName, const char* regExName) {
  // The braces fill the struct by position, so this list must follow the order of its fields.
  TFolderFilterControls c{new QCheckBox, new QLabel, new QLineEdit, new QLabel, new QLineEdit, new QCheckBox,
                          new QGridLayout};
  c.Subfolders->setObjectName(subfoldersName);
  c.Mask->setObjectName("edtMask");
  // The buddy makes the label's shortcut work: the "&M" in "&Mask:" moves the focus to the edit
  // field.
  c.MaskLabel->setBuddy(c.Mask);
  c.RegEx->setObjectName(regExName);
  c.RegExLabel->setBuddy(c.RegEx);
  c.NotMatching->setObjectName("chkNotMatching");
  // The grid has three columns. The subfolder box spans all of them and the mask field the last
  // two, while the expression field leaves the third to "Not matching".
  c.Layout->addWidget(c.Subfolders, 0, 0, 1, 3);
  c.Layout->addWidget(c.MaskLabel, 1, 0);
  c.Layout->addWidget(c.Mask, 1, 1, 1, 2);
  c.Layout->addWidget(c.RegExLabel, 2, 0);
  c.Layout->addWidget(c.RegEx, 2, 1);
  c.Layout->addWidget(c.NotMatching, 2, 2);
  return c;
}

TAddDir::TAddDir(QWidget* parent) : QDialog(parent) {
  setObjectName("AddDir");
  TAppGuiHelper::SetHelpKeyword(*this, "addfolder");
  TAppGuiHelper::InstallHelpKey(*this);
  auto* layout = new QVBoxLayout(this);
  treeFolders = new TFolderTree;
  treeFolders->setObjectName("treeFolders");
  layout->addWidget(treeFolders, 1);

  const TFolderFilterControls filters = BuildFolderFilters("chkIncludeSubFolders", "edtRegExMatch");
  chkIncludeSubFolders = filters.Subfolders;
  lblMask = filters.MaskLabel;
  edtMask = filters.Mask;
  lblRegExMatch = filters.RegExLabel;
  edtRegExMatch = filters.RegEx;
  chkNotMatching = filters.NotMatching;
  layout->addLayout(filters.Layout);

  auto* buttons = new QHBoxLayout;
  btnNewFolder = new QPushButton;
  btnNewFolder->setObjectName("btnNewFolder");
  btnNewFolder->hide();
  btnOK = new QPushButton;
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton;
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnNewFolder);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnNewFolder, &QPushButton::clicked, this, Guarded([this] { btnNewFolderClick(); }));
  connect(edtRegExMatch, &QLineEdit::textChanged, this, [this] { UpdateNotMatching(); });
  connect(treeFolders, &TFolderTree::selectionChanged2, this, [this] { UpdateOk(); });

  const TConfig& config = Config();
  chkIncludeSubFolders->setChecked(config.AddDirSubfolders);
  edtMask->setText(QString::fromStdString(config.AddDirMask));
  edtRegExMatch->setText(QString::fromStdString(config.AddDirRegex));
  chkNotMatching->setChecked(config.AddDirNotMatching);
  // Setting an empty text on an empty field emits no textChanged, so the state of the box must be
  // set once by hand.
  UpdateNotMatching();
  if (IsDirectory(config.AddDirPath)) treeFolders->OpenAt(config.AddDirPath);
  // Needed even when no folder was opened: without a selection OK has to start disabled.
  UpdateOk();
  // The default size comes first, so that a stored placement can replace it.
  resize(460, 520);
  TAppGuiHelper::RestoreFormPlacement(*this);
  OnLanguageChanged(this, [this] { retranslate(); });
  retranslate();
}

// Made for each use, so going away is its close: every way out stores the choices.
TAddDir::~TAddDir() {
  // An exception leaving a destructor would end the program, so it is shown instead. The child
  // widgets can still be read here, since QWidget's destructor deletes them after this body.
  try {
    TAppGuiHelper::SaveFormPlacement(*this);
    TConfig& config = Config();
    // In a folder selector the hidden filters still hold what the constructor loaded, so writing
    // them back leaves the stored filters as they were.
    config.AddDirSubfolders = chkIncludeSubFolders->isChecked();
    // Without a selection the folder remembered earlier is kept.
    if (std::string path = treeFolders->SelectedPath(); !path.empty()) config.AddDirPath = std::move(path);
    config.AddDirMask = edtMask->text().toStdString();
    config.AddDirRegex = edtRegExMatch->text().toStdString();
    config.AddDirNotMatching = chkNotMatching->isChecked();
    config.Save();
  } catch (...) {
    ShowCurrentException();
  }
}

std::unique_ptr<TAddDir> TAddDir::CreateFolderSelector(QWidget* parent) {
  auto dialog = std::make_unique<TAddDir>(parent);
  // Must be set before the retranslate call below, which chooses the window title by it. The
  // constructor's own pass ran while it was still false.
  dialog->selector_ = true;
  dialog->SetShowSubfolders(false);
  dialog->SetShowMask(false);
  dialog->SetShowRegExMatch(false);
  dialog->btnNewFolder->show();
  dialog->retranslate();
  return dialog;
}

std::string TAddDir::SelectFolder(QWidget* parent, const std::string& start) { return RunSelector(parent, start, true); }

std::string TAddDir::SelectBaseFolder(QWidget* parent, const std::string& start) {
  return RunSelector(parent, start, false);
}

std::string TAddDir::SelectOutputFolder(QWidget* parent, const std::string& start) {
  return RunSelector(parent, start, true);
}

void TAddDir::retranslate() {
  setWindowTitle(Tr(selector_ ? rsSelectFolder : rsCaption));
  chkIncludeSubFolders->setText(Tr(rsIncludeSubfolders));
  lblMask->setText(Tr(rsMask));
  lblRegExMatch->setText(Tr(rsRegEx));
  chkNotMatching->setText(Tr(rsNotMatching));
  btnNewFolder->setText(Tr(rsNewFolder));
  btnOK->setText(Tr(rsOk));
  btnCancel->setText(Tr(rsCancel));
}

// isHidden, not isVisible: the dialog may not be showing yet.
void TAddDir::SetShowMask(bool show) {
  // Returns when the state is already the wanted one: a hidden label with show false gives true !=
  // false. A hidden label with show true gives true != true, so the code goes on and shows the
  // controls.
  if (lblMask->isHidden() != show) return;
  lblMask->setVisible(show);
  edtMask->setVisible(show);
}

void TAddDir::SetShowRegExMatch(bool show) {
  if (lblRegExMatch->isHidden() != show) return;
  lblRegExMatch->setVisible(show);
  edtRegExMatch->setVisible(show);
  chkNotMatching->setVisible(show);
}

void TAddDir::SetShowSubfolders(bool show) { chkIncludeSubFolders->setVisible(show); }

void TAddDir::SetShowFiles(bool show) { treeFolders->SetShowFiles(show); }

// An empty expression disables the box but does not untick it, so its tick is still stored and
// returns with the next expression.
void TAddDir::UpdateNotMatching() { chkNotMatching->setEnabled(!edtRegExMatch->text().isEmpty()); }

void TAddDir::UpdateOk() {
  // A node the view made current on its own, unselected, is no choice.
  const std::string selected = treeFolders->SelectedPath();
  // A single selected node must be an existing folder, so one selected file keeps OK disabled. Two
  // or more nodes enable it without a look at each, because GetSelectedFolders later drops those
  // that are not folders.
  const bool ok = treeFolders->SelectedPaths().size() >= 2 || (!selected.empty() && IsDirectory(selected));
  btnOK->setEnabled(ok);
  btnNewFolder->setEnabled(ok);
}

// Paths already in the list on entry count as duplicates too, so repeated calls can collect into
// one list. The comparison is by exact text, and new folders keep the order of the selection.
void TAddDir::GetSelectedFolders(std::vector<std::string>& folders) const {
  for (std::string& path : treeFolders->SelectedPaths())
    if (IsDirectory(path) && std::find(folders.begin(), folders.end(), path) == folders.end())
      folders.push_back(std::move(path));
}

void TAddDir::btnNewFolderClick() {
  std::string base = treeFolders->SelectedPath();
  // The root "/" already ends with a slash and must not get a second one.
  if (!base.ends_with('/')) base += '/';
  const std::optional<QString> name = GuiServices().InputBox(
      this, Tr(rsNewFolderTitle), Tr(rsFolderLocation) + ": " + QString::fromStdString(base), {});
  if (!name || name->isEmpty()) return;
  const std::string folder = base + name->toStdString();
  std::error_code ec;
  // Creates missing levels in between as well: "b/c" under "/a" makes "/a/b" and "/a/b/c". The
  // error_code form reports failure without throwing, and a folder that already exists is no
  // error, so it is simply opened below.
  std::filesystem::create_directories(folder, ec);
  if (ec || !IsDirectory(folder)) {
    GuiServices().ShowError(this, Tr(rsCouldNotCreate));
    return;
  }
  treeFolders->OpenAt(folder);
}

}  // namespace qorv
