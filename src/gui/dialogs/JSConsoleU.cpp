/*
 * Shows the log of the last script run in a read-only editor, narrowed by a filter mode and one
 * match value. Each refresh goes through cbFilterChange, which shows or hides the match fields for
 * the mode and puts the lines picked by ChosenLines into the editor. A change of mode refreshes at
 * once, while typing and number changes pass through the debounce timer first. The constructor
 * only restores the stored filter; the first text arrives with the show event. Closing writes the
 * filter back to the settings.
 */
#include "gui/dialogs/JSConsoleU.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "items/BatchList.h"
#include "settings/Config.h"
#include "base/Regex.h"
#include "items/RenInfo.h"
#include "base/Stuff_Text.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/CodeEditor.h"
#include "gui/widgets/DebounceTimer.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tfrmjsconsole.caption", "JS Console");
const TResourceString rsFilter("tfrmjsconsole.lblfilter.caption", "Filter:");
const TResourceString rsMatch("tfrmjsconsole.lblmatch.caption", "Match:");
const TResourceString rsEverything("lang.jsconsolefiltereverything", "Everything");
const TResourceString rsItemNumber("lang.jsconsolefilteritemnumber", "Item number");
const TResourceString rsFilenameMatch("lang.jsconsolefilterfilenamematch", "Filename match");
const TResourceString rsFilenameRegexMatch("lang.jsconsolefilterfilenameregexmatch", "Filename match (regex)");
const TResourceString rsMatches("lang.txtmatches", "%d match", "%d matches");

// Each edit of a match field restarts this wait, so typing three letters quickly searches the list
// once, after the last letter, and not three times.
constexpr int kChangeDelayMs = 500;

// Item log texts end their lines with CR LF; the view breaks every line with LF alone.
void AppendLogText(std::vector<std::string>& lines, std::string_view logText) {
  // Appends to what is already there, so the logs of several matching items follow one another in
  // list order.
  for (std::string& line : TextToLines(logText)) lines.push_back(std::move(line));
}

QString JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // The break goes in front of a line, not behind it, so the text has no trailing one: "a", "",
    // "b" becomes "a\n\nb".
    if (!text.empty()) text += '\n';
    text += line;
  }
  return QString::fromStdString(text);
}

}  // namespace

