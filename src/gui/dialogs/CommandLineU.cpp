/*
 * Turns the state of a form into a shell command line and keeps it current while the user edits.
 * The change signals of the input controls lead to BuildCommandText, which enables the fitting
 * controls, takes a snapshot with State, passes it to BuildCommand and stores the result in
 * command_. BuildCommand needs no widget: it picks the options that apply and quotes their values.
 * Copying and saving use command_ rather than the text in the box. built_ holds this chain back
 * until the constructor has made the controls.
 */
#include "gui/dialogs/CommandLineU.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QClipboard>
#include <QTextBlock>
#include <QTextDocument>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "engine/ConsoleOptions.h"
#include "items/Column.h"
#include "base/Errors.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Utf8.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/AddDir.h"
#include "metadata/MetaData.h"
#include "platform/AtomicFile.h"
#include "platform/SystemError.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tfrmcommandline.caption", "Command line configuration");
const TResourceString rsMethodListFile("tfrmcommandline.lblmethodlistfile.caption", "Method list file:");
const TResourceString rsItemTypes("tfrmcommandline.lblitemtypes.caption", "Item types:");
const TResourceString rsItemsFromPath("tfrmcommandline.rbitemsfrompath.caption", "Items from path");
const TResourceString rsListOfItems("tfrmcommandline.rblistofitems.caption", "List of items");
const TResourceString rsFileContainingItemsRb("tfrmcommandline.rbfilecontainingitems.caption",
                                              "File containing items");
const TResourceString rsPath("tfrmcommandline.lblpath.caption", "Path:");
const TResourceString rsAlsoAddSubs("tfrmcommandline.chkalsoaddsubs.caption", "Also add items from subfolders");
const TResourceString rsItemMask("tfrmcommandline.lblitemkask.caption", "Item mask:");
const TResourceString rsRegexItemMask("tfrmcommandline.lblregexitemmask.caption", "Regex item mask:");
const TResourceString rsItems("tfrmcommandline.lblitems.caption", "Item paths (one per line):");
const TResourceString rsFileContainingItems("tfrmcommandline.lblfilecontainingitems.caption",
                                            "File containing items:");
const TResourceString rsItemOrder("tfrmcommandline.lblitemorder.caption", "Item order:");
const TResourceString rsReverse("tfrmcommandline.chkitemorderreverse.caption", "Reverse");
const TResourceString rsOutputToLog("tfrmcommandline.lbloutputtolog.caption", "Output to log file:");
const TResourceString rsBatchMode("tfrmcommandline.lblbatchmode.caption", "Batch mode:");
const TResourceString rsDestinationFolder("tfrmcommandline.lbldestinationfolder.caption", "Destination folder:");
const TResourceString rsCommand("tfrmcommandline.lblcommand.caption", "Command:");
const TResourceString rsCopyCommand("tfrmcommandline.btncopycommand.caption", "Copy command");
const TResourceString rsSaveToShFile("tfrmcommandline.btnsavetobatfile.caption", "Save to .sh file...");
const TResourceString rsClose("tfrmcommandline.btnclose.caption", "Close");
const TResourceString rsOpenMethodList("tfrmcommandline.dlgopenbatchmethodlist.title", "Open method list");
const TResourceString rsOpenFile("tfrmcommandline.dlgopenfile.title", "Open file");
const TResourceString rsSaveLog("tfrmcommandline.dlglogsavefile.title", "Save file");
const TResourceString rsSaveScript("tfrmcommandline.dlgbatsave.title", "Save batch file");

constexpr char kShFilter[] = "Shell script (*.sh)|*.sh|All files (*.*)|*.*";

// Tests single bytes against a fixed ASCII set, independent of the locale. The bytes of a
// non-ASCII UTF-8 letter fall outside it, and so do "*", "~" and "$", so a mask such as *.txt ends
// up quoted and reaches the program unexpanded.
bool IsShellSafe(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("_%+,./:=@-").find(c) != std::string_view::npos;
}

// Each line break (CR LF, LF or CR) as one ";".
std::string JoinLines(std::string_view text) {
  // "a\r\nb\rc" becomes "a;b;c". Blank lines are not dropped: "a\n\nb" becomes "a;;b".
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // Steps over the LF of a CR LF pair, which would otherwise add a second ";".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      result += ';';
    } else if (text[i] == '\n') {
      result += ';';
    } else {
      result += text[i];
    }
  }
  return result;
}

