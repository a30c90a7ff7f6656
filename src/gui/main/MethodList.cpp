/*
 * Pairs each method with a header bar and an editor frame, and keeps the panels in the same order
 * in items_ and in the container's layout. AddMethod builds a TMethodUI, whose frame comes from a
 * table keyed by method class, and then routes the callbacks of header and frame to those of the
 * list. Adding, moving and deleting end in Reindex, which renews the header numbers. They do not
 * recount the summary levels, so these stay as they were until RenumberHeaders is called.
 */
#include "gui/main/MethodList.h"

#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "settings/Config.h"
#include "base/Errors.h"
#include "engine/BatchMethod.h"
#include "engine/MethodRegistry.h"
#include "gui/app/GuiHelper.h"
#include "gui/frames/MethodFrame.h"
#include "gui/frames/MethodFrameAddU.h"
#include "gui/frames/MethodFrameListReplaceU.h"
#include "gui/frames/MethodFrameListU.h"
#include "gui/frames/MethodFrameMoveU.h"
#include "gui/frames/MethodFrameNewCaseU.h"
#include "gui/frames/MethodFrameNewNameU.h"
#include "gui/frames/MethodFrameRemovePatternU.h"
#include "gui/frames/MethodFrameRemoveU.h"
#include "gui/frames/MethodFrameRenumberU.h"
#include "gui/frames/MethodFrameReplaceU.h"
#include "gui/frames/MethodFrameScriptU.h"
#include "gui/frames/MethodFrameSwapU.h"
#include "gui/frames/MethodFrameTimestampU.h"
#include "gui/frames/MethodFrameTrimU.h"
#include "gui/main/MethodHeaderFrameU.h"

namespace qorv {

namespace {

// One plain function per frame type, so that its address fits the pointer in TFrameMaker.
template <class Frame>
std::unique_ptr<TMethodFrame> MakeFrame() {
  return std::make_unique<Frame>();
}

struct TFrameMaker {
  const TMethodClass* MethodClass;
  std::unique_ptr<TMethodFrame> (*Make)();
};

// Each frame edits the method class its typed base names, so a frame cannot be filed under another kind.
template <class Frame>
TFrameMaker FrameOf() {
  return {&MethodClassFor<typename Frame::TMethod>(), &MakeFrame<Frame>};
}

// Built on first use, not while statics are initialised. A frame type missing from the table makes
// CreateMethodFrame raise for its kind.
const std::vector<TFrameMaker>& FrameMakers() {
  static const std::vector<TFrameMaker> makers = {
      FrameOf<TMethodFrameAdd>(),
      FrameOf<TMethodFrameList>(),
      FrameOf<TMethodFrameListReplace>(),
      FrameOf<TMethodFrameMove>(),
      FrameOf<TMethodFrameNewCase>(),
      FrameOf<TMethodFrameNewName>(),
      FrameOf<TMethodFrameRemove>(),
      FrameOf<TMethodFrameRemovePattern>(),
      FrameOf<TMethodFrameRenumber>(),
      FrameOf<TMethodFrameReplace>(),
      FrameOf<TMethodFrameScript>(),
      FrameOf<TMethodFrameSwap>(),
      FrameOf<TMethodFrameTimestamp>(),
      FrameOf<TMethodFrameTrim>(),
  };
  return makers;
}

}  // namespace

std::unique_ptr<TMethodFrame> CreateMethodFrame(TBatchMethod& method) {
  const TMethodClass* methodClass = MethodClassOf(method);
  const auto& makers = FrameMakers();
  // Classes are matched by address, so the registry has to return the same TMethodClass object for
  // a kind each time.
  const auto found = std::find_if(makers.begin(), makers.end(),
                                  [methodClass](const TFrameMaker& maker) { return maker.MethodClass == methodClass; });
  if (!methodClass || found == makers.end()) throw Exception("Unknown batch method: " + method.GetMethodName());
  const QString id = QString::fromUtf8(methodClass->Id);
  // Until it is returned the frame belongs to the unique_ptr, so it is freed if loading the method
  // throws.
  std::unique_ptr<TMethodFrame> frame = found->Make();
  frame->setObjectName("MethodFrame_" + id);
  TAppGuiHelper::SetHelpKeyword(*frame, "method_" + id);
  frame->LoadMethod(method);
  return frame;
}

TMethodUI::TMethodUI(QWidget& container, std::shared_ptr<TBatchMethod> method) : Method(std::move(method)) {
  // First, so that a kind without an editor leaves no stray panel behind.
  std::unique_ptr<TMethodFrame> frame = CreateMethodFrame(*Method);
  Panel = new QWidget(&container);
  Panel->setObjectName("MethodPanel");
  auto* layout = new QVBoxLayout(Panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Header = new TMethodHeaderFrame;
  layout->addWidget(Header);
  // The panel takes over the frame when the layout adds it on the next line; from then on Frame is
  // a plain pointer to a child.
  Frame = frame.release();
  layout->addWidget(Frame);
  Frame->hide();
  Header->MethodFrame = Frame;
  // Comes after MethodFrame is set, because SetMethod builds the title and may ask the frame for
  // its summary.
  Header->SetMethod(Method.get());
}

TMethodUI::~TMethodUI() {
  // Method is still alive here, as members are destroyed after this body. Header and frame outlive
  // it until the event loop deletes the panel, so every link back is cut first.
  Frame->Detach();
  Header->MethodFrame = nullptr;
  Header->OnTitleClick = nullptr;
  Header->OnDelete = nullptr;
  Header->OnChange = nullptr;
  Header->SetMethod(nullptr);
  Panel->hide();
  // Taken out now rather than with the delayed deletion; otherwise the old panel would still hold
  // a slot and layout positions would no longer match items_.
  if (QWidget* parent = Panel->parentWidget(); parent && parent->layout()) parent->layout()->removeWidget(Panel);
  Panel->deleteLater();
}

void TMethodUI::SetExpanded(bool expanded) {
  Expanded = expanded;
  Header->SetExpanded(expanded);
  Frame->setVisible(expanded);
}

void TMethodUI::SetIndex(int index) {
  Index = index;
  Header->SetIndex(index);
}

void TMethodUI::Refresh() {
  Header->UpdateTitle();
  Frame->ApplyColorMode();
}

TMethodList::~TMethodList() = default;

// Null when the container has no layout or one of another type. Container itself must be set,
// which AddMethod tests first.
QVBoxLayout* TMethodList::Layout() const { return qobject_cast<QVBoxLayout*>(Container->layout()); }

TMethodUI& TMethodList::AddMethod(std::shared_ptr<TBatchMethod> method, int position) {
  if (!Container || !Layout()) throw Exception("Container is not assigned");
  // Out-of-range positions are accepted: with 3 methods, -1 becomes 0 and 10 becomes 3, the end.
  position = std::clamp(position, 0, Count());
  // Created before the list or layout is touched, so an unknown kind throws and leaves both as
  // they were.
  auto ui = std::make_unique<TMethodUI>(*Container, std::move(method));
  TMethodUI* raw = ui.get();
  Layout()->insertWidget(position, raw->Panel);
  raw->Panel->show();  // now, not once the layout's queued show comes round
  items_.insert(items_.begin() + position, std::move(ui));
  // The list's callbacks are looked up at each call, so they may be assigned after methods were
  // added. The lambdas hold this, so the list must stay at its address.
  raw->Frame->ShownItems = [this] { return ShownItems ? ShownItems() : nullptr; };
  raw->Frame->OnChange = [this, raw](TMethodFrame&) {
    raw->Header->UpdateTitle();
    if (OnChange) OnChange();
  };
  raw->Header->OnChange = [this] {
    if (OnChange) OnChange();
  };
  raw->Header->OnTitleClick = [this, raw] {
    if (OnTitleClick) OnTitleClick(*raw);
  };
  // Captures the object and not its index, which shifts as methods move. The handler may destroy
  // raw, so nothing follows the call.
  raw->Header->OnDelete = [this, raw] {
    if (OnDelete) OnDelete(*raw);
  };
  Reindex();
  return *raw;
}

// The target is the index after removal: moving 0 to 2 in A, B, C, D gives B, C, A, D. Layout and
// vector both remove first and then insert, which keeps them in step.
void TMethodList::Move(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) return;
  auto ui = std::move(items_[static_cast<std::size_t>(from)]);
  items_.erase(items_.begin() + from);
  Layout()->removeWidget(ui->Panel);
  Layout()->insertWidget(to, ui->Panel);
  items_.insert(items_.begin() + to, std::move(ui));
  Reindex();
}

void TMethodList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // Erasing runs the TMethodUI destructor, so references to that entry are invalid from here on.
  items_.erase(items_.begin() + index);
  Reindex();
}

