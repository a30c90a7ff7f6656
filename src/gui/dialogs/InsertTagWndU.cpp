/*
 * Edits one text as a number or as a pattern and hands the result back to the widget it came from.
 * Open and AskPattern create a window for a single run; ExecuteForEdit or ExecuteForEditor notes
 * the target, ExecuteCommon fills the controls from it and runs the dialog, and accept writes
 * text, caret and check state back. Edits and toggles restart a debounce timer, whose handler
 * works out the status line. That line only informs: OK does not consult it. The target and the
 * caller's check box are borrowed pointers and must stay alive until the run returns.
 */
#include "gui/dialogs/InsertTagWndU.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "items/Lang.h"
#include "base/Regex.h"
#include "base/StatusCodes.h"
#include "base/ResourceStrings.h"
#include "engine/TagParser.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/CodeEditor.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/InsertTagU.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tinserttagwnd.caption", "Text field value");
const TResourceString rsNumericValue("tinserttagwnd.rbnumericvalue.caption", "Numeric value");
const TResourceString rsPattern("tinserttagwnd.rbpattern.caption", "Pattern");
// The library's own message, in English, follows.
const TResourceString rsRegexError("tinserttagwnd.regexerror", "Error in the regular expression: %1");
const TResourceString rsUseRegex("tinserttagwnd.chkuseregularexpressions.caption", "Use regular expressions");
const TResourceString rsTags("tinserttagwnd.lbltags.caption", "Tags:");
const TResourceString rsMetaChars("tinserttagwnd.lblmetacharregex.caption", "Metacharacters for regular expressions:");

// The symbol is the same in every language and is shown as it stands; only the description goes
// through Tr.
struct TCheatRow {
  const char* Symbol;
  TResourceString Description;
};

// The order counts: a row's index ties its symbol to its description label, both in the
// constructor and in retranslate.
const TCheatRow kCheatSheet[] = {
    {"\\w", {"lang.regex_wordchar", "Word character"}},
    {"\\W", {"lang.regex_nonwordchar", "Non-word character"}},
    {"\\d", {"lang.regex_digit", "Digit character"}},
    {"\\D", {"lang.regex_nondigit", "Non-digit character"}},
    {".", {"lang.regex_anychar", "Any character"}},
    {"[^...]", {"lang.regex_noncharlist", "Character not contained in list of characters"}},
    {"^", {"lang.regex_startline", "Start of line"}},
    {"$", {"lang.regex_endline", "End of line"}},
    {"(...)", {"lang.regex_subgroup", "Subpattern group"}},
    {"(...|...)", {"lang.regex_subalternative", "Subpattern alternative"}},
    {"\\1", {"lang.regex_submatch", "First subpattern match"}},
    {"*", {"lang.regex_match0ormore", "Match 0 or more"}},
    {"+", {"lang.regex_match1ormore", "Match 1 or more"}},
    {"?", {"lang.regex_match1or0", "Match 1 or 0"}},
    {"{n}", {"lang.regex_matchntimes", "Match n times"}},
    {"{n,}", {"lang.regex_matchleastntimes", "Match at least n times"}},
    {"{n,m}", {"lang.regex_matchleastntimenomorem", "Match at least n times but no more than m times"}},
};

// Each change restarts the wait, so a burst of typing leads to one check after the last key.
constexpr int kValidationMs = 250;
// The spin box and NumericValue share these limits, so a text taken as a number is not clamped
// when it is put into the box. A maximum of more than three digits would also need a longer length
// limit in NumericValue.
constexpr int kNumericMin = 1;
constexpr int kNumericMax = 999;
// The fields under a radio button sit this far in, so that each reads as that choice's.
constexpr int kChoiceIndent = 20;

// Digits only, within the up-down's range and without leading zeros: anything else would come back as another
// text on OK.
std::optional<int> NumericValue(const QString& value) {
  // The length test comes first and keeps toInt far from overflow.
  if (value.isEmpty() || value.size() > 3) return std::nullopt;
  for (const QChar c : value)
    if (c < '0' || c > '9') return std::nullopt;
  // Converting back exposes leading zeros: "42" gives 42 and "42" again, while "007" gives 7 and
  // "7", which differs, so it stays a pattern. "0" fails the lower limit.
  const int number = value.toInt();
  if (number < kNumericMin || number > kNumericMax || QString::number(number) != value) return std::nullopt;
  return number;
}

// The parent owns the button and lends it the style for its icon, so it must not be null. The
// caller connects the click.
QToolButton* HelpButton(QWidget* parent, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  button->setAutoRaise(true);
  return button;
}

}  // namespace