// The option word of a metadata key: lower case without blanks.
std::string OrderText(std::string_view text) {
  // "Date Taken" becomes "datetaken". Testing byte by byte does not damage longer UTF-8 sequences,
  // since none of their bytes equals a space.
  std::string result;
  for (char c : Utf8Lower(text))
    if (c != ' ') result += c;
  return result;
}

QString ToQ(const std::string& s) { return QString::fromStdString(s); }
std::string FromQ(const QString& s) { return s.toStdString(); }

}  // namespace

// An empty text gives '' so that it still counts as a word. Between single quotes the shell takes
// everything literally, line breaks included, which leaves the quote itself as the one character
// needing treatment.
std::string ShellQuote(std::string_view x) {
  if (!x.empty() && std::all_of(x.begin(), x.end(), IsShellSafe)) return std::string(x);
  std::string quoted = "'";
  for (char c : x) {
    if (c == '\'') {
      // Closes the quoted part, adds an escaped quote and opens a new part: it's becomes
      // 'it'\''s', which the shell joins into one word.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Works from the state alone, so it can be called without a dialog. Fields that do not apply to
// the chosen source or mode may hold text; they are ignored here rather than cleared by the
// caller.
std::string BuildCommand(const TCommandLineState& state, const std::string& programFolder) {
  // Options in the order they are set; an empty value leaves the option out, a flag has no value.
  std::vector<std::pair<std::string, std::string>> params;
  using enum TConsoleOption;
  // The emptiness test must come before the quoting, because ShellQuote turns an empty text into
  // the two characters ''. As a result a stored value is never empty here, and an empty one in
  // params can only mean a flag.
  auto set = [&params](TConsoleOption option, const std::string& value) {
    if (!value.empty()) params.emplace_back(ConsoleOption(option).ShortName, ShellQuote(value));
  };
  auto flag = [&params](TConsoleOption option, bool on) {
    if (on) params.emplace_back(ConsoleOption(option).ShortName, std::string());
  };
  set(Execute, state.MethodListFile);
  set(Type, state.Folders ? "folders" : "files");
  // Only the chosen source adds options. A path typed earlier stays in the state when the list is
  // chosen, but does not reach the command.
  switch (state.Source) {
    case TItemSource::Path:
      set(Path, state.Path);
      flag(Subs, state.AlsoAddSubs);
      set(Mask, state.ItemMask);
      set(Regex, state.RegexItemMask);
      break;
    case TItemSource::List:
      set(Files, JoinLines(state.Items));
      break;
    case TItemSource::File:
      set(Items, state.FileContainingItems);
      break;
  }
  // Without a key there is nothing to reverse, so a ticked reverse box adds no flag.
  if (!state.OrderKey.empty()) {
    set(Order, state.OrderKey);
    flag(OrderDesc, state.OrderReverse);
  }
  set(Mode, AsciiLower(BatchModeToStr(state.Mode)));
  // A destination left over from another mode is dropped when renaming.
  if (state.Mode != TBatchMode::Rename) set(Destination, state.DestinationFolder);
  set(Log, state.LogFile);

  // Folder and program name are quoted together as one word: "/opt/my apps/" gives '/opt/my
  // apps/qorvc'. No separator is added, so the folder has to bring its own.
  std::string command = ShellQuote(programFolder + "qorvc");
  for (const auto& [name, value] : params) {
    command += ' ' + name;
    if (!value.empty()) command += ' ' + value;
  }
  return command;
}

// Works in a fixed order: make the controls, lay them out, connect the buttons, then set built_
// and register the translation. Creation order is also Tab order, so a new control should be
// created at its place in the form.
TfrmCommandLine::TfrmCommandLine(QWidget* parent) : QDialog(parent) {
  setObjectName("frmCommandLine");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  // This and the helpers below connect the change signal at creation, so a control made through
  // them updates the command without further wiring. Signals sent during construction arrive while
  // built_ is still false and have no effect.
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    connect(e, &QLineEdit::textChanged, this, Guarded([this] { BuildCommandText(); }));
    return e;
  };
  auto button = [this](const char* name, const QString& text = {}) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text field
    // would then click one of them.
    b->setAutoDefault(false);
    if (text == "...") b->setFixedWidth(32);
    return b;
  };
  auto check = [this](const char* name) {
    auto* c = new QCheckBox(this);
    c->setObjectName(name);
    connect(c, &QCheckBox::toggled, this, Guarded([this] { BuildCommandText(); }));
    return c;
  };
  auto radio = [this](const char* name) {
    auto* r = new QRadioButton(this);
    r->setObjectName(name);
    connect(r, &QRadioButton::toggled, this, Guarded([this] { BuildCommandText(); }));
    return r;
  };
  // A combo box reports a change as soon as its first entry is added, because the index goes from
  // -1 to 0. That is why retranslate blocks signals while refilling.
  auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    connect(c, &QComboBox::currentIndexChanged, this, Guarded([this] { BuildCommandText(); }));
    return c;
  };

  lblMethodListFile = label("lblMethodListFile");
  edtMethodListFile = edit("edtMethodListFile");
  btnMethodListFile = button("btnMethodListFile", "...");
  lblItemTypes = label("lblItemTypes");
  cbItemTypes = combo("cbItemTypes");
  // Each choice is made just before its fields: Tab follows the form down.
  rbItemsFromPath = radio("rbItemsFromPath");
  lblPath = label("lblPath");
  edtPath = edit("edtPath");
  btnPath = button("btnPath", "...");
  chkAlsoAddSubs = check("chkAlsoAddSubs");
  lblItemKask = label("lblItemKask");
  edtItemKask = edit("edtItemKask");
  lblRegexItemMask = label("lblRegexItemMask");
  edtRegexItemMask = edit("edtRegexItemMask");
  rbListOfItems = radio("rbListOfItems");
  lblItems = label("lblItems");
  // Made by hand because the edit helper creates single-line fields, so it needs its own
  // connection to BuildCommandText.
  edtItems = new QPlainTextEdit(this);
  edtItems->setObjectName("edtItems");
  edtItems->setFixedHeight(70);
  connect(edtItems, &QPlainTextEdit::textChanged, this, Guarded([this] { BuildCommandText(); }));
  rbFileContainingItems = radio("rbFileContainingItems");
  lblFileContainingItems = label("lblFileContainingItems");
  edtFileContainingItems = edit("edtFileContainingItems");
  btnFileContainingItems = button("btnFileContainingItems", "...");
  lblItemOrder = label("lblItemOrder");
  cbItemOrder = combo("cbItemOrder");
  chkItemOrderReverse = check("chkItemOrderReverse");
  lblOutputToLog = label("lblOutputToLog");
  edtOutputToLog = edit("edtOutputToLog");
  btnOutputToLog = button("btnOutputToLog", "...");
  lblBatchMode = label("lblBatchMode");
  cbBatchMode = combo("cbBatchMode");
  lblDestinationFolder = label("lblDestinationFolder");
  edtDestinationFolder = edit("edtDestinationFolder");
  btnDestinationFolder = button("btnDestinationFolder", "...");
  lblCommand = label("lblCommand");
  edtCommand = new QPlainTextEdit(this);
  edtCommand->setObjectName("edtCommand");
  edtCommand->setReadOnly(true);
  edtCommand->setFixedHeight(70);
  edtCommand->setBackgroundRole(QPalette::Button);
  // The text area is painted by the viewport, a widget of its own, so the role has to be set on it
  // as well as on the frame.
  edtCommand->viewport()->setBackgroundRole(QPalette::Button);
  btnCopyCommand = button("btnCopyCommand");
  btnSaveToBatFile = button("btnSaveToBatFile");
  btnClose = button("btnClose");

  auto* grid = new QGridLayout(this);
  int row = 0;
  // Places one form row and moves on to the next. The label goes into column 0, shifted by indent
  // to sit under its radio button. The field takes column 1 and also column 2 when there is no
  // extra widget: the path field shares its row with a button, while the item mask spans both
  // columns.
  auto line = [&](QLabel* l, QWidget* field, QWidget* extra = nullptr, int indent = 0) {
    auto* box = new QHBoxLayout;
    box->addSpacing(indent);
    box->addWidget(l);
    grid->addLayout(box, row, 0);
    grid->addWidget(field, row, 1, 1, extra ? 1 : 2);
    if (extra) grid->addWidget(extra, row, 2);
    ++row;
  };
  line(lblMethodListFile, edtMethodListFile, btnMethodListFile);
  line(lblItemTypes, cbItemTypes);
  grid->addWidget(rbItemsFromPath, row++, 0, 1, 3);
  line(lblPath, edtPath, btnPath, 20);
  grid->addWidget(chkAlsoAddSubs, row++, 1, 1, 2);
  line(lblItemKask, edtItemKask, nullptr, 20);
  line(lblRegexItemMask, edtRegexItemMask, nullptr, 20);
  grid->addWidget(rbListOfItems, row++, 0, 1, 3);
  line(lblItems, edtItems, nullptr, 20);
  grid->addWidget(rbFileContainingItems, row++, 0, 1, 3);
  line(lblFileContainingItems, edtFileContainingItems, btnFileContainingItems, 20);
  auto* order = new QHBoxLayout;
  order->addWidget(cbItemOrder, 1);
  order->addWidget(chkItemOrderReverse);
  // The order row holds a layout instead of a single widget, so it bypasses the helper. Only the
  // second call advances row, which keeps label and field on the same line.
  grid->addWidget(lblItemOrder, row, 0);
  grid->addLayout(order, row++, 1, 1, 2);
  line(lblOutputToLog, edtOutputToLog, btnOutputToLog);
  line(lblBatchMode, cbBatchMode);
  line(lblDestinationFolder, edtDestinationFolder, btnDestinationFolder);
  line(lblCommand, edtCommand);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnCopyCommand);
  buttons->addWidget(btnSaveToBatFile);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  grid->addLayout(buttons, row, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  edtMethodListFile->setMinimumWidth(420);

  // An empty result means the chooser was cancelled, and the field keeps its text. Otherwise
  // setText triggers textChanged, which rebuilds the command without a call here.
  auto chooseFile = [this](QLineEdit* target, const TResourceString& title, const char* filter) {
    const QStringList files = GuiServices().ChooseOpenFiles(this, Tr(title), target->text(), filter);
    if (!files.isEmpty()) target->setText(files.first());
  };
  auto chooseFolder = [this](QLineEdit* target) {
    const std::string folder = TAddDir::SelectFolder(this, target->text().toStdString());
    if (!folder.empty()) target->setText(QString::fromStdString(folder));
  };
  // chooseFile is captured by value because the click handler outlives this constructor; a
  // reference to the local lambda would dangle. The same holds for chooseFolder below.
  connect(btnMethodListFile, &QPushButton::clicked, this, Guarded([this, chooseFile] {
            chooseFile(edtMethodListFile, rsOpenMethodList, "Qorvane files (*.qorv)|*.qorv|All files (*.*)|*.*");
          }));
  connect(btnFileContainingItems, &QPushButton::clicked, this, Guarded([this, chooseFile] {
            chooseFile(edtFileContainingItems, rsOpenFile, "All files (*.*)|*.*");
          }));
  connect(btnPath, &QPushButton::clicked, this, Guarded([this, chooseFolder] { chooseFolder(edtPath); }));
  connect(btnDestinationFolder, &QPushButton::clicked, this,
          Guarded([this, chooseFolder] { chooseFolder(edtDestinationFolder); }));
  connect(btnOutputToLog, &QPushButton::clicked, this, Guarded([this] {
            const QString file = GuiServices().ChooseSaveFile(this, Tr(rsSaveLog), edtOutputToLog->text(),
                                                              "Log files (*.log)|*.log|All files (*.*)|*.*", "log");
            if (!file.isEmpty()) edtOutputToLog->setText(file);
          }));
  connect(btnCopyCommand, &QPushButton::clicked, this, Guarded([this] { CopyCommand(); }));
  connect(btnSaveToBatFile, &QPushButton::clicked, this, Guarded([this] { SaveToShFile(); }));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  // One source is chosen from the start. The toggled signal this sends is still held back by
  // built_.
  rbItemsFromPath->setChecked(true);
  // Has to come after the last control is made and before retranslate is registered, since
  // retranslate ends by building the command and would get nothing from BuildCommandText
  // otherwise.
  built_ = true;
  OnLanguageChanged(this, [this] { retranslate(); });
}

