/*
 * Checks how the colour mode is chosen and what follows from it: the palette, the application
 * style, its icons and the status colours of the lists. A mode comes from the setting's text, and
 * the automatic one asks the desktop probe and then the application palette. InitColors turns the
 * result into the colours that AppColors returns, while ApplyAppStyle installs a proxy over Fusion
 * with the matching palette. Style, palette, probe and AppColorMode belong to the whole
 * application, so tests set them before the call they check, and those that replace the style or
 * palette put them back at the end.
 */
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "GuiTestSupport.h"
#include "gui/app/Colors.h"

namespace qorv {
namespace {

using ColorsTest = GuiTest;

// Only the exact lower-case words "dark" and "light" select modes 2 and 3. Other case, a trailing
// space or an empty text all give 1, the automatic mode.
TEST(Colors, ModeFromSettingIsExact) {
  const std::pair<const char*, int> cases[] = {{"dark", 2}, {"light", 3}, {"auto", 1}, {"", 1}, {"Dark", 1},
                                                {"LIGHT", 1}, {"dark ", 1}};
  for (const auto& [text, mode] : cases) EXPECT_EQ(ColorModeFromSetting(text), mode) << text;
}

TEST(Colors, BgrIsConvertedToRgb) {
  // The lowest byte is red: 0x251BFF splits into blue 0x25, green 0x1B and red 0xFF.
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
  // In mode 1 the desktop's answer wins over the palette, and the palette decides only when there
  // is no answer. Modes 2 and 3 ignore both, so their rows set the desktop and the palette against
  // the mode.
  const Case cases[] = {
      {1, true, false, true},   {1, false, true, false}, {1, std::nullopt, true, true},
      {1, std::nullopt, false, false}, {2, false, false, true}, {3, true, true, false},
  };
  const QPalette saved = QApplication::palette();
  for (const Case& c : cases) {
    // Probe, palette and mode must all be in place before InitColors, which works out the colours
    // from them.
    SetDarkModeProbe([&] { return c.DesktopDark; });
    QApplication::setPalette(c.DarkPalette ? DarkPalette() : LightPalette());
    AppColorMode = c.Mode;
    InitColors();
    const TAppColors& colors = AppColors();
    EXPECT_EQ(colors.IsDarkMode, c.Dark) << c.Mode;
    EXPECT_EQ(colors.ThemeColorA, ColorFromBgr(c.Dark ? 0x49474D : 0xA9A7AD)) << c.Mode;
    // Colours that already read on the mode's lists are kept as designed.
    EXPECT_EQ(colors.StatusColorSpecialOK, ColorFromBgr(c.Dark ? 0xFFD060 : 0xFF0000)) << c.Mode;
    EXPECT_EQ(colors.ListStripe, c.Dark ? QColor(10, 10, 10) : QColor(245, 245, 245)) << c.Mode;
    // The default status has no colour of its own; an invalid QColor marks that in both modes.
    EXPECT_FALSE(colors.StatusColorDefault.isValid());
  }
  QApplication::setPalette(saved);
}

TEST_F(ColorsTest, AppStyleIsFusionWithTheModesPalette) {
  // The desktop reports dark throughout, so mode 1 has to come out dark and mode 3 has to be light
  // in spite of it.
  SetDarkModeProbe([] { return std::optional<bool>(true); });
  const QPalette saved = QApplication::palette();
  for (const auto& [mode, dark] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, false}}) {
    ApplyAppStyle(mode);
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->baseStyle()->name(), "fusion");
    // A window background with lightness below 128, the middle of the range, counts as dark.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).lightness() < 128, dark) << mode;
  }
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(saved);
}

// The style's icons are read when first drawn, look like Fusion's own, and still draw after their style is gone.
TEST_F(ColorsTest, StandardIconsDrawLikeFusionsAndOutliveTheirStyle) {
  SetDarkModeProbe([] { return std::optional<bool>(false); });
  const QPalette saved = QApplication::palette();
  // A separate Fusion instance supplies the reference icons, untouched by the changes of the
  // application style.
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  ApplyAppStyle(kColorModeLight);
  for (const QStyle::StandardPixmap kind : {QStyle::SP_FileIcon, QStyle::SP_DirIcon, QStyle::SP_DialogSaveButton}) {
    const QIcon icon = QApplication::style()->standardIcon(kind);
    const QIcon plain = fusion->standardIcon(kind);
    EXPECT_FALSE(icon.isNull()) << kind;
    EXPECT_EQ(icon.availableSizes(), plain.availableSizes()) << kind;
    for (const int side : {16, 32}) EXPECT_EQ(icon.pixmap(side).toImage(), plain.pixmap(side).toImage()) << kind;
  }
  // Both icons are fetched under the light style but first drawn after the dark one has replaced
  // it. Reading their pictures late must therefore not depend on the style that made them.
  const QIcon play = QApplication::style()->standardIcon(QStyle::SP_MediaPlay);
  const QIcon file = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  ApplyAppStyle(kColorModeDark);
  EXPECT_EQ(file.pixmap(32).toImage(), fusion->standardIcon(QStyle::SP_FileIcon).pixmap(32).toImage());
  // Still tinted, in the colour of the palette of the moment.
  const QImage shape = play.pixmap(16).toImage();
  // Partly transparent edge pixels are left out, since their stored colour is subject to rounding.
  // The count makes sure that an empty picture cannot pass.
  int opaque = 0;
  for (int y = 0; y < shape.height(); ++y)
    for (int x = 0; x < shape.width(); ++x)
      if (shape.pixelColor(x, y).alpha() == 255) {
        ++opaque;
        EXPECT_EQ(shape.pixelColor(x, y).rgb(), DarkPalette().color(QPalette::ButtonText).rgb());
      }
  EXPECT_GT(opaque, 0);
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(saved);
}

