/*
 * Edits a list of new names as plain text, one name per line, and keeps it in step with a
 * TBatchMethodList. Loading a file, populating from the shown items and showing a method all end
 * in SetLines, which replaces the whole editor text; the editor's change signal then reports it.
 * Inside the editor line breaks separate names, while in a saved file they end them, so each side
 * has its own conversion. Mixing the two would gain or lose an empty name at the end.
 */
#include "gui/frames/MethodFrameListU.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "items/BatchList.h"
#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/widgets/CodeEditor.h"
#include "platform/AtomicFile.h"

namespace qorv {

namespace {

const TResourceString rsLoad("tmethodframelist.btnload.caption", "Load list");
const TResourceString rsSave("tmethodframelist.btnsave.caption", "Save list");
const TResourceString rsPopulate("tmethodframelist.btnpopulate.caption", "Populate list");
const TResourceString rsTextList("tmethodframelist.textlist", "Text list");
const TResourceString rsAll("tmethodframelist.all", "All");
const TResourceString rsOverwrite("tmethodframelist.overwrite",
                                  "Overwrite file?\n\nYou are about to overwrite the file \"%1\". Do you want to "
                                  "continue?");
const TResourceString rsPopulateQuestion("tmethodframelist.populatequestion",
                                         "Populate the text box with the original names of the items in the list?");

// A list file: every line ends with LF, so that a last empty line (an item without extension) survives the way back.
std::string LinesText(const std::vector<std::string>& lines) {
  // The names "a" and "" become "a\n\n": two breaks for two names. An empty list gives an empty
  // file.
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

// The editor numbers every line it shows, the one after a final break too: its lines are exactly the names, so
// LF goes only between them, and a break at the end is a last empty name.
std::string EditorText(const std::vector<std::string>& lines) {
  // The names "a" and "" become "a\n", which the editor shows as two lines. The first name gets no
  // break before it, or the list would start with an empty line.
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text.append(i == 0 ? "" : "\n").append(lines[i]);
  return text;
}

std::vector<std::string> EditorLines(std::string_view text) {
  // The reverse of EditorText, counting on TextToLines to give no entry for what follows a final
  // break. The text "a\n" gives "a" from there and "" from the line below, so two names come back.
  // An empty text gets no extra entry.
  std::vector<std::string> lines = TextToLines(text);
  if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) lines.emplace_back();
  return lines;
}

// Qt separates the filter entries by ";;" and takes the patterns from the brackets. The string is
// built on each call, so it follows the current language.
QString ListFilter() { return Tr(rsTextList) + " (*.txt);;" + Tr(rsAll) + " (*)"; }

// The item's original name as the list shows it for ApplyTo; a folder always gives its whole name.
std::string OriginalName(const TRenInfo& item, TApplyTo applyTo) {
  // Name and extension are joined with nothing between them, so any dot has to be part of one of
  // them. Each ApplyTo value other than Name and Extension gives the whole file name.
  if (!item.isFile()) return std::string(item.Name());
  switch (applyTo) {
    case TApplyTo::Name: return std::string(item.Name());
    case TApplyTo::Extension: return std::string(item.Extension());
    default: return std::string(item.Name()) + std::string(item.Extension());
  }
}

}  // namespace

TMethodFrameList::TMethodFrameList(QWidget* parent) : TMethodFrameOf(parent) {
  auto* layout = new QVBoxLayout(this);
  pnlEditor = new QWidget(this);
  pnlEditor->setObjectName("pnlEditor");
  auto* editor = new QVBoxLayout(pnlEditor);
  editor->setContentsMargins(0, 0, 0, 0);
  NewNames = new TCodeEditor(TCodeEditor::Plain, pnlEditor);
  NewNames->setObjectName("NewNames");
  NewNames->setMinimumHeight(160);
  SetupScriptEditor(*NewNames);
  editor->addWidget(NewNames);
  layout->addWidget(pnlEditor);

  pnlButtons = new QWidget(this);
  pnlButtons->setObjectName("pnlButtons");
  auto* buttons = new QHBoxLayout(pnlButtons);
  buttons->setContentsMargins(0, 0, 0, 0);
  // The pairs hold the addresses of the member pointers, so the loop sets the members themselves.
  // Their order here is also the order of the buttons from left to right.
  for (auto [button, name] : {std::pair{&btnLoad, "btnLoad"}, std::pair{&btnSave, "btnSave"},
                              std::pair{&btnPopulate, "btnPopulate"}}) {
    *button = new QPushButton(pnlButtons);
    (*button)->setObjectName(name);
    buttons->addWidget(*button);
  }
  buttons->addStretch();
  layout->addWidget(pnlButtons);

  pnlApplyTo = MakeApplyToPanel(cbApplyTo, false);
  layout->addWidget(pnlApplyTo);
  retranslate();

  // Names pass through EditorText on the way in and EditorLines on the way out, so an empty last
  // name is kept: "a" and "" show as "a\n" and are read back as two names.
  Binder.Bind(
      NewNames, [this](TBatchMethodList& m) { SetLines(m.NewNames); },
      [this](TBatchMethodList& m) { m.NewNames = EditorLines(NewNames->text().toStdString()); });
  Binder.Bind(cbApplyTo, &TBatchMethodList::ApplyTo);
  FinishBindings();
  connect(NewNames, &TCodeEditor::textChanged, this, Guarded([this] { ControlChanged(); }));
  connect(btnLoad, &QPushButton::clicked, this, Guarded([this] { btnLoadClick(); }));
  connect(btnSave, &QPushButton::clicked, this, Guarded([this] { btnSaveClick(); }));
  connect(btnPopulate, &QPushButton::clicked, this, Guarded([this] { btnPopulateClick(); }));
}

void TMethodFrameList::retranslate() {
  TMethodFrameOf::retranslate();
  btnLoad->setText(Tr(rsLoad));
  btnSave->setText(Tr(rsSave));
  btnPopulate->setText(Tr(rsPopulate));
}

void TMethodFrameList::ApplyColorMode() { ApplyEditorColors(*NewNames); }

void TMethodFrameList::FillLists() { TAppGuiHelper::FillApplyToItems(*cbApplyTo); }

// The editor's change signal runs the change handler.
void TMethodFrameList::SetLines(const std::vector<std::string>& lines) {
  // The text is replaced as a whole, so names typed before are gone from it; callers that need the
  // user's consent have to ask first.
  NewNames->setText(QString::fromStdString(EditorText(lines)));
}

// Takes only the first chosen file. A cancelled dialog or a file that cannot be opened leaves the
// editor as it was, because its text is set last. The lines come from TextToLines, not
// EditorLines, since the last break in a file ends a name and does not start another.
void TMethodFrameList::btnLoadClick() {
  const QStringList files = GuiServices().ChooseOpenFiles(this, Tr(rsLoad), QString(), ListFilter());
  if (files.isEmpty()) return;
  QFile file(files.first());
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot read " + files.first().toStdString());
  const QByteArray bytes = file.readAll();
  // This view points into bytes, which has to stay alive and unchanged until the lines have been
  // split off.
  std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  // A byte order mark left in place would become part of the first name.
  text.remove_prefix(Utf8BomLength(text));
  // Lists from other systems end lines with CR LF and may name folders with "\".
  std::vector<std::string> lines = TextToLines(text);
  // Keeps what follows the last separator of either kind: "pics\old/new.jpg" becomes "new.jpg". A
  // line ending in a separator becomes empty but is not removed, so later names keep their line
  // numbers.
  for (std::string& line : lines)
    if (const std::size_t delim = line.find_last_of("/\\"); delim != std::string::npos) line.erase(0, delim + 1);
  SetLines(lines);
}

void TMethodFrameList::btnSaveClick() {
  const QString path = GuiServices().ChooseSaveFile(this, Tr(rsSave), QString(), ListFilter(), "txt", false);
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path) && !GuiServices().AskYesNo(this, Tr(rsOverwrite).arg(path))) return;
  // The text is split and joined again instead of being written as it stands, which gives the last
  // name its own LF: "a\nb" is saved as "a\nb\n".
  WriteFileAtomic(path.toStdString(), LinesText(EditorLines(NewNames->text().toStdString())));
}

void TMethodFrameList::btnPopulateClick() {
  // An editor holding only white space is replaced without a question.
  if (!NewNames->text().trimmed().isEmpty() && !GuiServices().AskYesNo(this, Tr(rsPopulateQuestion))) return;
  std::vector<std::string> lines;
  // The combo box index is used as a TApplyTo value, so FillApplyToItems has to list its items in
  // the order of that enumeration. Names are added in list order, one per item. Without a
  // ShownItems function, or when it gives null, no lines are collected and the editor is emptied.
  if (const TBatchList* items = ShownItems ? ShownItems() : nullptr)
    for (const TRenInfo* item : items->Items())
      lines.push_back(OriginalName(*item, static_cast<TApplyTo>(cbApplyTo->currentIndex())));
  SetLines(lines);
}

}  // namespace qorv