int TMethodList::IndexOf(const TMethodUI& ui) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)].get() == &ui) return i;
  return -1;
}

// The vector is a snapshot of the order, but it shares the method objects, so later edits in the
// frames show through it.
std::vector<std::shared_ptr<TBatchMethod>> TMethodList::Methods() const {
  std::vector<std::shared_ptr<TBatchMethod>> methods;
  for (const auto& ui : items_) methods.push_back(ui->Method);
  return methods;
}

int TMethodList::ActiveCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& ui) { return ui->Method->Active; }));
}

int TMethodList::FirstExpandedIndex() const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)]->Expanded) return i;
  return -1;
}

void TMethodList::RefreshAll() {
  for (const auto& ui : items_) ui->Refresh();
}

void TMethodList::RenumberHeaders() {
  // Counting needs a full pass before any title is built: for kinds A, B, A the levels are 2, 1,
  // 2, and the first A could not know that yet.
  summaryLevels_.clear();
  for (const auto& ui : items_) ++summaryLevels_[ui->Method->GetMethodName()];
  for (const auto& ui : items_) {
    ui->Header->SetSummaryLevel(SummaryLevel(ui->Method->GetMethodName()));
    ui->Header->UpdateTitle();
  }
}

// Gives the count of the last RenumberHeaders, and 0 for a kind that was not in the list then.
int TMethodList::SummaryLevel(const std::string& methodId) const {
  const auto found = summaryLevels_.find(methodId);
  return found == summaryLevels_.end() ? 0 : found->second;
}

void TMethodList::ClearAndStoreDefaults() {
  if (items_.empty()) return;
  // Goes in list order, so of two methods of one kind the later one's settings are handed over
  // last.
  for (const auto& ui : items_) Config().SetMethodDefault(ui->Method->GetMethodName(), ui->Method->SaveToJSON());
  items_.clear();
  Config().Save();
}

// Must run once items_ has its final order; indexes start at 0 and each SetIndex also rebuilds the
// header's title.
void TMethodList::Reindex() {
  for (int i = 0; i < Count(); ++i) items_[static_cast<std::size_t>(i)]->SetIndex(i);
}

}  // namespace qorv
