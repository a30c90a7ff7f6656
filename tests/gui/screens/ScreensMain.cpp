// qorv_screens <folder>: draws every registered screen to <folder>/<name>-light.png and <name>-dark.png inside the
// test sandbox, then checks that each image exists and is not blank. Exit status 1 names what failed.
// qorv_screens <folder> <language>: the same with every screen in that language ("de", or "qps" for the
// pseudo-translation that --check speaks).
// qorv_screens --check: builds every screen in the pseudo-translation, light and dark, at its minimum size, and
// fails on any control that is squashed, overlapped, cut, hidden or too faint (see LayoutCheck.h).
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "settings/Config.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"
#include "../LayoutCheck.h"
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

namespace {

// While checking, every screen speaks the pseudo-translation, the German ones too.
bool g_checking = false;
// The language every screen starts in.
std::string g_language = "en";

}  // namespace

std::string LanguageInForce() { return CurrentLanguage().empty() ? "en" : CurrentLanguage(); }

std::unique_ptr<QWidget> German(const TScreenMaker& make) {
  if (!g_checking) SetGuiLanguage("de");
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

// Calls Each(screen, mode name) for every screen, first in the light mode, then in the dark one; counts the
// screens for which it returns false.
int ForEveryScreenInBothModes(const std::function<bool(const TScreen&, const char*)>& each) {
  int failures = 0;
  for (const auto& [mode, suffix] : {std::pair{kColorModeLight, "light"}, std::pair{kColorModeDark, "dark"}}) {
    AppColorMode = mode;
    ApplyAppStyle(mode);
    InitColors();
    for (const TScreen& screen : AllScreens()) failures += each(screen, suffix) ? 0 : 1;
  }
  return failures;
}

int DrawAll(const std::filesystem::path& folder) {
  return ForEveryScreenInBothModes([&folder](const TScreen& screen, const char* suffix) {
    const std::filesystem::path file = folder / (screen.Name + "-" + suffix + ".png");
    std::filesystem::remove(file);
    try {
      // Every screen starts in its language, whatever the one before it spoke.
      if (CurrentLanguage() != g_language) SetGuiLanguage(g_language);
      std::unique_ptr<QWidget> widget = screen.Make();
      widget->show();
      QApplication::processEvents();
      widget->grab().save(QString::fromStdString(file.string()));
      widget->close();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
    }
    if (IsDrawn(file)) return true;
    std::fprintf(stderr, "%s: missing or blank\n", file.c_str());
    return false;
  });
}

int CheckAll() {
  g_checking = true;
  return ForEveryScreenInBothModes([](const TScreen& screen, const char* suffix) {
    SetGuiLanguage("en");
    test::UsePseudoTranslation();
    std::vector<std::string> faults;
    try {
      std::unique_ptr<QWidget> widget = screen.Make();
      widget->show();
      QApplication::processEvents();
      // Windows at their least size; a panel or frame keeps the size that its screen gives it, as in its window.
      if (qobject_cast<QDialog*>(widget.get()) || qobject_cast<QMainWindow*>(widget.get()))
        widget->resize(widget->minimumSizeHint().expandedTo(widget->minimumSize()));
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      for (auto check : {&test::LayoutFaults, &test::CutControls, &test::FaintControls})
        for (std::string& fault : check(*widget)) faults.push_back(std::move(fault));
      widget->close();
    } catch (const std::exception& e) {
      faults.push_back(e.what());
    }
    for (const std::string& fault : faults)
      std::fprintf(stderr, "%s (%s): %s\n", screen.Name.c_str(), suffix, fault.c_str());
    return faults.empty();
  });
}

}  // namespace

}  // namespace qorv::screens

int main(int argc, char** argv) {
  using namespace qorv;
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: qorv_screens <folder> [language] | --check\n");
    return 2;
  }
  if (argc == 3) screens::g_language = argv[2];
  const bool check = std::string(argv[1]) == "--check";
  const std::filesystem::path folder = std::filesystem::absolute(check ? "." : argv[1]);
  if (!check) std::filesystem::create_directories(folder);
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
  if (screens::g_language == test::kPseudoLanguage) test::UsePseudoTranslation();
  const int failures = check ? screens::CheckAll() : screens::DrawAll(folder);
  test::LeaveSandbox();
  if (check)
    std::printf("%zu screens checked in the pseudo-translation, %d with faults\n", screens::AllScreens().size() * 2,
                failures);
  else
    std::printf("%zu screens drawn into %s, %d failed\n", screens::AllScreens().size() * 2, folder.c_str(), failures);
  return failures == 0 ? 0 : 1;
}