void TfrmCommandLine::retranslate() {
  // Refilling the lists must not build the command from half-filled controls.
  const QSignalBlocker blockTypes(cbItemTypes), blockOrder(cbItemOrder), blockMode(cbBatchMode);
  setWindowTitle(Tr(rsCaption));
  const std::pair<QLabel*, const TResourceString*> labels[] = {
      {lblMethodListFile, &rsMethodListFile}, {lblItemTypes, &rsItemTypes},
      {lblPath, &rsPath},                     {lblItemKask, &rsItemMask},
      {lblRegexItemMask, &rsRegexItemMask},   {lblItems, &rsItems},
      {lblFileContainingItems, &rsFileContainingItems}, {lblItemOrder, &rsItemOrder},
      {lblOutputToLog, &rsOutputToLog},       {lblBatchMode, &rsBatchMode},
      {lblDestinationFolder, &rsDestinationFolder}, {lblCommand, &rsCommand}};
  for (const auto& [l, text] : labels) l->setText(Tr(*text));
  rbItemsFromPath->setText(Tr(rsItemsFromPath));
  rbListOfItems->setText(Tr(rsListOfItems));
  rbFileContainingItems->setText(Tr(rsFileContainingItemsRb));
  chkAlsoAddSubs->setText(Tr(rsAlsoAddSubs));
  chkItemOrderReverse->setText(Tr(rsReverse));
  btnCopyCommand->setText(Tr(rsCopyCommand));
  btnSaveToBatFile->setText(Tr(rsSaveToShFile));
  btnClose->setText(Tr(rsClose));

  // clear() resets the index, so the choice is remembered first. On the first run the index is -1
  // and becomes 0, files. State takes index 1 to mean folders, so the two entries must keep this
  // order.
  const int itemType = std::max(0, cbItemTypes->currentIndex());
  cbItemTypes->clear();
  cbItemTypes->addItem(Tr(rsTxtFiles));
  cbItemTypes->addItem(Tr(rsTxtFolders));
  cbItemTypes->setCurrentIndex(itemType);
  TAppGuiHelper::FillBatchModeItems(*cbBatchMode);
  FillItemOrder();
  // The blocked combo boxes announced nothing, so the command is rebuilt explicitly, once, after
  // the lists are complete.
  BuildCommandText();
}