TfrmJSConsole::TfrmJSConsole(const TBatchList& items, const TScriptRunResult& script, QWidget* parent)
    : QDialog(parent), items_(items), script_(script) {
  setObjectName("frmJSConsole");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(true);
  captions_.Add(this, rsCaption);

  auto* panel = Named(new QWidget(this), "Panel1");
  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  lblFilter = Named(new QLabel(panel), "lblFilter");
  captions_.Add(lblFilter, rsFilter);
  cbFilter = Named(new QComboBox(panel), "cbFilter");
  // The combo's index is used directly as a TFilter value, both in the settings and in the
  // comparisons below, so the entries must stand in enum order starting at 0.
  captions_.AddItems(cbFilter, {{Everything, &rsEverything},
                                {ItemNumber, &rsItemNumber},
                                {FilenameMatch, &rsFilenameMatch},
                                {FilenameRegexMatch, &rsFilenameRegexMatch}});
  lblFilter->setBuddy(cbFilter);
  lblMatch = Named(new QLabel(panel), "lblMatch");
  captions_.Add(lblMatch, rsMatch);
  edtMatch = Named(new QLineEdit(panel), "edtMatch");
  edtMatch->setMinimumWidth(220);
  edtMatchNumber = Named(new QSpinBox(panel), "edtMatchNumber");
  // The user counts items from 1 and ChosenLines subtracts 1. The upper end is not tied to the
  // list's size, because a number past the last item simply selects nothing.
  edtMatchNumber->setRange(1, INT_MAX);
  edtMatchNumber->setMinimumWidth(100);
  lblDesc = Named(new QLabel(panel), "lblDesc");
  // A regular-expression error is a sentence: it wraps on a row of its own below the fields, which leave it too
  // little room beside them in a long language.
  lblDesc->setTextFormat(Qt::PlainText);
  lblDesc->setWordWrap(true);
  row->addWidget(lblFilter);
  row->addWidget(cbFilter);
  row->addSpacing(12);
  row->addWidget(lblMatch);
  row->addWidget(edtMatch);
  row->addWidget(edtMatchNumber);
  row->addStretch(1);
  rows->addWidget(lblDesc);

  Editor = Named(new TCodeEditor(TCodeEditor::Plain, this), "Editor");
  SetupScriptEditor(*Editor);
  Editor->setReadOnly(true);
  Editor->setTabWidth(2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(Editor, 1);

  timerChange = new TDebounceTimer(kChangeDelayMs, this);
  retranslate();

  // A mode that names no entry (-1 from an old file, or anything else) shows everything.
  const int mode = Config().JsConsoleFilterIndex;
  cbFilter->setCurrentIndex(mode >= 0 && mode < cbFilter->count() ? mode : Everything);
  edtMatch->setText(QString::fromStdString(Config().JsConsoleFilterMatch));
  edtMatchNumber->setValue(Config().JsConsoleFilterMatchIndex);

  // Connected only after the stored values are in the fields, so restoring them neither runs the
  // filter nor starts the timer.
  connect(cbFilter, &QComboBox::currentIndexChanged, this, Guarded([this] { cbFilterChange(); }));
  connect(timerChange, &TDebounceTimer::timeout, this, Guarded([this] { cbFilterChange(); }));
  connect(edtMatch, &QLineEdit::textChanged, timerChange, &TDebounceTimer::Restart);
  connect(edtMatchNumber, &QSpinBox::valueChanged, timerChange, &TDebounceTimer::Restart);
  OnLanguageChanged(this, [this] { retranslate(); });
  resize(720, 480);
  TAppGuiHelper::RestoreFormPlacement(*this);
}

void TfrmJSConsole::retranslate() { captions_.Apply(); }

void TfrmJSConsole::cbFilterChange() {
  // A typed change may still be waiting when the mode changes. This pass reads the fields as they
  // are now, so the pending one would only repeat it.
  timerChange->Stop();
  const int mode = cbFilter->currentIndex();
  // The comparisons rely on the enum order: Everything hides all four widgets, ItemNumber shows
  // the label, number and note, and both file name modes show the label, text and note.
  lblMatch->setVisible(mode >= ItemNumber);
  edtMatch->setVisible(mode >= FilenameMatch);
  edtMatchNumber->setVisible(mode == ItemNumber);
  lblDesc->setVisible(mode >= ItemNumber);
  QString note;
  // ChosenLines fills the note as a side result, so the label can be set only after this call. For
  // Everything the note stays empty.
  Editor->setText(JoinLines(ChosenLines(mode, note)));
  lblDesc->setText(note);
}

// Reads the match fields but changes no widget; the caller displays both results. The note is the
// item's status for a number, the count of matching items for a name, or the error text of a bad
// pattern.
std::vector<std::string> TfrmJSConsole::ChosenLines(int mode, QString& note) const {
  std::vector<std::string> lines;
  // Also takes in -1, the index of a combo box without a selection.
  if (mode <= Everything) {
    if (!script_.ErrorText.empty()) lines.push_back(script_.ErrorText);
    lines.insert(lines.end(), script_.Log.begin(), script_.Log.end());
    return lines;
  }
  if (mode == ItemNumber) {
    // Number 1 is index 0. In a list of 5 items, number 6 gives index 5, which fails the check and
    // leaves both the lines and the note empty.
    const int index = edtMatchNumber->value() - 1;
    if (index >= 0 && index < items_.GetCount()) {
      const TRenInfo& item = items_.GetItem(index);
      AppendLogText(lines, item.FLogText);
      note = QString::fromStdString(item.GetStatusText());
    }
    return lines;
  }

  int count = 0;
  const std::string match = edtMatch->text().toStdString();
  // An empty match selects no items. Without this check the search for an empty string would
  // succeed in every file name.
  if (!match.empty()) {
    try {
      std::optional<TRegex> regex;
      std::string lower;
      if (mode == FilenameRegexMatch) {
        // A pattern that does not compile would fail on every item: no items, and the reason in the note.
        regex.emplace(match, true);
        regex->Compile();
      } else {
        // Lowered once before the loop, and each file name is lowered too, so "IMG" finds
        // "img_01.jpg".
        lower = Utf8Lower(match);
      }
      for (const TRenInfo* item : items_.Items()) {
        // The optional holds a value only in regex mode, so it also tells which kind of comparison
        // applies.
        const bool hit = regex ? regex->IsMatch(item->Filename())
                               : Utf8Lower(item->Filename()).find(lower) != std::string::npos;
        if (!hit) continue;
        AppendLogText(lines, item->FLogText);
        // Counts items, not log lines.
        ++count;
      }
    } catch (const ERegexError& error) {
      // An error raised while matching lands here too. The lines gathered so far are dropped, so
      // an error never appears beside a partial result.
      note = QString::fromStdString(error.what());
      return {};
    }
  }
  note = TrCount(rsMatches, count);
  return lines;
}

// Every show event rebuilds the text, so the view follows the list and the script result as they
// are at that moment.
void TfrmJSConsole::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  cbFilterChange();
}

// Accepting and rejecting both end here. The timer is stopped first so that no refresh follows on
// a closed window.
void TfrmJSConsole::done(int result) {
  timerChange->Stop();
  TAppGuiHelper::SaveFormPlacement(*this);
  Config().JsConsoleFilterIndex = cbFilter->currentIndex();
  Config().JsConsoleFilterMatch = edtMatch->text().toStdString();
  Config().JsConsoleFilterMatchIndex = edtMatchNumber->value();
  // Escape and the close box reach here outside every guarded slot; a settings file that cannot be written must
  // not keep the console open or end the program.
  try {
    Config().Save();
  } catch (...) {
    // Must be called inside the handler, where the exception is still the current one.
    ShowCurrentException();
  }
  QDialog::done(result);
}

}  // namespace qorv
