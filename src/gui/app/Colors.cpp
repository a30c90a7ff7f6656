#include "gui/app/Colors.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <iterator>
#include <memory>
#include <unordered_map>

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

bool IsSystemDarkMode(const QPalette& palette) {
  std::optional<bool> desktop;
  if (Probe()) {
    desktop = Probe()();
  } else {
    AskDesktopForDarkMode();
    desktop = Desktop().Answer.get();
  }
  if (desktop) return *desktop;
  return palette.color(QPalette::Window).lightness() < 128;
}

bool IsDarkModeFor(int mode) {
  return mode == kColorModeDark || (mode == kColorModeSystem && IsSystemDarkMode());
}

namespace {

double Luminance(const QColor& color) {
  const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  const QColor rgb = color.toRgb();
  return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& color, const std::vector<QColor>& backgrounds, double minimum) {
  const auto enough = [&](const QColor& c) {
    return std::all_of(backgrounds.begin(), backgrounds.end(),
                       [&](const QColor& back) { return ContrastRatio(c, back) >= minimum; });
  };
  if (enough(color) || backgrounds.empty()) return color;
  double average = 0;
  for (const QColor& back : backgrounds) average += Luminance(back);
  const bool lighten = average / static_cast<double>(backgrounds.size()) < 0.18;
  const QColor hsl = color.toHsl();
  // Steps of 1/255 in lightness: the smallest change that still reads keeps the colour closest to its design.
  for (int step = 1; step <= 255; ++step) {
    const double lightness = std::clamp(hsl.lightnessF() + (lighten ? step : -step) / 255.0, 0.0, 1.0);
    const QColor candidate = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness).toRgb();
    if (enough(candidate) || lightness == 0.0 || lightness == 1.0) return candidate;
  }
  return color;
}

void InitColors() {
  TAppColors& c = AppColors();
  c.IsDarkMode = IsDarkModeFor(AppColorMode);
  const bool d = c.IsDarkMode;
  const QPalette palette = d ? DarkPalette() : LightPalette();
  c.ListStripe = d ? QColor(10, 10, 10) : QColor(245, 245, 245);
  const std::vector<QColor> backgrounds{palette.color(QPalette::Base), c.ListStripe, palette.color(QPalette::Window)};
  const auto readable = [&](std::uint32_t bgr) { return Readable(ColorFromBgr(bgr), backgrounds); };
  c.ThemeColorA = ColorFromBgr(d ? 0x49474D : 0xA9A7AD);
  c.ThemeColorB = ColorFromBgr(d ? 0xF1F1EE : 0xFEFEFE);
  c.StatusColorError = readable(d ? 0x4434FF : 0x251BFF);
  c.StatusColorSpecialOK = readable(d ? 0xFFD060 : 0xFF0000);
  c.StatusColorNote = readable(0x0080FF);
  c.StatusColorUnchanged = readable(0x808080);
  c.StatusColorOK = readable(0x008000);
  c.StatusColorDefault = QColor();
}

namespace {

// The kinds whose small pixmap is, in every mode, the 16-pixel image of the full icon when off: the menus and buttons
// draw them at that size. None of them is tinted. Only the closed folder shows another image when on (open), so the
// others' small pixmap serves a checked button too.
constexpr int kSmallIconSide = 16;
constexpr QStyle::StandardPixmap kSmallKinds[] = {
    QStyle::SP_TrashIcon, QStyle::SP_ComputerIcon, QStyle::SP_DriveNetIcon, QStyle::SP_DirOpenIcon,
    QStyle::SP_FileIcon, QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogDetailedView,
    QStyle::SP_FileDialogInfoView, QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogListView,
    QStyle::SP_DirIcon, QStyle::SP_DialogCancelButton, QStyle::SP_DialogHelpButton, QStyle::SP_DialogOpenButton,
    QStyle::SP_DialogSaveButton, QStyle::SP_DialogResetButton, QStyle::SP_ArrowUp, QStyle::SP_ArrowDown,
    QStyle::SP_ArrowBack, QStyle::SP_CommandLink,
};

class TTintedIconEngine : public QIconEngine {
 public:
  explicit TTintedIconEngine(QIcon source) : source_(std::move(source)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap result = source_.pixmap(size, QIcon::Normal, state);
    if (result.isNull()) return result;
    const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), QGuiApplication::palette().color(group, QPalette::ButtonText));
    return result;
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap shape = pixmap(rect.size() * scale, mode, state);
    shape.setDevicePixelRatio(scale);
    painter->drawPixmap(rect, shape);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return source_.actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return source_.availableSizes(mode, state);
  }
  QIconEngine* clone() const override { return new TTintedIconEngine(source_); }
  QString key() const override { return QStringLiteral("qorv-tinted"); }

 private:
  QIcon source_;
};

// Asks its source for the icon at the first use that needs images, not at creation. Where the source has a small
// icon of kSmallIconSide pixels, drawing at just that size reads only that one image.
class TLazyIconEngine : public QIconEngine {
 public:
  using TSource = std::function<const QIcon&(bool small)>;
  TLazyIconEngine(TSource source, bool hasSmall, bool smallWhenOn)
      : source_(std::move(source)), hasSmall_(hasSmall), smallWhenOn_(smallWhenOn) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return For(size, state).pixmap(size, mode, state);
  }
  // Size in device pixels.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return For(scale == 1 ? size : QSize(), state).pixmap(size / scale, scale, mode, state);
  }
  // As the icon's own engine paints: Rect is already aligned, so its pixmap fills it.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, For(scale == 1 ? rect.size() : QSize(), state).pixmap(rect.size(), scale, mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return For(size, state).actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return For({}, state).availableSizes(mode, state);
  }
  // Checked by every button's size hint: answered without reading, as a style's own icon is never empty.
  bool isNull() override { return false; }
  QIconEngine* clone() const override { return new TLazyIconEngine(source_, hasSmall_, smallWhenOn_); }
  QString key() const override { return QStringLiteral("qorv-lazy"); }

 private:
  const QIcon& For(const QSize& size, QIcon::State state) {
    return source_(hasSmall_ && (state == QIcon::Off || smallWhenOn_) &&
                   size == QSize(kSmallIconSide, kSmallIconSide));
  }
  TSource source_;
  bool hasSmall_;
  // The small pixmap is the off image: right when on too, unless the kind shows another image then.
  bool smallWhenOn_;
};

