/*
 * Opens the tool dialogs from the main window's own actions and checks what they show and what
 * they change. The window is never put on screen; its actions are found by name and triggered
 * directly. OnDialog receives the dialog in place of a user, reads or fills its widgets and
 * returns the result, so it has to be set before the action is triggered. The tests then look at
 * the window's items, its run count and the recorded calls.
 */
#include <QAction>
#include <QSignalSpy>
#include <QTableWidget>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>
#include <filesystem>

#include "GuiTestSupport.h"
#include "items/RenInfo.h"
#include "engine/BatchMethod_Script.h"
#include "gui/dialogs/GPSValuesU.h"
#include "gui/dialogs/JSConsoleU.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/CodeEditor.h"

namespace qorv {
namespace {

class TQorvMainToolDialogsTest : public GuiTest {
 protected:
  // The base class with the fake services is complete before the window is built.
  TQorvMainToolDialogsTest() : window_(Offline()) {}
  static TQorvMainOptions Offline() {
    TQorvMainOptions options;
    options.QueryExifTool = false;
    return options;
  }
  QAction& Action(const char* name) { return *window_.findChild<QAction*>(name); }

  TQorvMain window_;
};

TEST_F(TQorvMainToolDialogsTest, EntriesAreEnabledAndMetadataStaysHidden) {
  for (const char* name : {"mniJSConsole", "mniGPSValues", "mniCommandLine", "mniSaveToCSVFile"}) {
    EXPECT_TRUE(Action(name).isEnabled()) << name;
    EXPECT_TRUE(Action(name).isVisible()) << name;
  }
  // Hidden from the user, yet the action still answers when triggered: with no items it reports
  // the empty list.
  EXPECT_FALSE(Action("mniMetadata").isVisible());

  Action("mniCommandLine").trigger();
  EXPECT_EQ(services.Last("dialog"), "frmCommandLine");
  Action("mniMetadata").trigger();
  EXPECT_EQ(services.Last("error"), "List is empty");
  // An empty file name means cancelled. The count of 1 shows that the chooser was reached.
  services.Answers.push_back(QString());  // the export's file chooser, cancelled
  Action("mniSaveToCSVFile").trigger();
  EXPECT_EQ(services.Count("save"), 1);
}

TEST_F(TQorvMainToolDialogsTest, TheJSConsoleShowsTheShownList) {
  // The log ends in a line break, which the console drops: "from a\r\n" is shown as "from a".
  window_.FilesList().Add(std::make_unique<TRenInfo>("/data/a.txt", true, false)).FLogText = "from a\r\n";
  QString shown;
  services.OnDialog = [&shown](QDialog& dialog) {
    auto& console = dynamic_cast<TfrmJSConsole&>(dialog);
    // Narrows the console to one item. Its numbers start at 1, so 1 is the first in the list, and
    // the change handler is called by hand to apply both values.
    console.cbFilter->setCurrentIndex(TfrmJSConsole::ItemNumber);
    console.edtMatchNumber->setValue(1);
    console.cbFilterChange();
    shown = console.Editor->text();
    return QDialog::Rejected;
  };
  Action("mniJSConsole").trigger();
  EXPECT_EQ(services.Last("dialog"), "frmJSConsole");
  EXPECT_EQ(shown, "from a");
}

// The console shows what the script left in the window's last run, after the runner that made it is gone.
TEST_F(TQorvMainToolDialogsTest, TheJSConsoleShowsTheLastRunsScriptLog) {
  const auto file = test::NewTempDir("console") / "a.txt";
  test::WriteFileBytes(file, "x");
  window_.FilesList().AddFile(file.string());
  auto method = std::make_unique<TBatchMethodScript>();
  // Logs first and then throws, so the console must keep both. The error comes out above the log
  // line, and item.name is the name without its extension.
  method->Script = "log('saw ' + item.name); throw new Error('stop');";
  window_.Methods().MethodList().AddMethod(std::move(method), 0);
  window_.Preview().RunBatch(true);
  QString shown;
  services.OnDialog = [&shown](QDialog& dialog) {
    auto& console = dynamic_cast<TfrmJSConsole&>(dialog);
    console.cbFilterChange();
    shown = console.Editor->text();
    return QDialog::Rejected;
  };
  Action("mniJSConsole").trigger();
  EXPECT_EQ(shown, "Error: stop\nsaw a");
}

// OK re-reads the items with a test run; Cancel changes nothing.
TEST_F(TQorvMainToolDialogsTest, GpsValuesRefreshAfterOkOnly) {
  const auto file = test::NewTempDir("gps") / "a.jpg";
  test::WriteFileBytes(file, "x");
  // This reference is used again after the forced run, so that run has to keep the same item
  // object.
  TRenInfo& item = window_.FilesList().AddFile(file.string());
  item.Extra().GpsCity = "Paris";
  Control<QAction>(window_, "AutoRefresh").setChecked(false);
  const int runs = window_.Preview().RunCount();
  // No OnDialog is set yet, so the form is not accepted and no run may follow.
  Action("mniGPSValues").trigger();
  EXPECT_EQ(services.Last("dialog"), "GPSValuesForm");
  EXPECT_EQ(window_.Preview().RunCount(), runs);

  services.OnDialog = [](QDialog& dialog) {
    auto& form = static_cast<TGPSValuesForm&>(dialog);
    form.ValueListEditor1->item(0, 1)->setText("Lutetia");
    // Clicks the form's own OK instead of accepting the dialog from outside, so the code that
    // writes the edited cells back to the items takes part.
    form.btnOK->click();
    return form.result();
  };
  Action("mniGPSValues").trigger();
  EXPECT_EQ(window_.Preview().RunCount(), runs + 1);  // forced: "Auto test" is off
  EXPECT_EQ(item.Extra().GpsCity, "Lutetia");
}

}  // namespace
}  // namespace qorv
