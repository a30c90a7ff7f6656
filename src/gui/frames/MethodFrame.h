#pragma once
// The base of every method editor frame. A frame shows one method's settings below its header in the method list;
// it copies values between its controls and the method and tells the main window after each change.
//
// A frame derives from TMethodFrameOf<Method> and declares only its controls, its bindings, its rules and its
// summary:
//
//   class TMethodFrameAdd : public TMethodFrameOf<TBatchMethodAdd> {
//     TMethodFrameAdd() {
//       Binder.Bind(edtAdd, &TBatchMethodAdd::AddText);
//       Binder.Bind(chkBackwards, &TBatchMethodAdd::Backwards);
//       Binder.Bind(cbApplyTo, &TBatchMethodAdd::ApplyTo);
//       FinishBindings();
//     }
//     std::string GetSummary() const override { return edtAdd->text().toStdString(); }
//   };
//
// Loading runs every binding, then the frame's rules (ApplyRules), without writing back or calling the callback;
// a change copies every control into the method, then runs the rules, then the callback.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <charconv>
#include <stdexcept>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/VisibleBlanks.h"

class QFormLayout;
class QGridLayout;
class QLabel;
class QToolButton;

namespace qorv {

class TResourceString;
class TTagNumberEdit;

class TBatchList;
class TBatchMethod;

class TMethodFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TMethodFrame(QWidget* parent = nullptr);

  // The caption of the child named Name (a label or a button), for SetCaptions.
  struct TCaption {
    const char* Name;
    const TResourceString* Text;
  };

  // Called with the frame after a control change was copied into the method.
  std::function<void(TMethodFrame&)> OnChange;
  // The item list the window shows, for a frame that fills from it; unset (or null) outside a window.
  std::function<const TBatchList*()> ShownItems;

  // Called once, right after the frame was made. Raises when Method is not of the frame's class.
  virtual void LoadMethod(TBatchMethod& method) = 0;
  // Every control into the method, the rules, then OnChange; nothing while loading or detached.
  virtual void ControlChanged() = 0;
  // One line for the header bar.
  virtual std::string GetSummary() const { return {}; }
  virtual void ApplyColorMode() {}
  // The captions of the apply-to panel; a frame that overrides this calls it first.
  virtual void retranslate();
  // The method list calls this before the method goes: the frame forgets the method and its callback (and a frame
  // with timers stops them), so that nothing it does later can reach a freed method.
  virtual void Detach();

 protected:
  // The "{if}" button: runs the condition dialog for the method and shows whether its condition is active.
  QToolButton* MakeConditionButton();
  // A panel of the frame named Name, laid out as a form without margins.
  QWidget* MakeFormPanel(const char* name, QFormLayout*& form);
  // A button that opens the tag window for Target.
  QToolButton* MakeInsertTagButton(QWidget& target, bool allowNumericValue, QCheckBox* regexCheckBox = nullptr);
  // The condition button, re-read from the method's condition.
  void UpdateConditionButton();
  // The bottom panel "pnlApplyTo": "Apply to:" with CbApplyTo (filled), then the condition button when asked
  // (into Condition, when given).
  QWidget* MakeApplyToPanel(QComboBox*& cbApplyTo, bool withCondition = true, QToolButton** condition = nullptr);
  // A panel named Name with a grid for its rows (for AddRow).
  QWidget* MakePanel(const char* name, QGridLayout*& grid);
  // A number edit that may hold tags, named Name, its step buttons named UpDownName.
  TTagNumberEdit* MakeNumberEdit(const char* name, const char* upDownName);
  // Label (named LabelName) and Control as the next row of Grid, Tail (an insert-tag button) beside the control.
  void AddRow(QGridLayout& grid, const char* labelName, QWidget* control, QWidget* tail = nullptr);

  // Sets the captions, then lines up the rows' fields.
  void SetCaptions(std::span<const TCaption> captions);
  // Combo's items from Texts in the current language, the selected index kept (the first when none), silently.
  static void SetComboItems(QComboBox& combo, std::span<const TResourceString* const> texts);
  // "1st" to "9th", for the occurrence lists.
  static std::span<const TResourceString* const> OrdinalTexts();
  // Every text field of the frame gets the edit menu.
  void InstallEditPopups();
  virtual TBatchMethod* BaseMethod() const = 0;

 private:
  QToolButton* conditionButton_ = nullptr;
  QComboBox* applyTo_ = nullptr;
  std::vector<QLabel*> rowLabels_;  // one width for all, so that the panels' fields line up
};

