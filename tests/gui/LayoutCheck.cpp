#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <fmt/format.h>
#include <filesystem>
#include <regex>

#include "base/ResourceStrings.h"
#include "settings/Config.h"
#include "platform/Stuff_AppFiles.h"
#include "support/MoFileWriter.h"
#include "support/TestSupport.h"
#include "gui/app/Colors.h"
#include "gui/app/QorvApplication.h"

namespace qorv::test {

namespace {

bool IsControl(const QWidget& w) {
  if (qobject_cast<const QScrollArea*>(&w)) return false;  // a holder of controls, not one
  if (qobject_cast<const QTabBar*>(&w)) return true;        // its scroll buttons are parts of it
  if (auto* label = qobject_cast<const QLabel*>(&w)) return !label->text().isEmpty() || !label->pixmap().isNull();
  return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w) ||
         qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
         qobject_cast<const QProgressBar*>(&w) || qobject_cast<const QAbstractScrollArea*>(&w);
}

std::string Name(const QWidget& w) {
  return QString("%1 '%2'")
      .arg(w.metaObject()->className(), w.objectName().isEmpty() ? "?" : w.objectName())
      .toStdString();
}

QRect WholeRect(const QWidget& w, const QWidget& top) { return QRect(w.mapTo(&top, QPoint(0, 0)), w.size()); }

// What the user sees of W: its rectangle in Top's coordinates, cut by every parent on the way.
QRect ShownRect(const QWidget& w, const QWidget& top) {
  QRect shown = WholeRect(w, top);
  for (const QWidget* p = w.parentWidget(); p && p != &top; p = p->parentWidget()) shown &= WholeRect(*p, top);
  return shown & top.rect();
}

// The controls on view that are not parts of other controls.
std::vector<const QWidget*> ShownControls(const QWidget& top) {
  std::vector<const QWidget*> controls;
  for (const QWidget* w : top.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&top) || w->isWindow() || !IsControl(*w) || ShownRect(*w, top).isEmpty()) continue;
    bool part = false;
    for (const QWidget* p = w->parentWidget(); p && p != &top && !part; p = p->parentWidget()) part = IsControl(*p);
    if (!part) controls.push_back(w);
  }
  return controls;
}

bool InScrollArea(const QWidget& w, const QWidget& top) {
  for (const QWidget* p = w.parentWidget(); p && p != &top; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

}  // namespace

std::vector<std::string> LayoutFaults(const QWidget& top) {
  const std::vector<const QWidget*> controls = ShownControls(top);
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const QWidget& w = *controls[i];
    const QSizePolicy policy = w.sizePolicy();
    int minWidth = w.minimumWidth() > 0 ? w.minimumWidth() : w.minimumSizeHint().width();
    int minHeight = w.minimumHeight() > 0 ? w.minimumHeight() : w.minimumSizeHint().height();
    // Wrapped text takes what width it gets and needs the height of its lines there.
    if (auto* label = qobject_cast<const QLabel*>(&w); label && label->wordWrap()) {
      minWidth = w.minimumWidth();
      minHeight = std::max(w.minimumHeight(), label->heightForWidth(w.width()));
    }
    if ((policy.horizontalPolicy() != QSizePolicy::Ignored && w.width() < minWidth) ||
        (policy.verticalPolicy() != QSizePolicy::Ignored && w.height() < minHeight))
      faults.push_back(fmt::format("{} squashed to {}x{}, needs {}x{}", Name(w), w.width(), w.height(), minWidth,
                                   minHeight));
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const QRect overlap = ShownRect(w, top) & ShownRect(*controls[j], top);
      if (overlap.isEmpty()) continue;
      faults.push_back(fmt::format("{} overlaps {}", Name(w), Name(*controls[j])));
    }
  }
  return faults;
}

std::vector<std::string> CutControls(const QWidget& top) {
  std::vector<std::string> faults;
  for (const QWidget* w : top.findChildren<QWidget*>()) {
    if (w->objectName() == "qt_toolbar_ext_button" && w->isVisibleTo(&top))
      faults.push_back(Name(*w->parentWidget()) + " hides commands behind its overflow button");
  }
  for (const QWidget* w : ShownControls(top)) {
    // A control that ignores its size (a scaled image) chose to be cut.
    const bool ignores = w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored &&
                         w->sizePolicy().verticalPolicy() == QSizePolicy::Ignored;
    if (!InScrollArea(*w, top) && !ignores && ShownRect(*w, top) != WholeRect(*w, top))
      faults.push_back(fmt::format("{} is cut by what holds it", Name(*w)));
    QSize needs;
    if (auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) {
      needs = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
    } else if (auto* push = qobject_cast<const QPushButton*>(w); push && !push->text().isEmpty()) {
      // The style's least width of a push button and its padding are no need of its text: the frame is.
      const int margin = push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push) + 1;
      const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
      needs = QSize(push->fontMetrics().horizontalAdvance(QString(push->text()).remove('&')) + 2 * margin + icon,
                    push->minimumSizeHint().height());
    } else if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
      auto* tool = qobject_cast<const QToolButton*>(w);
      if (!tool || tool->toolButtonStyle() != Qt::ToolButtonIconOnly) needs = button->minimumSizeHint();
    }
    if (needs.isValid() && (w->width() < needs.width() || w->height() < needs.height()))
      faults.push_back(fmt::format("{} shows {}x{} of the {}x{} its text needs", Name(*w), w->width(), w->height(),
                                   needs.width(), needs.height()));
  }
  return faults;
}