void TfrmCommandLine::FillItemOrder() {
  // The choice is remembered by key, since captions change with the language and positions may
  // shift. With nothing selected the variant is invalid; a key that is no longer listed makes
  // findData return -1, which also means no order.
  const QVariant selected = cbItemOrder->currentData();
  cbItemOrder->clear();
  for (const auto& column : TColumnList::CreateDefault(false)) {
    // The user sees the caption, while the key stored as item data is what goes into the command.
    if (column->Sortable()) cbItemOrder->addItem(ToQ(column->Caption()), ToQ(ColumnKey(*column)));
  }
  // Metadata keys serve as both caption and data, so they read the same in each language.
  for (const std::string& name : TMetaDataDictionary::GetAllKeyNames()) {
    const QString key = ToQ(OrderText(name));
    cbItemOrder->addItem(key, key);
  }
  // No order until the user picks one (the list would otherwise pick its first entry itself).
  cbItemOrder->setCurrentIndex(selected.isValid() ? cbItemOrder->findData(selected) : -1);
}

// Reads disabled controls too and leaves the choice between them to BuildCommand. What the user
// typed for one source is thus still there after switching to another and back.
TCommandLineState TfrmCommandLine::State() const {
  TCommandLineState state;
  state.MethodListFile = FromQ(edtMethodListFile->text());
  state.Folders = cbItemTypes->currentIndex() == 1;
  state.Source = rbListOfItems->isChecked()         ? TItemSource::List
                 : rbFileContainingItems->isChecked() ? TItemSource::File
                                                      : TItemSource::Path;
  state.Path = FromQ(edtPath->text());
  state.AlsoAddSubs = chkAlsoAddSubs->isChecked();
  state.ItemMask = FromQ(edtItemKask->text());
  state.RegexItemMask = FromQ(edtRegexItemMask->text());
  // Line by line from the document: its plain text would give a no-break space back as a space.
  for (QTextBlock line = edtItems->document()->begin(); line.isValid(); line = line.next()) {
    // The break goes before each line but the first, so "a" and "b" give "a\nb" without a trailing
    // break. An empty document still has one empty line, which leaves Items empty and the option
    // out of the command.
    if (line != edtItems->document()->begin()) state.Items += '\n';
    state.Items += FromQ(line.text());
  }
  state.FileContainingItems = FromQ(edtFileContainingItems->text());
  // With no entry selected the data is an invalid variant, whose text is empty: no order.
  state.OrderKey = FromQ(cbItemOrder->currentData().toString());
  state.OrderReverse = chkItemOrderReverse->isChecked();
  // Missing data reads as 0 and a negative value is raised to 0, so the cast starts from a number
  // that is not below zero.
  state.Mode = static_cast<TBatchMode>(std::max(0, cbBatchMode->currentData().toInt()));
  state.DestinationFolder = FromQ(edtDestinationFolder->text());
  state.LogFile = FromQ(edtOutputToLog->text());
  return state;
}

