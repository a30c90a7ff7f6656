// The tag picker on its pages and the tag window in its two choices.
#include <QCheckBox>
#include <QLineEdit>

#include "settings/Config.h"
#include "gui/app/GuiServices.h"
#include "gui/dialogs/InsertTagWndU.h"
#include "gui/widgets/InsertTagU.h"
#include "metadata/MetaData.h"
#include "Screens.h"

namespace qorv::screens {

namespace {

std::unique_ptr<QWidget> Picker(int page) {
  Config().InsertTagPageIndex = page;
  auto picker = std::make_unique<TInsertTag>();
  picker->resize(430, 420);
  return picker;
}

// Prepares the window as opening it does, without running it.
class TNoExecServices : public TQtGuiServices {
 public:
  int ExecDialog(QDialog&) override { return QDialog::Rejected; }
};

std::unique_ptr<QWidget> TagWindow(const QString& value, bool numeric, bool regex) {
  auto window = std::make_unique<TInsertTagWnd>();
  // Children of the window, so that they live as long as it does.
  auto* field = new QLineEdit(value, window.get());
  auto* regexBox = new QCheckBox(window.get());
  field->hide();
  regexBox->hide();
  regexBox->setChecked(regex);
  TNoExecServices services;
  const TScopedGuiServices scope(services);
  window->ExecuteForEdit(*field, numeric, regexBox);
  window->ValidationTimerTimer();
  window->resize(640, 600);
  return window;
}

}  // namespace

QORV_SCREEN("tag-picker-default") {
  Config().FavTags.clear();
  return Picker(TInsertTag::tpDefault);
}

QORV_SCREEN("tag-picker-fav") {
  Config().FavTags = {"<Inc Nr:1>", "<Img Year>-<Img Month>", "<Name>", "<Audio Year>"};
  return Picker(TInsertTag::tpFav);
}

QORV_SCREEN("tag-picker-image-more") {
  Config().FavTags.clear();
  TMetaData read;
  read.SetFileTypes({mftImage});
  for (const char* key : {"LensModel", "ISO", "ExposureTime", "FNumber", "Make", "Model", "Orientation"})
    read.AddValue(key, "1");
  auto picker = Picker(TInsertTag::tpImage);
  static_cast<TInsertTag&>(*picker).ToggleMore(TInsertTag::tpImage);
  picker->resize(430, 520);
  return picker;
}

QORV_SCREEN("tag-window-numeric") { return TagWindow("12", true, false); }

QORV_SCREEN("tag-window-pattern-error") { return TagWindow("(<Name>-<Inc Nr:1>", true, true); }

// As the pattern commands open it: no numeric choice, no regular expressions.
QORV_SCREEN("tag-window-pattern-only") { return TagWindow("IMG_*", false, false); }

}  // namespace qorv::screens