// Two checks in a fixed order: the tags first, and the regular expression only if the tags are
// fine and useRegex is set. Thus one problem is reported at a time, and a plain text with a lone
// "(" gets no regex message while useRegex is off.
QString TagWindowStatus(const std::string& pattern, bool useRegex) {
  const int code = TTagParser::ValidateTags(pattern);
  if (code != kStatusOK) return "* " + QString::fromStdString(GetStatusText(code));
  if (!useRegex) return {};
  try {
    // The compiled expression is thrown away; only the exception matters. Exceptions of other
    // types go on to the caller.
    TRegex(pattern, true).Compile();
  } catch (const ERegexError& e) {
    return " * " + Tr(rsRegexError).arg(QString::fromUtf8(e.what()));
  }
  return {};
}

// Creates the controls and connects them last, because the handlers use the panels and
// ValidationTimer. Which choice is active and what the fields hold is decided later, in
// ExecuteCommon.
TInsertTagWnd::TInsertTagWnd(QWidget* owner) : QDialog(owner) {
  setObjectName("InsertTagWnd");
  TAppGuiHelper::SetHelpKeyword(*this, "tags");
  resize(600, 600);
  auto* layout = new QVBoxLayout(this);

  auto* panel1 = new QWidget(this);
  panel1->setObjectName("Panel1");
  auto* grid = new QGridLayout(panel1);
  grid->setContentsMargins(0, 0, 0, 0);
  rbNumericValue = new QRadioButton(panel1);
  rbNumericValue->setObjectName("rbNumericValue");
  // A panel of its own lets RadioChange enable or disable the whole choice with one call.
  pnlNumericValue = new QWidget(panel1);
  pnlNumericValue->setObjectName("pnlNumericValue");
  auto* numericRow = new QHBoxLayout(pnlNumericValue);
  numericRow->setContentsMargins(kChoiceIndent, 0, 0, 0);
  udNumericValue = new QSpinBox(pnlNumericValue);
  udNumericValue->setObjectName("udNumericValue");
  udNumericValue->setRange(kNumericMin, kNumericMax);
  udNumericValue->setValue(1);
  numericRow->addWidget(udNumericValue);
  numericRow->addStretch(1);

  // Both radio buttons have panel1 as parent, which makes them exclude each other; moving one into
  // its own panel would break that.
  rbPattern = new QRadioButton(panel1);
  rbPattern->setObjectName("rbPattern");
  pnlPattern = new QWidget(panel1);
  pnlPattern->setObjectName("pnlPattern");
  auto* patternBox = new QGridLayout(pnlPattern);
  patternBox->setContentsMargins(kChoiceIndent, 0, 0, 0);
  edtPattern = new QLineEdit(pnlPattern);
  edtPattern->setObjectName("edtPattern");
  // A script's whole text passes through here: QLineEdit would cut it at 32 767 characters.
  edtPattern->setMaxLength(std::numeric_limits<int>::max());
  chkUseRegularExpressions = new QCheckBox(pnlPattern);
  chkUseRegularExpressions->setObjectName("chkUseRegularExpressions");
  imgHelpRegEx = HelpButton(pnlPattern, "imgHelpRegEx");
  auto* regexRow = new QHBoxLayout;
  regexRow->addWidget(chkUseRegularExpressions);
  regexRow->addWidget(imgHelpRegEx);
  regexRow->addStretch(1);
  lblTags = new QLabel(pnlPattern);
  lblTags->setObjectName("lblTags");
  auto* pnlTags = new QWidget(pnlPattern);
  pnlTags->setObjectName("pnlTags");
  auto* tagsLayout = new QVBoxLayout(pnlTags);
  tagsLayout->setContentsMargins(0, 0, 0, 0);
  Tags = new TInsertTag(pnlTags);
  // The picker works on this window's field and not on the caller's widget, which stays unchanged
  // until OK.
  Tags->SetTarget(edtPattern);
  tagsLayout->addWidget(Tags);
  lblMetaCharRegEx = new QLabel(pnlPattern);
  lblMetaCharRegEx->setObjectName("lblMetaCharRegEx");
  pnlRegExDescription = new QScrollArea(pnlPattern);
  pnlRegExDescription->setObjectName("pnlRegExDescription");
  // The sheet follows the width of the scroll area, so long descriptions wrap and no horizontal
  // bar is needed.
  pnlRegExDescription->setWidgetResizable(true);
  pnlRegExDescription->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
  auto* sheet = new QWidget;
  sheet->setObjectName("RegExSheet");
  auto* sheetGrid = new QGridLayout(sheet);
  sheetGrid->setContentsMargins(4, 2, 4, 2);
  sheetGrid->setVerticalSpacing(2);
  sheetGrid->setColumnMinimumWidth(0, 86);
  sheetGrid->setColumnStretch(1, 1);
  for (int row = 0; row < static_cast<int>(std::size(kCheatSheet)); ++row) {
    auto* symbol = new QLabel(QString::fromUtf8(kCheatSheet[row].Symbol), sheet);
    symbol->setTextFormat(Qt::PlainText);
    auto* description = new QLabel(sheet);
    // The labels share one name on purpose: retranslate collects them by it and relies on their
    // order of creation.
    description->setObjectName("RegExDescription");
    description->setWordWrap(true);
    sheetGrid->addWidget(symbol, row, 0);
    sheetGrid->addWidget(description, row, 1);
  }
  // The row after the last one takes the spare height, so the 17 entries in rows 0 to 16 stay
  // packed at the top.
  sheetGrid->setRowStretch(static_cast<int>(std::size(kCheatSheet)), 1);
  pnlRegExDescription->setWidget(sheet);
  // A dark theme keeps its own background. In a light one the palette alone is not enough: the
  // sheet paints the colour only with autoFillBackground on.
  if (!AppColors().IsDarkMode) {
    QPalette white = sheet->palette();
    white.setColor(QPalette::Window, Qt::white);
    sheet->setPalette(white);
    sheet->setAutoFillBackground(true);
  }
  patternBox->addWidget(edtPattern, 0, 0, 1, 2);
  patternBox->addLayout(regexRow, 1, 0, 1, 2);
  patternBox->addWidget(lblTags, 2, 0);
  patternBox->addWidget(pnlTags, 3, 0);
  patternBox->addWidget(lblMetaCharRegEx, 2, 1);
  patternBox->addWidget(pnlRegExDescription, 3, 1);
  patternBox->setColumnStretch(0, 3);
  // Only a starting value: chkUseRegularExpressionsClick sets this stretch to 2 or 0.
  patternBox->setColumnStretch(1, 2);
  patternBox->setRowStretch(3, 1);

  grid->addWidget(rbNumericValue, 0, 0);
  grid->addWidget(pnlNumericValue, 1, 0);
  grid->addWidget(rbPattern, 2, 0);
  grid->addWidget(pnlPattern, 3, 0);
  grid->setRowStretch(3, 1);
  layout->addWidget(panel1, 1);

  auto* pnlStatus = new QWidget(this);
  pnlStatus->setObjectName("pnlStatus");
  auto* statusRow = new QHBoxLayout(pnlStatus);
  statusRow->setContentsMargins(0, 0, 0, 0);
  lblStatus = new QLabel(pnlStatus);
  lblStatus->setObjectName("lblStatus");
  // Characters such as "<" in a message must show as they are and not be read as markup.
  lblStatus->setTextFormat(Qt::PlainText);
  QPalette error = lblStatus->palette();
  error.setColor(QPalette::WindowText, AppColors().StatusColorError);
  lblStatus->setPalette(error);
  statusRow->addWidget(lblStatus, 1);
  layout->addWidget(pnlStatus);

  auto* panel2 = new QHBoxLayout;
  imgHelp = HelpButton(this, "imgHelp");
  panel2->addWidget(imgHelp);
  panel2->addWidget(TAppGuiHelper::MakeOkCancel(*this), 1);
  layout->addLayout(panel2);

  ValidationTimer = new TDebounceTimer(kValidationMs, this);
  connect(ValidationTimer, &TDebounceTimer::timeout, this, Guarded([this] { ValidationTimerTimer(); }));
  // Switching the choice toggles both buttons, so RadioChange runs twice; it works from their
  // current states, so the repeat is harmless.
  for (QRadioButton* radio : {rbNumericValue, rbPattern})
    connect(radio, &QRadioButton::toggled, this, Guarded([this] { RadioChange(); }));
  connect(chkUseRegularExpressions, &QCheckBox::toggled, this, Guarded([this] { chkUseRegularExpressionsClick(); }));
  connect(edtPattern, &QLineEdit::textChanged, ValidationTimer, &TDebounceTimer::Restart);
  connect(imgHelp, &QToolButton::clicked, this, Guarded([] { TAppGuiHelper::OpenHelp("tags"); }));
  connect(imgHelpRegEx, &QToolButton::clicked, this, Guarded([] { TAppGuiHelper::OpenHelp("regular_expresions"); }));

  OnLanguageChanged(this, Guarded([this] { retranslate(); }));
  TAppGuiHelper::RestoreFormPlacement(*this);
}