// At 16 pixels, where some kinds are read in that one size, every kind draws in every mode and state as Fusion's.
TEST_F(ColorsTest, StandardIconsAtSixteenPixelsAreFusionsInEveryMode) {
  const QPalette saved = QApplication::palette();
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  ApplyAppStyle(kColorModeLight);
  // Painting through QIcon::paint is checked besides asking for a pixmap, as the two can take
  // different ways through an icon's engine. The image starts transparent so that only the icon's
  // own pixels are compared.
  const auto drawn = [](const QIcon& icon, QIcon::Mode mode, QIcon::State state) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect(), Qt::AlignCenter, mode, state);
    return image;
  };
  for (int kind = 0; kind <= static_cast<int>(QStyle::SP_LineEditClearButton); ++kind) {
    const auto pixmap = static_cast<QStyle::StandardPixmap>(kind);
    // These three take their colour from the palette, so their pixels are not expected to match
    // Fusion's.
    if (pixmap == QStyle::SP_MediaPlay || pixmap == QStyle::SP_MediaSkipBackward ||
        pixmap == QStyle::SP_MediaSkipForward)
      continue;  // tinted
    // Fusion's icon is fetched once for each kind and reused for all eight pairs of mode and
    // state; only the application style's icon has to be fresh.
    const QIcon plain = fusion->standardIcon(pixmap);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
      for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
        // A fresh icon each time, so that paint is also the first use.
        EXPECT_EQ(QApplication::style()->standardIcon(pixmap).pixmap(QSize(16, 16), mode, state).toImage(),
                  plain.pixmap(QSize(16, 16), mode, state).toImage())
            << kind << " in mode " << mode << ", state " << state;
        EXPECT_EQ(drawn(QApplication::style()->standardIcon(pixmap), mode, state), drawn(plain, mode, state))
            << kind << " in mode " << mode << ", state " << state;
      }
    // An option's direction turns arrows round; the icons of one direction are not those of the other.
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    const QIcon mirrored = QApplication::style()->standardIcon(pixmap, &rightToLeft);
    EXPECT_EQ(mirrored.pixmap(QSize(16, 16)).toImage(),
              fusion->standardIcon(pixmap, &rightToLeft).pixmap(QSize(16, 16)).toImage())
        << kind << " from right to left";
  }
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(saved);
}

TEST(Colors, ContrastRatioFollowsTheWcagFormula) {
  // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance. White is 1 and black 0,
  // so 1.05 / 0.05 gives 21, whichever colour comes first; equal colours give 1.
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(0, 128, 0), QColor(0x2A, 0x2A, 0x2A)), 2.79, 0.01);  // green on the dark list
  EXPECT_DOUBLE_EQ(ContrastRatio(Qt::red, Qt::red), 1.0);
}

// Every status colour reads on the list of its mode: rows, stripes and the window around them, at 4.5:1 or more,
// and keeps its hue.
TEST_F(ColorsTest, StatusColoursReadOnTheListsOfBothModes) {
  // Both modes are explicit, so neither the desktop nor the application palette affects the
  // result, and the matching palette can be taken directly.
  for (const int mode : {kColorModeLight, kColorModeDark}) {
    AppColorMode = mode;
    InitColors();
    const TAppColors& colors = AppColors();
    const QPalette palette = mode == kColorModeDark ? DarkPalette() : LightPalette();
    // Each status is paired with the colour it was designed with. Error and special OK have one
    // design for each mode; the other three share one, which cannot read equally well on light and
    // dark. Green 0x008000 reaches only 2.79 on the dark list above, and grey 0x808080 about 3.95
    // on pure white, so such colours have to be adjusted to reach 4.5.
    const struct {
      const char* Name;
      QColor Color;
      QColor Designed;
    } statuses[] = {
        {"error", colors.StatusColorError, ColorFromBgr(mode == kColorModeDark ? 0x4434FF : 0x251BFF)},
        {"special OK", colors.StatusColorSpecialOK, ColorFromBgr(mode == kColorModeDark ? 0xFFD060 : 0xFF0000)},
        {"note", colors.StatusColorNote, ColorFromBgr(0x0080FF)},
        {"unchanged", colors.StatusColorUnchanged, ColorFromBgr(0x808080)},
        {"OK", colors.StatusColorOK, ColorFromBgr(0x008000)},
    };
    for (const auto& status : statuses) {
      for (const QColor& back : {palette.color(QPalette::Base), colors.ListStripe, palette.color(QPalette::Window)})
        EXPECT_GE(ContrastRatio(status.Color, back), 4.5) << status.Name << " on " << back.name().toStdString()
                                                         << " in mode " << mode;
      // Lightness may move as far as the contrast needs, but the hue by 3 degrees at most. Qt
      // gives greys the hue -1, so the unchanged colour cannot turn into, say, a blue at 240.
      EXPECT_NEAR(status.Color.hslHue(), status.Designed.hslHue(), 3) << status.Name;
    }
  }
}

}  // namespace
}  // namespace qorv