// Fusion, with outlines that show where a control is and with monochrome icons.
class TAppStyle : public QProxyStyle {
 public:
  TAppStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Fusion frames check boxes, radio buttons and fields in a shade of the window colour, which hardly shows in
    // either mode (below 2:1); an enabled control gets an outline that stands out at least 3:1.
    switch (element) {
      case PE_IndicatorCheckBox:
      case PE_IndicatorItemViewItemCheck:
        DrawOutline(*option, painter, CheckFrame(*option), false);
        break;
      case PE_IndicatorRadioButton:
        DrawOutline(*option, painter, CheckFrame(*option), true);
        break;
      case PE_FrameLineEdit:
        DrawOutline(*option, painter, option->rect.adjusted(0, 0, -1, -1), false);
        break;
      default:
        break;
    }
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if ((control == CC_ComboBox && option->subControls & SC_ComboBoxFrame) ||
        (control == CC_SpinBox && option->subControls & SC_SpinBoxFrame))
      DrawOutline(*option, painter, option->rect.adjusted(0, 0, -1, -1), false);
  }

  // An icon is the same every time for the same kind and direction, whatever the widget: it is read when something
  // first draws it and then shared, since reading one decodes every size of its images. Of an option only its
  // direction counts (an arrow points the other way from right to left).
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget*) const override {
    const bool withOption = option != nullptr;
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    // With an icon theme the style gives the theme's icons, which are read lazily and a size at a time anyway.
    const bool hasSmall = (!QGuiApplication::desktopSettingsAware() || QIcon::themeName().isEmpty()) &&
                          std::find(std::begin(kSmallKinds), std::end(kSmallKinds), icon) != std::end(kSmallKinds);
    return QIcon(new TLazyIconEngine(
        [icons = icons_, icon, withOption, direction](bool small) -> const QIcon& {
          const int key = icon * 4 + (direction == Qt::RightToLeft ? 2 : 0) + (withOption ? 1 : 0);
          auto [entry, added] = (small ? icons->Small : icons->Full).try_emplace(key);
          if (!added) return entry->second;
          QStyleOption only;
          only.direction = direction;
          const QStyleOption* asked = withOption ? &only : nullptr;
          // An icon may outlive its style: the style of the moment reads it then.
          const QStyle* style = icons->Style ? static_cast<const QStyle*>(icons->Style.data()) : QApplication::style();
          if (small)
            entry->second = QIcon(style->standardPixmap(icon, asked));
          else if (icons->Style)
            entry->second = icons->Style->Resolve(icon, asked);
          else
            entry->second = style->standardIcon(icon, asked);
          return entry->second;
        },
        hasSmall, icon != SP_DirIcon));
  }

 private:
  QIcon Resolve(StandardPixmap icon, const QStyleOption* option) const {
    const QIcon plain = QProxyStyle::standardIcon(icon, option, nullptr);
    switch (icon) {
      // Fusion's black shapes; its other icons have colours or a light fill of their own.
      case SP_MediaPlay:
      case SP_MediaSkipBackward:
      case SP_MediaSkipForward:
        return TintedIcon(plain);
      default:
        return plain;
    }
  }

  // The box Fusion draws: a square of the indicator's size, centred in the option's rectangle.
  static void DrawOutline(const QStyleOption& option, QPainter* painter, const QRect& rect, bool round) {
    if (!(option.state & State_Enabled)) return;
    const QPalette& palette = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, round);
    painter->setBrush(Qt::NoBrush);
    // A round outline is smoothed, which blends its pixels with what lies around: a wider pen keeps some whole.
    painter->setPen(QPen(Readable(palette.color(QPalette::Disabled, QPalette::Text),
                                  {palette.color(QPalette::Window), palette.color(QPalette::Base),
                                   palette.color(QPalette::Button)},
                                  3.0),
                         round ? 1.5 : 1.0));
    if (round)
      painter->drawEllipse(QRectF(rect).adjusted(0.75, 0.75, -0.75, -0.75));
    else
      painter->drawRect(rect);
    painter->restore();
  }

  static QRect CheckFrame(const QStyleOption& option) {
    const int side = std::min(option.rect.width(), option.rect.height());
    QRect frame(0, 0, side - 1, side - 1);
    frame.moveCenter(option.rect.center());
    return frame;
  }

  // GUI thread only, like the style itself.
  struct TIcons {
    QPointer<TAppStyle> Style;
    std::unordered_map<int, QIcon> Full;
    std::unordered_map<int, QIcon> Small;
  };
  const std::shared_ptr<TIcons> icons_ = std::make_shared<TIcons>(TIcons{this, {}, {}});
};

}  // namespace

QIcon TintedIcon(const QIcon& source) { return QIcon(new TTintedIconEngine(source)); }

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
  QApplication::setStyle(new TAppStyle);
  QApplication::setPalette(IsDarkModeFor(mode) ? DarkPalette() : LightPalette());
}

void SetAppColorMode(int mode) {
  AppColorMode = mode;
  QApplication::setPalette(IsDarkModeFor(mode) ? DarkPalette() : LightPalette());
  InitColors();
}

}  // namespace qorv
