#pragma once
// The main window's methods and the batch options they carry: the method panel (the method bar, the quick-add
// buttons, the presets, the header menu), the batch mode, the output folder, the name-collision rule, and the
// method-list files that hold all of them. It builds the panel into the methods page, and is handed the batch
// options' controls, which it fills and follows.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items/Json.h"
#include "base/Stuff_Text.h"
#include "engine/BatchJob.h"
#include "gui/main/MenuBand.h"
#include "gui/main/MethodList.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class QWidget;

namespace qorv {

class TBatchMethod;
class TBatchMethodOutputFolder;
class TMainHost;
class TNameCollisionRule;
class TResourceString;
struct TMethodClass;

class TMethodsPresenter : public QObject {
  Q_OBJECT
 public:
  // Builds the panel into the methods page Page, below its title; the batch options' controls, which the presenter
  // fills and follows, take their part once BindBatchOptions has run.
  TMethodsPresenter(QWidget& window, TMainHost& host, QWidget& page, const TBatchOptionsWidgets& widgets);
  ~TMethodsPresenter() override;

  TMethodList& MethodList() { return methodList_; }
  const TMethodList& MethodList() const { return methodList_; }
  TBatchMode BatchMode() const { return batchMode_; }
  // The batch mode's name as the batch-mode combo shows it.
  QString BatchModeCaption() const;
  TBatchMethodOutputFolder& OutputFolderMethod() const { return *outputFolderMethod_; }
  // With the separator and pattern that the user typed; null before BindBatchOptions.
  TNameCollisionRule* CollisionRule() const { return collisionRule_.get(); }
  // The method bar's commands that have keys of their own.
  QAction& LoadListAction() const { return *mniBatchMethodsLoad; }
  QAction& SaveListAction() const { return *mniBatchMethodsSave; }
  // The quick-add buttons, which the settings may hide.
  void SetQuickAddVisible(bool visible);

  // Holds the method controls still while it lives; the outermost one updates them at its end.
  class TMethodsUpdate {
   public:
    explicit TMethodsUpdate(TMethodsPresenter& methods) : methods_(methods) { methods_.BeginMethodsUpdate(); }
    ~TMethodsUpdate() { methods_.EndMethodsUpdate(); }
    TMethodsUpdate(const TMethodsUpdate&) = delete;
    TMethodsUpdate& operator=(const TMethodsUpdate&) = delete;

   private:
    TMethodsPresenter& methods_;
  };
  void BeginMethodsUpdate();
  // Raises "Update count cannot be decremented." at 0.
  void EndMethodsUpdate();
  void UpdateMethodControls();
  // A method of the kind with Settings, else its kind's stored default; returns its index.
  int AddNewMethod(const TMethodClass& methodClass, bool expand, const TJson* settings = nullptr);
  // After the expanded method, else at the end.
  int AddMethod(std::shared_ptr<TBatchMethod> method, bool expand);
  // Stores the method's settings as its kind's default first.
  void DeleteMethod(int index);
  void ToggleMethodExpanded(TMethodUI& ui);
  // The method bar's and header menu's commands on the expanded method; each schedules the preview.
  enum class TMethodCommand { Remove, Clear, Top, Up, Down, Bottom, Load };
  void MethodBarItemClick(TMethodCommand command);
  void AddMethodClick(const std::string& methodId);
  void ChangeMethodTo(const std::string& methodId);
  void DuplicateMethod();
  void ChangeDescription();
  void CheckAllMethods(bool active);
  void SaveMethodListClick();
  // All or nothing: a file that cannot be read leaves methods, rule and options as they were.
  void LoadMethodsFile(const std::string& path, bool isUserFile);
  void SaveMethodsFile(const std::string& path, bool isUserFile);
  // The batch as the window shows it: its methods, rule, batch mode and output folder, the shown list's kind and
  // the user's settings. It shares the presenter's methods and rule.
  TBatchJob CurrentJob();
  // Path first on the list of recent method lists (at most 20), then the combo refilled.
  void AddRecentFile(const std::string& path);
  void FillPresetsCombo(QString selectName);
  void PresetsComboSelect();
  // The combo's selection as the batch mode; Copy is refused for folders.
  void cbBatchModeSelect();
  void mnNameCollisionRuleChange();
  void tbSmallMenuNameCollisionClick();
  void btnOutputFolderSelectClick();
  // The settings of every method, then of the output folder, become their kinds' stored defaults.
  void StoreMethodDefaults() const;
  // At the window's creation, once its settings are loaded: the rule, the output folder and their controls.
  void BindBatchOptions();

 private:
  void BuildMethodPanel();
  void PopupMethodPopup();
  // The separator and pattern inputs that the rule chosen in the combo reads.
  void ShowRuleInputs();
  // The combo's names in the language of the moment, the selection kept.
  void FillBatchModes();
  // The combo shows the batch mode; the output folder's controls show only where the items go elsewhere.
  void ShowBatchMode();
  void RetranslateRuleNames();

  QWidget& window_;
  TMainHost& host_;
  QWidget& page_;
  TBatchOptionsWidgets widgets_;
  int methodsUpdateCount_ = 0;
  TMethodList methodList_;
  std::unique_ptr<TBatchMethodOutputFolder> outputFolderMethod_;
  std::shared_ptr<TNameCollisionRule> collisionRule_;
  TBatchMode batchMode_ = TBatchMode::Rename;

  QScrollArea* pnlMethods = nullptr;
  QWidget* pnlMethodsAdd = nullptr;
  QComboBox* PresetsCombo = nullptr;
  QMenu* PopupMethod = nullptr;
  QAction* mniDeleteBatchMethod = nullptr;
  QAction* mniClearBatchMethods = nullptr;
  QAction* mniBatchMethodsTop = nullptr;
  QAction* mniBatchMethodsUp = nullptr;
  QAction* mniBatchMethodsDown = nullptr;
  QAction* mniBatchMethodsBottom = nullptr;
  QAction* mniBatchMethodsLoad = nullptr;
  QAction* mniBatchMethodsSave = nullptr;
  QAction* Top1 = nullptr;
  QAction* Up1 = nullptr;
  QAction* Down1 = nullptr;
  QAction* Bottom1 = nullptr;
  QLabel* lblNoMethodsFound = nullptr;
};

}  // namespace qorv