// Saving here covers every end of a run, OK or not, since Open and AskPattern keep the window on
// the stack.
TInsertTagWnd::~TInsertTagWnd() { TAppGuiHelper::SaveFormPlacement(*this); }

void TInsertTagWnd::retranslate() {
  setWindowTitle(Tr(rsCaption));
  rbNumericValue->setText(Tr(rsNumericValue));
  rbPattern->setText(Tr(rsPattern));
  chkUseRegularExpressions->setText(Tr(rsUseRegex));
  lblTags->setText(Tr(rsTags));
  lblMetaCharRegEx->setText(Tr(rsMetaChars));
  // The labels come back in the order they were added, so index i matches row i of kCheatSheet.
  // The symbols need no new text.
  const QList<QLabel*> descriptions = pnlRegExDescription->widget()->findChildren<QLabel*>("RegExDescription");
  for (int i = 0; i < descriptions.size() && i < static_cast<int>(std::size(kCheatSheet)); ++i)
    descriptions[i]->setText(Tr(kCheatSheet[i].Description));
}

// The edit must live until this returns, as accept writes into it.
bool TInsertTagWnd::ExecuteForEdit(QLineEdit& edit, bool allowNumericValue, QCheckBox* regexCheckBox) {
  targetEdit_ = &edit;
  return ExecuteCommon(allowNumericValue, regexCheckBox);
}