// Affects only what can be edited. BuildCommand makes the same distinctions for itself, so a new
// source or a field that depends on one has to be added in both places.
void TfrmCommandLine::UpdateEnabled() {
  const bool path = rbItemsFromPath->isChecked();
  // The list type is spelled out because the pointers belong to different widget classes and no
  // common type would be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{lblPath, edtPath, btnPath, chkAlsoAddSubs, lblItemKask,
                                                    edtItemKask, lblRegexItemMask, edtRegexItemMask})
    w->setEnabled(path);
  lblItems->setEnabled(rbListOfItems->isChecked());
  edtItems->setEnabled(rbListOfItems->isChecked());
  for (QWidget* w : std::initializer_list<QWidget*>{lblFileContainingItems, edtFileContainingItems,
                                                    btnFileContainingItems})
    w->setEnabled(rbFileContainingItems->isChecked());
  // Goes by the row, whereas BuildCommand compares the mode with Rename. The two agree as long as
  // Rename is the first entry. No selection, -1, disables the destination as well.
  const bool destination = cbBatchMode->currentIndex() > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{lblDestinationFolder, edtDestinationFolder, btnDestinationFolder})
    w->setEnabled(destination);
}

void TfrmCommandLine::BuildCommandText() {
  // The controls are made one by one; the first command is built once all exist.
  if (!built_) return;
  UpdateEnabled();
  command_ = BuildCommand(State(), GetAppFilePath(TAppFileKind::ProgramFolder));
  // The box's own textChanged signal is not connected, so filling it does not start another round.
  edtCommand->setPlainText(ToQ(command_));
}