// Copies between a frame's controls and fields of Method: edit ↔ text (with its blanks shown), check box ↔ flag,
// combo index ↔ enumeration or number, edit ↔ number (a text that is no number keeps the field's value).
template <class Method>
class TControlBinder {
 public:
  void Bind(QLineEdit* edit, std::string Method::*field) {
    ShowBlanks(*edit);
    bindings_.push_back({edit, [=](Method& m) { edit->setText(QString::fromStdString(m.*field)); },
                         [=](Method& m) { m.*field = edit->text().toStdString(); }});
  }
  void Bind(QCheckBox* check, bool Method::*field) {
    bindings_.push_back({check, [=](Method& m) { check->setChecked(m.*field); },
                         [=](Method& m) { m.*field = check->isChecked(); }});
  }
  template <class Value>
    requires std::is_enum_v<Value> || std::is_integral_v<Value>
  void Bind(QComboBox* combo, Value Method::*field) {
    bindings_.push_back({combo, [=](Method& m) { combo->setCurrentIndex(static_cast<int>(m.*field)); },
                         [=](Method& m) { m.*field = static_cast<Value>(combo->currentIndex()); }});
  }
  // Combo index = field - First; a value without an item selects the first item.
  void Bind(QComboBox* combo, int Method::*field, int first) {
    bindings_.push_back({combo,
                         [=](Method& m) {
                           const int index = m.*field - first;
                           combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
                         },
                         [=](Method& m) { m.*field = combo->currentIndex() + first; }});
  }
  void Bind(QLineEdit* edit, int Method::*field) {
    bindings_.push_back({edit, [=](Method& m) { edit->setText(QString::number(m.*field)); },
                         [=](Method& m) {
                           const std::string text = edit->text().trimmed().toStdString();
                           int value = 0;
                           const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                           if (ec == std::errc() && end == text.data() + text.size() && !text.empty())
                             m.*field = value;
                         }});
  }

  // Any other control: Load and Store copy between it and the method; the frame connects its change signal.
  void Bind(QObject* control, std::function<void(Method&)> load, std::function<void(Method&)> store) {
    bindings_.push_back({control, std::move(load), std::move(store)});
  }

  void Load(Method& method) const {
    for (const TBinding& b : bindings_) b.Load(method);
  }
  void Store(Method& method) const {
    for (const TBinding& b : bindings_) b.Store(method);
  }
  // Every bound control's change signal runs Changed. Edits use textChanged, so that text set from code (the tag
  // window, the pattern dialog) counts too.
  template <class F>
  void Connect(QObject* context, F changed) const {
    for (const TBinding& b : bindings_) {
      if (auto* edit = qobject_cast<QLineEdit*>(b.Control))
        QObject::connect(edit, &QLineEdit::textChanged, context, changed);
      else if (auto* check = qobject_cast<QCheckBox*>(b.Control))
        QObject::connect(check, &QCheckBox::toggled, context, changed);
      else if (auto* combo = qobject_cast<QComboBox*>(b.Control))
        QObject::connect(combo, &QComboBox::currentIndexChanged, context, changed);
    }
  }

 private:
  struct TBinding {
    QObject* Control;
    std::function<void(Method&)> Load;
    std::function<void(Method&)> Store;
  };
  std::vector<TBinding> bindings_;
};

// Sets a flag for its lifetime; the flag is cleared on every way out.
class TLoadingGuard {
 public:
  explicit TLoadingGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TLoadingGuard() { flag_ = false; }
  TLoadingGuard(const TLoadingGuard&) = delete;
  TLoadingGuard& operator=(const TLoadingGuard&) = delete;

 private:
  bool& flag_;
};

// The typed base: the method of the frame's class, the loading flag and the binder.
template <class Method>
class TMethodFrameOf : public TMethodFrame {
 public:
  using TMethodFrame::TMethodFrame;
  using TMethod = Method;

  void LoadMethod(TBatchMethod& method) override {
    TLoadingGuard guard(loading_);
    auto* typed = dynamic_cast<Method*>(&method);
    if (!typed) throw std::invalid_argument("Method of another kind for " + objectName().toStdString());
    method_ = typed;
    FillLists();
    Binder.Load(*method_);
    UpdateConditionButton();
    ApplyRules();
  }

  void ControlChanged() override {
    if (loading_ || !method_) return;
    Binder.Store(*method_);
    ApplyRules();
    if (OnChange) OnChange(*this);
  }

  void Detach() override {
    TMethodFrame::Detach();
    method_ = nullptr;
  }

  Method* GetMethod() const { return method_; }

 protected:
  // Fills the fixed combo lists before the first load (those that are empty).
  virtual void FillLists() {}
  // The frame's visibility and enabling rules for the values shown.
  virtual void ApplyRules() {}
  // After the last Bind: the bound controls' changes run ControlChanged; the text fields get the edit menu.
  void FinishBindings() {
    Binder.Connect(this, Guarded([this] { ControlChanged(); }));
    InstallEditPopups();
  }
  TBatchMethod* BaseMethod() const override { return method_; }

  TControlBinder<Method> Binder;

 private:
  Method* method_ = nullptr;
  bool loading_ = false;
};

}  // namespace qorv