// The null check box is what switches the regular expression side off in ExecuteCommon,
// chkUseRegularExpressionsClick and ValidationTimerTimer.
bool TInsertTagWnd::ExecuteForEditor(TCodeEditor& editor) {
  targetEditor_ = &editor;
  return ExecuteCommon(false, nullptr);
}

// A line edit takes precedence over an editor; with neither set the text is empty.
QString TInsertTagWnd::TargetText() const {
  if (targetEdit_) return targetEdit_->text();
  return targetEditor_ ? targetEditor_->text() : QString();
}

int TInsertTagWnd::TargetCaret() const {
  if (targetEdit_) return targetEdit_->cursorPosition();
  if (!targetEditor_) return 0;
  // The editor counts UTF-8 bytes; the pattern field counts UTF-16 units.
  return static_cast<int>(targetEditor_->text(0, targetEditor_->currentPosition()).size());
}

// Common part of both entry points; the target pointer must be set before the call, since the text
// and the caret are read from it here.
bool TInsertTagWnd::ExecuteCommon(bool allowNumericValue, QCheckBox* regexCheckBox) {
  regexCheckBox_ = regexCheckBox;
  const QString value = TargetText();
  rbNumericValue->setVisible(allowNumericValue);
  pnlNumericValue->setVisible(allowNumericValue);
  // Without a second choice a lone radio button chooses nothing: the pattern field stands alone, not indented.
  rbPattern->setVisible(allowNumericValue);
  pnlPattern->layout()->setContentsMargins(allowNumericValue ? kChoiceIndent : 0, 0, 0, 0);
  // Where no numeric choice is offered, "42" is edited as a pattern like any other text.
  const std::optional<int> number = allowNumericValue ? NumericValue(value) : std::nullopt;
  // With the choice offered, "42" opens on the spin box at 42, while "042" or "1000" opens on the
  // pattern field.
  if (number) {
    rbNumericValue->setChecked(true);
    udNumericValue->setValue(*number);
    udNumericValue->setFocus();
  } else {
    rbPattern->setChecked(true);
    if (!value.isEmpty()) edtPattern->setText(value);
    // A tag picked at once lands where the user left the caret in the field, not at its end.
    edtPattern->setCursorPosition(TargetCaret());
    edtPattern->setFocus();
  }
  // setChecked emits toggled only on a change of state, so the panels are matched to the choice
  // explicitly.
  RadioChange();
  const bool regexOffered = regexCheckBox != nullptr;
  chkUseRegularExpressions->setVisible(regexOffered);
  imgHelpRegEx->setVisible(regexOffered);
  if (regexOffered) chkUseRegularExpressions->setChecked(regexCheckBox->isChecked());
  // A box that starts unchecked and stays so emits no signal, yet the cheat sheet still has to be
  // hidden; hence the direct call.
  chkUseRegularExpressionsClick();
  // When this returns Accepted, accept has already written the values back.
  return GuiServices().ExecDialog(*this) == QDialog::Accepted;
}

