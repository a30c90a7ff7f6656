// The method panel (one method expanded, one inactive, one with a condition) and the dialogs around it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <filesystem>


#include "settings/Config.h"
#include "platform/Stuff_AppFiles.h"
#include "engine/BatchMethod.h"
#include "engine/MethodRegistry.h"
#include "engine/NameCollisionRule.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/BatchMethodConditionU.h"
#include "gui/dialogs/NameCollisionRuleU.h"
#include "gui/dialogs/PatternU.h"
#include "gui/main/MethodHeaderFrameU.h"
#include "gui/main/TQorvMain.h"
#include "../FindControl.h"
#include "Screens.h"

namespace qorv::screens {

namespace {

// Builds a window with four methods in different states from a fresh configuration, so that what
// an earlier screen set does not show here. The caller gets the concrete type, because the narrow
// screen still has to reach the splitter inside.
std::unique_ptr<TQorvMain> MethodsWindow(int width, int height) {
  // The probe must be in place before the window is constructed and is cleared right after, so the
  // real monitor does not influence the layout the window starts with.
  SetScreenLayoutProbe([] { return TScreenLayout{QRect(0, 0, 2560, 1440), 1}; });
  SetSaveSettingsAtExit(false);
  Config() = TConfig();
  Config().Language = LanguageInForce();  // else the window asks for one in a real dialog
  // An earlier screen's window may have left its method list behind; this one starts from none.
  std::filesystem::remove(GetAppFilePath(TAppFileKind::LastMethodsFile));
  TQorvMainOptions options;
  options.QueryExifTool = false;
  auto window = std::make_unique<TQorvMain>(options);
  SetScreenLayoutProbe({});
  // 0 x 0: the window's minimum size.
  window->resize(width, height);
  // Returns the index of the last method in the list after adding, which lets the steps below
  // address a method by position. The id must be a registered one, as the lookup result is
  // dereferenced unchecked.
  auto add = [&](const char* id) {
    window->Methods().AddNewMethod(*FindMethodClass(id), false);
    return window->Methods().MethodList().Count() - 1;
  };
  const int replace = add("replace");
  window->Methods().MethodList()[replace].Method->Description = "Spaces to underscores";
  const int newCase = add("newcase");
  window->Methods().MethodList()[newCase].Method->Active = false;
  const int addMethod = add("add");
  // A reference into the method itself, so the two calls below change the listed method and not a
  // copy.
  TBatchMethodCondition& condition = window->Methods().MethodList()[addMethod].Method->Condition;
  condition.SetPattern("IMG_");
  condition.SetActive(true);
  add("trim");
  // This toggles and does not set, so a second call for the same method would undo it.
  window->Methods().ToggleMethodExpanded(window->Methods().MethodList()[replace]);
  // Set before the combo is filled. The name passed there, "Holiday photos", is the first path's
  // file name without folder and extension.
  Config().RecentMethods = {"/home/ana/Presets/Holiday photos.qorv", "/home/ana/Presets/Scans.qorv"};
  window->Methods().FillPresetsCombo("Holiday photos");
  window->Methods().MethodList().RenumberHeaders();
  return window;
}

}  // namespace

QORV_SCREEN("main-methods") { return MethodsWindow(1100, 700); }
QORV_SCREEN("main-methods-minimum") { return MethodsWindow(0, 0); }
QORV_SCREEN("main-methods-1920") { return MethodsWindow(1920, 1080); }

// The left side at its narrowest.
QORV_SCREEN("main-methods-narrow") {
  auto window = MethodsWindow(900, 600);
  // QSplitter keeps its overall width and shares it out by these values, so 900 need not equal the
  // space that is really there.
  Control<QSplitter>(*window, "splitMain").setSizes({0, 900});
  return window;
}

QORV_SCREEN("condition-dialog") {
  auto dialog = std::make_unique<TfrmBatchMethodCondition>();
  dialog->chkActive->setChecked(true);
  dialog->cbField->setCurrentIndex(2);
  dialog->cbMatch->setCurrentIndex(3);
  dialog->edtPattern->setText("jpg");
  return dialog;
}

QORV_SCREEN("name-collision-dialog") {
  auto dialog = std::make_unique<TfrmNameCollisionRule>();
  // The rule names are added here, before an index is chosen: index 4 is the fifth name and
  // selects nothing in a shorter list.
  for (const std::string& name : TNameCollisionRuleManager::GetDisplayNames())
    dialog->mnNameCollisionRule->addItem(QString::fromStdString(name));
  dialog->mnNameCollisionRule->setCurrentIndex(4);
  dialog->mnuNameCollisionRuleSeparator->setText("_");
  dialog->mnuNameCollisionRulePattern->setText("<Counter>");
  return dialog;
}

QORV_SCREEN("pattern-dialog") {
  Config().Patterns = {"<Date:yyyy-mm-dd> <Name>", "<EXIF:Model> <Counter:3>", "Holiday <Counter>"};
  // Static because the dialog is handed its address and is returned to the caller, so a local
  // field would be gone while the dialog is still open.
  static QLineEdit target("<Date:yyyy-mm-dd> <Name>");
  auto dialog = std::make_unique<TfrmPattern>(&target);
  dialog->lstPatterns->setCurrentRow(1);
  // Selecting a row in code emits no click signal, so the click handler is called by hand.
  dialog->lstPatternsClick();
  return dialog;
}

}  // namespace qorv::screens
