/*
 * Checks what the window does with settings, language, colours, the help entries and the check for
 * updates. The fixture fixes the clock and the language before a window exists, because both are
 * used while it is created or first shown. Update tests write a state file, point VendorHost at a
 * server on this machine, show the window and then look at the notice, the requests and the file.
 * Settings are changed through OnDialog, which works the real dialog's widgets.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QSignalSpy>
#include <QTableView>
#include <chrono>
#include <filesystem>
#include <map>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "platform/IniFile.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Colors.h"
#include "gui/main/Updater.h"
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

// The fixed present moment. Times count in days, so 1.0 / 24 below is an hour and 2 is two days.
constexpr TDateTime kNow = 46000.5;

// The clock is shared by the whole process, so the destructor takes the fixed one out again. The
// language is set because an empty one opens a dialog at creation, which would upset the counts.
class TQorvMainToolsTest : public GuiTest {
 protected:
  TQorvMainToolsTest() {
    Config().Language = "en";
    SetUpdateClock([] { return kNow; });
  }
  ~TQorvMainToolsTest() override { SetUpdateClock({}); }

  static TQorvMainOptions Options() { return {{}, false}; }
  // Writes what an earlier check would have left behind. It has to run before the window is shown,
  // since the first showing reads it.
  void WriteState(bool hasUpdate, TDateTime time) {
    TIniFile ini(GetAppFilePath(TAppFileKind::UpdateStateFile));
    ini.WriteBool("update", "has_update", hasUpdate);
    ini.WriteInteger("update", "currentversion", ProgramVersion);
    ini.WriteFloat("update", "time", time);
    ini.WriteString("update", "client", "C0FFEE");
    ini.UpdateFile();
  }

  // Makes requests go straight to the server on this machine, even where a proxy is configured.
  test::TScopedEnv noProxy_{"no_proxy", "*"};
};

TEST_F(TQorvMainToolsTest, AnEmptyLanguageAsksAtCreation) {
  Config().Language = "";
  {
    TQorvMain window(Options());
    // Counted before any show(): the question belongs to creating the window.
    EXPECT_EQ(services.Count("dialog"), 1);
    EXPECT_EQ(services.Last("dialog"), "SelectLanguage");
  }
  // Clears the record, so the 0 below speaks of the second window alone.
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
  // Cancel has to come first. After OK the setting would stay on, and the cancelled round could no
  // longer expect it to be off.
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    const int runs = window.Preview().RunCount();
    services.OnDialog = [ok](QDialog& dialog) {
      auto& settings = dynamic_cast<TSettings&>(dialog);
      // Ticked in both rounds, so the one difference is whether OK is clicked. Without the click
      // the dialog's result stays at rejected.
      settings.chkShowGrid->setChecked(true);
      if (ok) settings.btnOK->click();
      return dialog.result();
    };
    Control<QAction>(window, "mniSettings").trigger();
    EXPECT_EQ(services.Last("dialog"), "Settings");
    EXPECT_EQ(Config().ListGrid, ok);
    EXPECT_EQ(Control<TItemsGrid>(window, "lstItems").showGrid(), ok);
    // Forced: "Auto test" is off.
    EXPECT_EQ(window.Preview().RunCount() - runs, ok ? 1 : 0);
  }
}

// The strongest pixel of an icon: its colour, whatever its edges blend with.
QColor IconInk(const QIcon& icon) {
  const QImage image = icon.pixmap(16, 16).toImage();
  QColor ink;
  // The first pixel is taken because ink is not valid yet; after that a pixel has to be more
  // opaque to replace it, so of equal ones the first stays.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > ink.alpha() || !ink.isValid()) ink = image.pixelColor(x, y);
  return ink;
}

// A colour mode chosen in Settings applies at once, with no restart: palette, status colours, icons, the list.
TEST_F(TQorvMainToolsTest, ColorModeChangeAppliesAtOnce) {
  // Style and palette belong to the application, not to the window, so they are kept here and put
  // back after the block.
  const QPalette saved = QApplication::palette();
  ApplyAppStyle(kColorModeLight);
  {
    TQorvMain window(Options());
    window.show();
    auto& grid = Control<TItemsGrid>(window, "lstItems");
    // Below the rows: the list's own background.
    const auto listColour = [&grid] {
      // Takes the pixel 5 from the left and 5 from the bottom. The list is empty, so no row can
      // cover it.
      return grid.viewport()->grab().toImage().pixelColor(5, grid.viewport()->height() - 5);
    };
    const auto& start = Control<QPushButton>(window, "btnStartBatch");
    EXPECT_GT(listColour().lightness(), 128);
    EXPECT_LT(IconInk(start.icon()).lightness(), 128);
    services.OnDialog = [](QDialog& dialog) {
      auto& settings = dynamic_cast<TSettings&>(dialog);
      // Chosen by its stored value, so the test does not depend on the order of the entries.
      settings.cbColorMode->setCurrentIndex(settings.cbColorMode->findData("dark"));
      settings.btnOK->click();
      return dialog.result();
    };
    Control<QAction>(window, "mniSettings").trigger();
    // No message may appear, as nothing is left for a restart to do.
    EXPECT_EQ(services.Count("info"), 0);
    EXPECT_EQ(AppColorMode, kColorModeDark);
    EXPECT_TRUE(AppColors().IsDarkMode);
    EXPECT_LT(listColour().lightness(), 128);
    EXPECT_GT(IconInk(start.icon()).lightness(), 128);
    EXPECT_EQ(grid.palette().color(QPalette::AlternateBase),
              Config().ListStripes ? AppColors().ListStripe : grid.palette().color(QPalette::Base));
  }
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // Comes after the style, so that setting the style cannot replace the palette again.
  QApplication::setPalette(saved);
}

TEST_F(TQorvMainToolsTest, HelpEntriesAboutForumAndCheck) {
  TQorvMain window(Options());
  window.findChild<QAction*>("mniAbout")->trigger();
  EXPECT_EQ(services.Last("dialog"), "About");
  Control<QAction>(window, "mniForum").trigger();
  EXPECT_EQ(services.Last("url"), QString::fromUtf8(ProgramWebAddress) + "/forum_show");
  Control<QAction>(window, "mniCheckNewVersion").trigger();
  EXPECT_EQ(services.Last("error"), "Error\n\nCould not check for updates.\n\nNo update server is configured.");
  // About has already been counted as a dialog, so the undo window is measured as one more than
  // this.
  const int dialogs = services.Count("dialog");
  window.findChild<QAction*>("mniUndoBatch")->trigger();
  EXPECT_EQ(services.Count("dialog"), dialogs + 1) << "Undo batch opens the undo window";
}

// Settings and About open centred on the main window wherever it stands, not where they were last closed.
TEST_F(TQorvMainToolsTest, SettingsAndAboutOpenCentredOnTheWindow) {
  TQorvMain window(Options());
  window.show();
  // Gives both dialogs a stored size and position. The position must be ignored.
  for (const char* name : {"Settings", "About"}) Config().GetWindowSize(name) = TWindowSize{-1, -1, 568, 370, 1, false};
  std::map<QString, QPoint> offsets;
  services.OnDialog = [&](QDialog& dialog) {
    // Really shown, because a dialog's place is settled when it appears. The distance between the
    // two centres is noted under the dialog's name.
    dialog.show();
    QApplication::processEvents();
    offsets[dialog.objectName()] = dialog.geometry().center() - window.geometry().center();
    dialog.hide();
    return int(QDialog::Rejected);
  };
  // Two places, since a dialog that opened at a fixed spot could happen to be centred for one of
  // them.
  for (const QPoint at : {QPoint(0, 0), QPoint(40, 30)}) {
    window.move(at);
    offsets.clear();
    Control<QAction>(window, "mniSettings").trigger();
    window.findChild<QAction*>("mniAbout")->trigger();
    ASSERT_EQ(offsets.size(), 2u);
    // Within a pixel: an odd size has no middle pixel.
    for (const auto& [name, offset] : offsets)
      EXPECT_LE(offset.manhattanLength(), 2) << name.toStdString() << " at " << offset.x() << "," << offset.y();
  }
}

TEST_F(TQorvMainToolsTest, FirstShowingShowsAStoredNoticeWithoutRequest) {
  LoopbackServer server(std::map<std::string, std::string>{});
  Config().VendorHost = server.Url("");
  // Checked an hour ago with an update found: recent enough to show the notice without asking the
  // server again.
  WriteState(true, kNow - 1.0 / 24);
  TQorvMain window(Options());
  // isVisibleTo() tells whether the notice would show along with its window, so it can be asked
  // before the window is on screen.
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
  // A folder in the place of the file cannot be read as one, whatever rights the user running the
  // test has.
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
  // Two days old and without an update, so the first showing starts a check. The request awaited
  // below depends on it.
  WriteState(false, kNow - 2);
  const std::string before = test::ReadFileBytes(GetAppFilePath(TAppFileKind::UpdateStateFile));
  {
    TQorvMain window(Options());
    window.show();
    // Waits until the request has arrived, so the window is closed in the middle of the check and
    // not before it.
    server.WaitForRequest();
    window.close();
  }
  // Lets events still queued for the destroyed window come up before the reply is let go.
  QApplication::processEvents();
  server.Release();
  EXPECT_EQ(test::ReadFileBytes(GetAppFilePath(TAppFileKind::UpdateStateFile)), before);
}

}  // namespace
}  // namespace qorv
