// Tab moves through every dialog in reading order: down the form, and left to right along a line.
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "GuiTestSupport.h"
#include "engine/BatchRunContext.h"
#include "items/BatchList.h"
#include "items/Column.h"
#include "items/RenInfo.h"
#include "gui/dialogs/AboutU.h"
#include "gui/dialogs/AddDir.h"
#include "gui/dialogs/AddFolderChoice.h"
#include "gui/dialogs/BatchMethodConditionU.h"
#include "gui/dialogs/CSVImport.h"
#include "gui/dialogs/CSVImportData.h"
#include "gui/dialogs/CSVSettingsU.h"
#include "gui/dialogs/CommandLineU.h"
#include "gui/dialogs/CustomizeCols.h"
#include "gui/dialogs/GPSValuesU.h"
#include "gui/dialogs/InsertTagWndU.h"
#include "gui/dialogs/JSConsoleU.h"
#include "gui/dialogs/JSScriptU.h"
#include "gui/dialogs/MetaDataBatchFormU.h"
#include "gui/dialogs/NameCollisionRuleU.h"
#include "gui/dialogs/PatternU.h"
#include "gui/dialogs/PreRenaming.h"
#include "gui/dialogs/Progress.h"
#include "gui/dialogs/ProgressAdd.h"
#include "gui/dialogs/ProgressError.h"
#include "gui/dialogs/SelectLanguageU.h"
#include "gui/dialogs/SettingsU.h"
#include "gui/dialogs/UndoBatchForm.h"

namespace qorv {
namespace {

using TabOrderTest = GuiTest;

// The widgets that Tab stops at, in the order it visits them, starting from the dialog.
std::vector<QWidget*> TabStops(QWidget& dialog) {
  // An empty result is possible and means that nothing in the dialog takes Tab.
  std::vector<QWidget*> stops;
  // The focus chain is a ring through the dialog and its child widgets, hidden ones included, so
  // the walk ends when it comes back to the dialog.
  for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain()) {
    // A widget on a tab page that is not current is not visible to the dialog and drops out here,
    // so a tabbed dialog yields the stops of its current page only.
    if (w->window() != &dialog || !w->isVisibleTo(&dialog) || !w->isEnabled()) continue;
    // The mask keeps Qt::StrongFocus, which contains the Tab bit, and drops Qt::ClickFocus and
    // Qt::NoFocus. A widget with a focus proxy hands its focus on, so it is no stop of its own.
    if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || w->focusProxy()) continue;
    if (qobject_cast<QTabBar*>(w->parentWidget())) continue;  // the tab bar's own scroll buttons
    stops.push_back(w);
    if (stops.size() > 500) break;
  }
  return stops;
}

// A and B compared as the children of their lowest common ancestor that hold them: side-by-side groups are read
// group by group.
std::pair<QRect, QRect> PartingRects(QWidget* a, QWidget* b) {
  // The outer loop climbs from B and the inner one climbs from A anew for each of B's ancestors,
  // so the first match is the lowest common one. Both rectangles are then relative to the same
  // parent and can be compared. For A in a left group and B in a right one, the result is the two
  // groups' rectangles, and B may sit higher than A within its group.
  for (QWidget *childB = b, *w = b->parentWidget(); w; childB = w, w = w->parentWidget())
    for (QWidget *childA = a, *v = a->parentWidget(); v; childA = v, v = v->parentWidget())
      if (v == w) return {childA->geometry(), childB->geometry()};
  // Reached only when the two share no ancestor; stops taken from one dialog share at least the
  // dialog.
  return {a->geometry(), b->geometry()};
}

// B comes after A when it lies on A's line to its right, or below A.
bool InReadingOrder(const QRect& a, const QRect& b) {
  // In pixels: rows that touch or overlap by up to this much still count as separate lines.
  constexpr int kSlack = 4;
  // Negative when there is a vertical gap. With A from 10 to 33 and B from 12 to 31 it is 31 - 12
  // = 19, one line; with B starting at 40 it is 33 - 40 = -7, separate lines.
  const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
  // On one line only the left edges decide, and equal left edges fail.
  if (overlap > kSlack) return b.left() > a.left();
  // With A's bottom at 33, B may start at 29 or lower; a B that lies above A fails.
  return b.top() >= a.bottom() - kSlack;
}

