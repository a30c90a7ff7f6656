#include <QApplication>
#include <QStyle>

#include "GuiTestSupport.h"
#include "gui/app/Colors.h"

namespace qorv {
namespace {

using ColorsTest = GuiTest;

TEST(Colors, ModeFromSettingIsExact) {
  const std::pair<const char*, int> cases[] = {{"dark", 2}, {"light", 3}, {"auto", 1}, {"", 1}, {"Dark", 1},
                                                {"LIGHT", 1}, {"dark ", 1}};
  for (const auto& [text, mode] : cases) EXPECT_EQ(ColorModeFromSetting(text), mode) << text;
}

TEST(Colors, BgrIsConvertedToRgb) {
  EXPECT_EQ(ColorFromBgr(0x251BFF), QColor(0xFF, 0x1B, 0x25));
  EXPECT_EQ(ColorFromBgr(0x0080FF), QColor(0xFF, 0x80, 0x00));
}

TEST_F(ColorsTest, ModesAndTheDesktopChooseTheColours) {
  struct Case {
    int Mode;
    std::optional<bool> DesktopDark;
    bool DarkPalette;  // the application palette, asked when the desktop does not say
    bool Dark;
  };
  const Case cases[] = {
      {1, true, false, true},   {1, false, true, false}, {1, std::nullopt, true, true},
      {1, std::nullopt, false, false}, {2, false, false, true}, {3, true, true, false},
  };
  const QPalette saved = QApplication::palette();
  for (const Case& c : cases) {
    SetDarkModeProbe([&] { return c.DesktopDark; });
    QApplication::setPalette(c.DarkPalette ? DarkPalette() : LightPalette());
    AppColorMode = c.Mode;
    InitColors();
    const TAppColors& colors = AppColors();
    EXPECT_EQ(colors.IsDarkMode, c.Dark) << c.Mode;
    EXPECT_EQ(colors.StatusColorError, ColorFromBgr(c.Dark ? 0x4434FF : 0x251BFF)) << c.Mode;
    EXPECT_EQ(colors.ThemeColorA, ColorFromBgr(c.Dark ? 0x49474D : 0xA9A7AD)) << c.Mode;
    EXPECT_EQ(colors.StatusColorSpecialOK, ColorFromBgr(c.Dark ? 0xFFD060 : 0xFF0000)) << c.Mode;
    EXPECT_EQ(colors.StatusColorNote, ColorFromBgr(0x0080FF));
    EXPECT_FALSE(colors.StatusColorDefault.isValid());
  }
  QApplication::setPalette(saved);
}

TEST_F(ColorsTest, AppStyleIsFusionWithTheModesPalette) {
  SetDarkModeProbe([] { return std::optional<bool>(true); });
  const QPalette saved = QApplication::palette();
  for (const auto& [mode, dark] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, false}}) {
    ApplyAppStyle(mode);
    EXPECT_EQ(QApplication::style()->name(), "fusion");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).lightness() < 128, dark) << mode;
  }
  QApplication::setPalette(saved);
}

}  // namespace
}  // namespace qorv
