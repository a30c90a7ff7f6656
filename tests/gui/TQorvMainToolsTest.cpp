#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <chrono>
#include <filesystem>
#include <map>

#include "GuiTestSupport.h"
#include "items/Config.h"
#include "platform/IniFile.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Updater.h"
#include "gui/dialogs/SettingsU.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/TQorvMain.h"
#include "gui/widgets/LinkLabel.h"
#include "support/LoopbackServer.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::HttpOk;
using test::LoopbackServer;

constexpr TDateTime kNow = 46000.5;

class TQorvMainToolsTest : public GuiTest {
 protected:
  TQorvMainToolsTest() {
    Config().Language = "en";
    SetUpdateClock([] { return kNow; });
  }
  ~TQorvMainToolsTest() override { SetUpdateClock({}); }

  static TQorvMainOptions Options() { return {{}, false}; }
  void WriteState(bool hasUpdate, TDateTime time) {
    TIniFile ini(GetAppFilePath(TAppFileKind::UpdateStateFile));
    ini.WriteBool("update", "has_update", hasUpdate);
    ini.WriteInteger("update", "currentversion", ProgramVersion);
    ini.WriteFloat("update", "time", time);
    ini.WriteString("update", "client", "C0FFEE");
    ini.UpdateFile();
  }

  test::TScopedEnv noProxy_{"no_proxy", "*"};
};

TEST_F(TQorvMainToolsTest, AnEmptyLanguageAsksAtCreation) {
  Config().Language = "";
  {
    TQorvMain window(Options());
    EXPECT_EQ(services.Count("dialog"), 1);
    EXPECT_EQ(services.Last("dialog"), "SelectLanguage");
  }
  services.Calls.clear();
  Config().Language = "de";
  TQorvMain window(Options());
  EXPECT_EQ(services.Count("dialog"), 0);
  EXPECT_EQ(CurrentLanguage(), "de");
}

// Only OK applies the settings and reads the items again with a test run.
TEST_F(TQorvMainToolsTest, SettingsAppliedAndItemsReadAgainOnlyAfterOk) {
  TQorvMain window(Options());
  const fs::path file = test::NewTempDir("items") / "a.txt";
  test::WriteFileBytes(file, "abc");
  window.Adder().AddFilesAndFolders({file.string()}, {});
  Control<QAction>(window, "AutoRefresh").setChecked(false);
  ASSERT_TRUE(Control<QAction>(window, "mniSettings").isEnabled());
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    const int runs = window.Preview().RunCount;
    services.OnDialog = [ok](QDialog& dialog) {
      auto& settings = dynamic_cast<TSettings&>(dialog);
      settings.chkShowGrid->setChecked(true);
      if (ok) settings.btnOK->click();
      return dialog.result();
    };
    Control<QAction>(window, "mniSettings").trigger();
    EXPECT_EQ(services.Last("dialog"), "Settings");
    EXPECT_EQ(Config().ListGrid, ok);
    EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").showGrid(), ok);
    // Forced: "Auto test" is off.
    EXPECT_EQ(window.Preview().RunCount - runs, ok ? 1 : 0);
  }
}

TEST_F(TQorvMainToolsTest, HelpEntriesAboutForumAndCheck) {
  TQorvMain window(Options());
  window.findChild<QAction*>("mniAbout")->trigger();
  EXPECT_EQ(services.Last("dialog"), "About");
  Control<QAction>(window, "mniForum").trigger();
  EXPECT_EQ(services.Last("url"), QString::fromUtf8(ProgramWebAddress) + "/forum_show");
  Control<QAction>(window, "mniCheckNewVersion").trigger();
  EXPECT_EQ(services.Last("error"), "Error\n\nCould not check for updates.");
  const int dialogs = services.Count("dialog");
  window.findChild<QAction*>("mniUndoBatch")->trigger();
  EXPECT_EQ(services.Count("dialog"), dialogs + 1) << "Undo batch opens the undo window";
}

TEST_F(TQorvMainToolsTest, FirstShowingShowsAStoredNoticeWithoutRequest) {
  LoopbackServer server(std::map<std::string, std::string>{});
  Config().VendorHost = server.Url("");
  WriteState(true, kNow - 1.0 / 24);
  TQorvMain window(Options());
  EXPECT_FALSE(Control<TUpdateNotice>(window, "pnlUpgrade").isVisibleTo(&window));
  window.show();
  EXPECT_TRUE(Control<TUpdateNotice>(window, "pnlUpgrade").isVisibleTo(&window));
  Control<TUpdateNotice>(window, "pnlUpgrade").lblUpgradeNow->clicked();
  EXPECT_EQ(services.Last("url"), QString::fromUtf8(ProgramWebAddress) + "/download");
  Control<TUpdateNotice>(window, "pnlUpgrade").lblUpdateCloseBtn->clicked();
  EXPECT_FALSE(Control<TUpdateNotice>(window, "pnlUpgrade").isVisibleTo(&window));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(TQorvMainToolsTest, UnreadableStateIsReportedAndTheWindowShows) {
  LoopbackServer server(std::map<std::string, std::string>{});
  Config().VendorHost = server.Url("");
  fs::create_directories(GetAppFilePath(TAppFileKind::UpdateStateFile));
  TQorvMain window(Options());
  window.show();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(services.Count("error"), 1);
  EXPECT_TRUE(server.Requests().empty());
}

// The window goes while the server holds back its reply: freed at once, the state as it was.
TEST_F(TQorvMainToolsTest, WindowClosedDuringTheCheckLeavesTheStateAlone) {
  test::HeldLoopbackServer server(HttpOk("[UPDATE]"));
  Config().VendorHost = server.Url("");
  WriteState(false, kNow - 2);
  const std::string before = test::ReadFileBytes(GetAppFilePath(TAppFileKind::UpdateStateFile));
  {
    TQorvMain window(Options());
    window.show();
    server.WaitForRequest();
    window.close();
  }
  QApplication::processEvents();
  server.Release();
  EXPECT_EQ(test::ReadFileBytes(GetAppFilePath(TAppFileKind::UpdateStateFile)), before);
}

}  // namespace
}  // namespace qorv
