#include "gui/app/Colors.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <chrono>
#include <future>
#include <memory>

#include "platform/DesktopTheme.h"

namespace qorv {

int AppColorMode = kColorModeSystem;

int ColorModeFromSetting(const std::string& text) {
  if (text == "dark") return kColorModeDark;
  if (text == "light") return kColorModeLight;
  return kColorModeSystem;
}

QColor ColorFromBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

TAppColors& AppColors() {
  static TAppColors colors;
  return colors;
}

namespace {

TDarkModeProbe& Probe() {
  static TDarkModeProbe probe;
  return probe;
}

// Each question to the desktop starts a program. Its answer is kept for a moment, so that the steps of one start
// or one change of the settings share it.
struct TDesktopAnswer {
  std::shared_future<std::optional<bool>> Answer;
  std::chrono::steady_clock::time_point Asked;
};
constexpr std::chrono::seconds kDesktopAnswerKept{2};

TDesktopAnswer& Desktop() {
  static TDesktopAnswer answer;
  return answer;
}

}  // namespace

void SetDarkModeProbe(TDarkModeProbe probe) { Probe() = std::move(probe); }

void AskDesktopForDarkMode() {
  TDesktopAnswer& desktop = Desktop();
  const auto now = std::chrono::steady_clock::now();
  if (desktop.Answer.valid() && now - desktop.Asked < kDesktopAnswerKept) return;
  desktop.Answer = std::async(std::launch::async | std::launch::deferred, [] { return DesktopPrefersDark(); }).share();
  desktop.Asked = now;
}

bool IsSystemDarkMode() {
  std::optional<bool> desktop;
  if (Probe()) {
    desktop = Probe()();
  } else {
    AskDesktopForDarkMode();
    desktop = Desktop().Answer.get();
  }
  if (desktop) return *desktop;
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

bool IsDarkModeFor(int mode) {
  return mode == kColorModeDark || (mode == kColorModeSystem && IsSystemDarkMode());
}

void InitColors() {
  TAppColors& c = AppColors();
  c.IsDarkMode = IsDarkModeFor(AppColorMode);
  const bool d = c.IsDarkMode;
  c.ThemeColorA = ColorFromBgr(d ? 0x49474D : 0xA9A7AD);
  c.ThemeColorB = ColorFromBgr(d ? 0xF1F1EE : 0xFEFEFE);
  c.StatusColorError = ColorFromBgr(d ? 0x4434FF : 0x251BFF);
  c.StatusColorSpecialOK = ColorFromBgr(d ? 0xFFD060 : 0xFF0000);
  c.StatusColorNote = ColorFromBgr(0x0080FF);
  c.StatusColorUnchanged = ColorFromBgr(0x808080);
  c.StatusColorDefault = QColor();
}

QPalette LightPalette() {
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  return fusion->standardPalette();
}

QPalette DarkPalette() {
  const QColor window(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), text(0xEE, 0xEE, 0xEE), disabled(0x80, 0x80, 0x80);
  QPalette p;
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, disabled);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, QColor(0xFF, 0x55, 0x55));
  p.setColor(QPalette::Light, QColor(0x4A, 0x4A, 0x4A));
  p.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
  p.setColor(QPalette::Mid, QColor(0x2A, 0x2A, 0x2A));
  p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
  p.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
  p.setColor(QPalette::Link, QColor(0x6C, 0xB0, 0xF0));
  p.setColor(QPalette::LinkVisited, QColor(0xB0, 0x90, 0xF0));
  p.setColor(QPalette::Highlight, QColor(0x2F, 0x65, 0xCA));
  p.setColor(QPalette::HighlightedText, Qt::white);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, disabled);
  p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
  return p;
}

void ApplyAppStyle(int mode) {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(IsDarkModeFor(mode) ? DarkPalette() : LightPalette());
}

}  // namespace qorv
