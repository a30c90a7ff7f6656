#include <QtTest/QTest>
#include <filesystem>

#include "GuiTestSupport.h"
#include "core/Config.h"
#include "core/Stuff_AppFiles.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/TQorvMain.h"

namespace qorv {
namespace {

using TQorvMainTest = GuiTest;

TEST_F(TQorvMainTest, OpensAndClosesOffscreen) {
  TQorvMain window;
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.objectName(), "QorvMain");
  EXPECT_EQ(window.windowTitle().toStdString(), ProgramTitle);
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
}

TEST_F(TQorvMainTest, NarrowedToFourFifthsOfTheDesktop) {
  SetScreenLayoutProbe([] { return TScreenLayout{QRect(0, 0, 1280, 1024), 1}; });
  TQorvMain window;
  EXPECT_EQ(window.width(), 1024);
}

TEST_F(TQorvMainTest, CloseSavesSettingsUnlessARestartAskedNotTo) {
  const std::filesystem::path settings = GetAppFilePath(TAppFileKind::SettingsFile);
  {
    SetSaveSettingsAtExit(false);
    TQorvMain window;
    window.show();
    window.close();
    EXPECT_FALSE(std::filesystem::exists(settings));
  }
  SetSaveSettingsAtExit(true);
  TQorvMain window;
  window.show();
  window.move(30, 40);
  window.close();
  ASSERT_TRUE(std::filesystem::exists(settings));
  Config() = TConfig();
  Config().Load();
  EXPECT_EQ(Config().GetWindowSize("QorvMain").Left, 30);
}

// Every form calls its retranslate() at creation and again after each language switch, while it lives.
TEST_F(TQorvMainTest, RetranslateRunsAtCreationAndOnEachSwitch) {
  int calls = 0;
  {
    QObject form;
    OnLanguageChanged(&form, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    SetGuiLanguage("en");
    SetGuiLanguage("en");
    EXPECT_EQ(calls, 3);
  }
  SetGuiLanguage("en");
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace qorv