std::vector<std::string> FaintControls(const QWidget& top) {
  const QColor window = top.palette().color(QPalette::Window);
  std::vector<std::string> faults;
  for (const QWidget* w : ShownControls(top)) {
    if (!w->isEnabled()) continue;
    QRect inner;  // what is not sampled: the caption of a check box, the inside of a field
    bool sampled = true;
    if (auto* tool = qobject_cast<const QToolButton*>(w)) {
      sampled = tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly;
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
      const bool radio = qobject_cast<const QRadioButton*>(w);
      const int side = w->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                               nullptr, w);
      inner = QRect(side + 2, 0, w->width(), w->height());
    } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
               qobject_cast<const QComboBox*>(w)) {
      inner = w->rect().adjusted(2, 2, -2, -2);
    } else {
      sampled = false;
    }
    if (!sampled) continue;
    const QImage image = const_cast<QWidget*>(w)->grab().toImage();  // grabbing paints, it changes nothing
    const double scale = image.width() / std::max(1.0, double(w->width()));
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (inner.contains(QPoint(int(x / scale), int(y / scale)))) continue;
        best = std::max(best, ContrastRatio(image.pixelColor(x, y), window));
      }
    }
    if (best < 3.0) faults.push_back(fmt::format("{} stands out only {:.2f}:1", Name(*w), best));
  }
  return faults;
}

namespace {

// One text in pseudo-English.
std::string Pseudo(std::string_view english) {
  static const std::regex kept(R"(%[-+ 0#]*\d*(?:\.\d+)?[sdiuxXfgc%]|%\d|\{[^{}]*\}|<[^<>]*>|\[[^\[\]]*\]|&&)");
  static const std::map<char, const char*> accented = {
      {'a', "\xC3\xA1"}, {'e', "\xC3\xA9"}, {'i', "\xC3\xAD"}, {'o', "\xC3\xB6"}, {'u', "\xC3\xBC"},
      {'c', "\xC3\xA7"}, {'n', "\xC3\xB1"}, {'y', "\xC3\xBD"}, {'A', "\xC3\x81"}, {'E', "\xC3\x89"},
      {'I', "\xC3\x8D"}, {'O', "\xC3\x96"}, {'U', "\xC3\x9C"}, {'C', "\xC3\x87"}, {'N', "\xC3\x91"}};
  const auto word = [&](std::string_view letters) {
    std::string out;
    for (char c : letters) {
      auto it = accented.find(c);
      out += it == accented.end() ? std::string(1, c) : std::string(it->second);
    }
    // About 40 % more letters, within the word so that lines break where they did.
    for (std::size_t i = 0; i < (letters.size() * 2 + 2) / 5; ++i) out += "\xC3\xAB";
    return out;
  };
  const auto prose = [&](std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
      std::size_t end = i;
      while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) ++end;
      if (end > i) {
        out += word(text.substr(i, end - i));
        i = end;
      } else {
        out += text[i++];
      }
    }
    return out;
  };
  const std::string text(english);
  std::string out;
  std::size_t last = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), kept), end; it != end; ++it) {
    out += prose(std::string_view(text).substr(last, static_cast<std::size_t>(it->position()) - last));
    out += it->str();
    last = static_cast<std::size_t>(it->position() + it->length());
  }
  return out + prose(std::string_view(text).substr(last));
}

}  // namespace

void UsePseudoTranslation() {
  TMoPairs pairs = {{"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n"}};
  for (const TResourceString* text : AllResourceStrings()) {
    std::string original = std::string(text->Id()) + '\x04' + std::string(text->English());
    std::string translation = Pseudo(text->English());
    if (text->HasPlural()) {
      original += '\0' + std::string(text->EnglishPlural());
      translation += '\0' + Pseudo(text->EnglishPlural());
    }
    pairs.emplace_back(std::move(original), std::move(translation));
  }
  const std::filesystem::path folder = GetAppFilePath(TAppFileKind::LangFolder);
  std::filesystem::create_directories(folder);
  WriteFileBytes(folder / (std::string(kPseudoLanguage) + ".mo"), MoFile(pairs));
  // A main window made now keeps it.
  Config().Language = kPseudoLanguage;
  SetGuiLanguage(kPseudoLanguage);
}

}  // namespace qorv::test