// The box shows a carriage return or a no-break space as a line break or a space and gives them back so; the
// command itself keeps every byte.
void TfrmCommandLine::CopyCommand() {
  // The selection only shows the user what was copied; the clipboard text comes from command_.
  edtCommand->selectAll();
  QGuiApplication::clipboard()->setText(ToQ(command_));
}

void TfrmCommandLine::SaveToShFile() {
  const QString file = GuiServices().ChooseSaveFile(this, Tr(rsSaveScript), QString(), kShFilter, "sh");
  if (file.isEmpty()) return;
  const std::string path = FromQ(file);
  // The script is complete on disk before its mode is changed. If that later step fails, the file
  // stays there without the added permission and the exception reports it.
  WriteFileAtomic(path, "#!/bin/sh\n" + command_ + "\n");
  struct stat info {};
  // Masking with 07777 strips the file type bits from st_mode, and the owner's execute bit is
  // added to the existing permissions: 0100644 becomes 0744. chmod runs only if stat succeeded, so
  // errno belongs to whichever call failed.
  if (stat(path.c_str(), &info) != 0 || chmod(path.c_str(), (info.st_mode & 07777) | S_IXUSR) != 0)
    throw Exception(fmt::format("Cannot make \"{}\" executable: {}", path, SystemErrorText(errno)));
}

}  // namespace qorv
