// The foundation's screens: the empty main window, the error box of the exception funnel, and the colour set.
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

#include "gui/app/Colors.h"
#include "gui/app/GuiServices.h"
#include "Screens.h"

namespace qorv::screens {

QORV_SCREEN("error-box") {
  return std::unique_ptr<QWidget>(
      MakeMessageBox(nullptr, TMessageKind::Error, "Error\n\nCannot open \"/home/user/Photos/list.qorv\"."));
}

// Every colour of the set as the list and the panel titles would show it.
QORV_SCREEN("color-swatch") {
  auto widget = std::make_unique<QWidget>();
  widget->setObjectName("ColorSwatch");
  auto* grid = new QGridLayout(widget.get());
  const TAppColors& c = AppColors();
  auto* title = new QLabel("  Panel title (ThemeColorA / ThemeColorB)");
  title->setAutoFillBackground(true);
  QPalette titlePalette = title->palette();
  titlePalette.setColor(QPalette::Window, c.ThemeColorA);
  titlePalette.setColor(QPalette::WindowText, c.ThemeColorB);
  title->setPalette(titlePalette);
  title->setMinimumHeight(28);
  grid->addWidget(title, 0, 0, 1, 2);
  const std::pair<const char*, QColor> rows[] = {
      {"IMG_0001.jpg  OK (StatusColorDefault)", c.StatusColorDefault},
      {"IMG_0002.jpg  File already exists (StatusColorError)", c.StatusColorError},
      {"IMG_0003.CR2  OK as file pair (StatusColorSpecialOK)", c.StatusColorSpecialOK},
      {"IMG_0004.jpg  Extension changed (StatusColorNote)", c.StatusColorNote},
      {"IMG_0005.jpg  unchanged (StatusColorUnchanged)", c.StatusColorUnchanged},
  };
  int row = 1;
  for (const auto& [text, color] : rows) {
    auto* label = new QLabel(text);
    if (color.isValid()) {
      QPalette p = label->palette();
      p.setColor(QPalette::WindowText, color);
      label->setPalette(p);
    }
    grid->addWidget(label, row++, 0, 1, 2);
  }
  widget->resize(460, 200);
  return widget;
}

}  // namespace qorv::screens