// The side not chosen is only disabled and keeps its content, so switching back and forth loses
// nothing.
void TInsertTagWnd::RadioChange() {
  pnlNumericValue->setEnabled(rbNumericValue->isChecked());
  pnlPattern->setEnabled(rbPattern->isChecked());
  ValidationTimer->Restart();
}

void TInsertTagWnd::chkUseRegularExpressionsClick() {
  // Without a caller's check box the window's own box is hidden, and its state must not bring up
  // the cheat sheet.
  const bool shown = regexCheckBox_ && chkUseRegularExpressions->isChecked();
  lblMetaCharRegEx->setVisible(shown);
  pnlRegExDescription->setVisible(shown);
  // A hidden cheat sheet leaves its width to the picker.
  if (auto* grid = qobject_cast<QGridLayout*>(pnlPattern->layout())) grid->setColumnStretch(1, shown ? 2 : 0);
  ValidationTimer->Restart();
}

void TInsertTagWnd::ValidationTimerTimer() {
  // Stopped first, so that one restart leads to one check.
  ValidationTimer->Stop();
  // Starting from an empty text also clears an old message once the user switches to the number or
  // empties the pattern.
  QString status;
  if (rbPattern->isChecked() && !edtPattern->text().isEmpty())
    status = TagWindowStatus(edtPattern->text().toStdString(),
                             regexCheckBox_ && chkUseRegularExpressions->isChecked());
  lblStatus->setText(status);
}

// Takes the value from the chosen side only; whatever the other side holds is dropped.
void TInsertTagWnd::accept() {
  QString value;
  if (rbNumericValue->isChecked())
    value = QString::number(udNumericValue->value());
  else if (rbPattern->isChecked())
    value = edtPattern->text();
  // Done before the text is set, so a slot that reacts to the target's new text already finds the
  // new regex setting.
  if (regexCheckBox_) regexCheckBox_->setChecked(chkUseRegularExpressions->isChecked());
  // A number has no caret of its own, so the caret goes behind it: "120" gives 3.
  const int caret = rbPattern->isChecked() ? edtPattern->cursorPosition() : static_cast<int>(value.size());
  if (targetEdit_) {
    targetEdit_->setText(value);
    targetEdit_->setCursorPosition(caret);
  } else if (targetEditor_ && targetEditor_->text() != value) {
    // Reached only when the text differs; otherwise the editor keeps its text and caret untouched.
    targetEditor_->setText(value);
    // The reverse of TargetCaret: the units before the caret are turned into UTF-8 and counted as
    // bytes, so caret 2 in "aé" becomes position 3.
    targetEditor_->setCurrentPosition(value.left(caret).toUtf8().size());
  }
  QDialog::accept();
}

// Plain F1 opens the help topic named by the picker and ends there. Other keys, F1 with a modifier
// included, go to QDialog, which handles Enter and Esc.
void TInsertTagWnd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    TAppGuiHelper::OpenHelp(Tags->HelpKeyword());
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The target's type selects the route, and for an editor the last two arguments are ignored. False
// means either a cancelled window or a widget of another type, for which no dialog is shown.
bool TInsertTagWnd::Open(QWidget& owner, QWidget& target, bool allowNumericValue, QCheckBox* regexCheckBox) {
  TInsertTagWnd window(&owner);
  if (auto* edit = qobject_cast<QLineEdit*>(&target))
    return window.ExecuteForEdit(*edit, allowNumericValue, regexCheckBox);
  if (auto* editor = qobject_cast<TCodeEditor*>(&target)) return window.ExecuteForEditor(*editor);
  return false;
}

std::optional<std::string> TInsertTagWnd::AskPattern(QWidget* owner, const QString& caption, const QString& value,
                                                     bool* isRegex) {
  // A line edit that is never shown plays the target, so the usual way in and out through
  // ExecuteForEdit serves a plain string as well.
  QLineEdit field(value);
  QCheckBox regex;
  if (isRegex) regex.setChecked(*isRegex);
  TInsertTagWnd window(owner);
  window.setWindowTitle(caption);
  // On cancel *isRegex keeps its old value.
  if (!window.ExecuteForEdit(field, false, isRegex ? &regex : nullptr)) return std::nullopt;
  if (isRegex) *isRegex = regex.isChecked();
  // An emptied pattern comes back as an empty string, which differs from the nullopt of a cancel.
  return field.text().toStdString();
}

}  // namespace qorv
