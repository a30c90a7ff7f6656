#pragma once
// The screens of qorv_screens. Each GUI area adds one file that registers its named screens:
//
//   QORV_SCREEN("error-box") { return std::unique_ptr<QWidget>(MakeMessageBox(...)); }
//
// A screen builds its widget, filled with sample items, for the colours in force; the tool draws it once in the
// light and once in the dark mode.

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qorv::screens {

using TScreenMaker = std::function<std::unique_ptr<QWidget>()>;

struct TScreen {
  std::string Name;
  TScreenMaker Make;
};

std::vector<TScreen>& AllScreens();

// The editor frame of the method Id with Settings (JSON) merged over its defaults; the screen owns the method, as
// the method list would.
std::unique_ptr<QWidget> FrameScreen(const char* id, const char* settings);

// The language the screen is drawn in: the settings of a main window it makes take it, so that the window keeps it.
std::string LanguageInForce();

// What Make builds while the GUI speaks German, the shipped translation; the next screen starts in English.
std::unique_ptr<QWidget> German(const TScreenMaker& make);

struct TScreenRegistrar {
  TScreenRegistrar(std::string name, TScreenMaker make);
};

}  // namespace qorv::screens

#define QORV_SCREEN_CAT2(a, b) a##b
#define QORV_SCREEN_CAT(a, b) QORV_SCREEN_CAT2(a, b)
#define QORV_SCREEN(name)                                                                          \
  static std::unique_ptr<QWidget> QORV_SCREEN_CAT(MakeScreen_, __LINE__)();                        \
  static const ::qorv::screens::TScreenRegistrar QORV_SCREEN_CAT(screenRegistrar_, __LINE__)(      \
      name, &QORV_SCREEN_CAT(MakeScreen_, __LINE__));                                              \
  static std::unique_ptr<QWidget> QORV_SCREEN_CAT(MakeScreen_, __LINE__)()
