// qorv_screens <folder>: draws every registered screen to <folder>/<name>-light.png and <name>-dark.png inside the
// test sandbox, then checks that each image exists and is not blank. Exit status 1 names what failed.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <set>

#include "items/Config.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"
#include "Screens.h"
#include "support/TestSupport.h"

namespace qorv::screens {

std::vector<TScreen>& AllScreens() {
  static std::vector<TScreen> screens;
  return screens;
}

TScreenRegistrar::TScreenRegistrar(std::string name, TScreenMaker make) {
  AllScreens().push_back({std::move(name), std::move(make)});
}

std::unique_ptr<QWidget> German(const TScreenMaker& make) {
  SetGuiLanguage("de");
  return make();
}

namespace {

// Drawn and not a single flat colour.
bool IsDrawn(const std::filesystem::path& file) {
  QImage image;
  if (!image.load(QString::fromStdString(file.string())) || image.isNull()) return false;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != first) return true;
  return false;
}

int DrawAll(const std::filesystem::path& folder) {
  int failures = 0;
  for (const auto& [mode, suffix] : {std::pair{kColorModeLight, "light"}, std::pair{kColorModeDark, "dark"}}) {
    AppColorMode = mode;
    ApplyAppStyle(mode);
    InitColors();
    for (const TScreen& screen : AllScreens()) {
      const std::filesystem::path file = folder / (screen.Name + "-" + suffix + ".png");
      std::filesystem::remove(file);
      try {
        // Every screen starts in English, whatever the one before it spoke.
        if (!TLang::IsDefaultLanguage()) SetGuiLanguage("en");
        std::unique_ptr<QWidget> widget = screen.Make();
        widget->show();
        QApplication::processEvents();
        widget->grab().save(QString::fromStdString(file.string()));
        widget->close();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
      }
      if (!IsDrawn(file)) {
        std::fprintf(stderr, "%s: missing or blank\n", file.c_str());
        ++failures;
      }
    }
  }
  return failures;
}

}  // namespace

}  // namespace qorv::screens

int main(int argc, char** argv) {
  using namespace qorv;
  if (argc != 2) {
    std::fprintf(stderr, "usage: qorv_screens <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(folder);
  test::EnterSandbox();
  appfiles::testing::ResetAppFolders((test::SandboxDir() / "exe").string() + "/");
  // The translations that the build made, for the screens in other languages.
  const std::filesystem::path lang = GetAppFilePath(TAppFileKind::LangFolder);
  std::filesystem::create_directories(lang);
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QORV_BUILD_DIR) / "Lang"))
    if (entry.path().extension() == ".mo") std::filesystem::copy_file(entry.path(), lang / entry.path().filename());
  // A language is set, so that the main window does not ask for one in a real dialog.
  Config().Language = "en";
  int qtArgc = 1;
  TQorvApplication app(qtArgc, argv);
  const int failures = screens::DrawAll(folder);
  test::LeaveSandbox();
  std::printf("%zu screens drawn into %s, %d failed\n", screens::AllScreens().size() * 2, folder.c_str(), failures);
  return failures == 0 ? 0 : 1;
}