std::string Describe(const QWidget* w) {
  // Gives for example QLineEdit "edName"; a widget without an object name shows empty quotes.
  return std::string(w->metaObject()->className()) + " \"" + w->objectName().toStdString() + "\"";
}

// Compares each stop with the one before it. The step from the last stop back to the first is not
// checked, and a dialog with fewer than two stops passes.
void ExpectReadingOrder(QWidget& dialog, const std::string& name) {
  dialog.show();
  // Lets pending layout events run, so that the geometry compared below is final.
  QApplication::processEvents();
  const std::vector<QWidget*> stops = TabStops(dialog);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    const auto [a, b] = PartingRects(stops[i - 1], stops[i]);
    // EXPECT rather than ASSERT, so one run reports every misplaced pair of a dialog.
    EXPECT_TRUE(InReadingOrder(a, b)) << name << ": " << Describe(stops[i - 1]) << " before " << Describe(stops[i]);
  }
  dialog.hide();
}

TEST_F(TabOrderTest, EveryDialogTabsInReadingOrder) {
  // The factories below capture these locals by reference, so they are declared first and outlive
  // every dialog made from them.
  TBatchList items;
  for (const char* name : {"/home/user/a.jpg", "/home/user/b.jpg"})
    items.Add(std::make_unique<TRenInfo>(name, true));
  TColumnList columns = TColumnList::CreateCompact();
  TScriptRunResult script;
  QLineEdit patternTarget;
  // Factories instead of finished dialogs: each dialog is built in the loop below and destroyed
  // before the next one is made.
  const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> dialogs[] = {
      {"About", [] { return std::make_unique<TAbout>(); }},
      {"AddDir", [] { return std::make_unique<TAddDir>(); }},
      {"AddFolderChoice", [] { return std::make_unique<TfrmAddFolderChoice>(); }},
      {"Condition", [] { return std::make_unique<TfrmBatchMethodCondition>(); }},
      {"CSVImport", [] { return std::make_unique<TfrmCSVImport>(); }},
      {"CSVImportData", [&] { return std::make_unique<TfrmCSVImportData>(items); }},
      {"CSVSettings", [] { return std::make_unique<TfrmCSVSettings>(); }},
      {"CommandLine", [] { return std::make_unique<TfrmCommandLine>(); }},
      {"Columns", [&] { return std::make_unique<TCustomizeCols>(columns, true); }},
      {"GPSValues", [&] { return std::make_unique<TGPSValuesForm>(items); }},
      {"InsertTagWnd", [] { return std::make_unique<TInsertTagWnd>(); }},
      {"JSConsole", [&] { return std::make_unique<TfrmJSConsole>(items, script); }},
      {"JSScript", [] { return std::make_unique<TfrmJSScript>(); }},
      {"MetaDataBatch", [&] {
         return std::make_unique<TMetaDataBatchForm>(std::vector<TRenInfo*>(items.Items().begin(), items.Items().end()));
       }},
      {"NameCollisionRule", [] { return std::make_unique<TfrmNameCollisionRule>(); }},
      {"Pattern", [&] { return std::make_unique<TfrmPattern>(&patternTarget); }},
      {"PreRenaming", [] { return std::make_unique<TPreRenaming>(2); }},
      {"Progress", [] { return std::make_unique<TProgress>(); }},
      {"ProgressAdd", [] { return std::make_unique<TProgressAdd>(); }},
      {"ProgressError", [&] { return std::make_unique<TProgressError>(items, 0); }},
      {"SelectLanguage", [] { return std::make_unique<TSelectLanguage>(); }},
      {"UndoBatch", [] { return std::make_unique<TUndoBatchForm>(); }},
  };
  for (const auto& [name, make] : dialogs) {
    std::unique_ptr<QWidget> dialog = make();
    ExpectReadingOrder(*dialog, name);
  }
  // Each page of the settings.
  TSettings settings;
  // Without a name, findChild searches all levels below the dialog for a tab widget.
  auto* pages = settings.findChild<QTabWidget*>();
  // Ends the test here, since the loop below dereferences the pointer.
  ASSERT_TRUE(pages);
  for (int page = 0; page < pages->count(); ++page) {
    // The page must be current before the check, because TabStops skips the widgets of the other
    // pages.
    pages->setCurrentIndex(page);
    ExpectReadingOrder(settings, "Settings page " + std::to_string(page));
  }
}

}  // namespace
}  // namespace qorv
