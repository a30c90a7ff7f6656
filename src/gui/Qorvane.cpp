// Qorvane: the GUI program.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "settings/Config.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Colors.h"
#include "gui/app/CommandLineController.h"
#include "gui/app/FirstPaintExit.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/InsertTagWndU.h"
#include "gui/widgets/TagWindow.h"
#include "gui/main/TQorvMain.h"

int main(int argc, char** argv) {
  using namespace qorv;
  // The maintenance words run before Qt is touched, so that they need no display.
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (!words.empty()) {
    try {
      if (TCommandLineController().Process(words)) return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Error: %s\n", e.what());
      return 1;
    }
  }

  // The settings need no Qt: read first, so that the desktop's colours are asked for while Qt starts.
  LoadConfig();
  AppColorMode = ColorModeFromSetting(Config().ColorMode);
  // The desktop answers through another program: the window is built in light colours meanwhile, and turns dark
  // before it first shows when the answer says so.
  const bool followDesktop = AppColorMode == kColorModeSystem;
  if (followDesktop) {
    AskDesktopForDarkMode();
    AppColorMode = kColorModeLight;
  }
  TQorvApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(ProgramName));
  SetDesktopIdentity();
  const QPalette platformPalette = QGuiApplication::palette();
  ApplyAppStyle(AppColorMode);
  InitColors();
  // Before the window: its frames enable their insert-tag buttons only when a tag window exists.
  SetTagWindow(&TInsertTagWnd::Open);
  // Qt has taken its own options (-platform ...) out of argv.
  TQorvMainOptions options;
  options.SettingsRead = true;
  for (int i = 1; i < argc; ++i) options.Args << QString::fromLocal8Bit(argv[i]);
  TQorvMain window(options);
  if (followDesktop) {
    AppColorMode = kColorModeSystem;
    if (IsSystemDarkMode(platformPalette)) {
      QApplication::setPalette(DarkPalette());
      window.ApplyColorMode();
    }
  }
  TFirstPaintExit::InstallIfAsked(window);
  window.show();
  return QApplication::exec();
}
