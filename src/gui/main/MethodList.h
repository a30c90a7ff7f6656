#pragma once
// The method list of the main window: a stack of panels, one per renaming method, each a header bar over the
// method's editor frame. The list holds the methods, shared with the runs of them; its order is the order in which
// the runner applies them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace qorv {

class TBatchList;
class TBatchMethod;
class TMethodFrame;
class TMethodHeaderFrame;

// The editor frame of Method's kind, loaded from it.
std::unique_ptr<TMethodFrame> CreateMethodFrame(TBatchMethod& method);

class TMethodUI {
 public:
  // A panel at the end of Container's layout, holding the header and the (hidden) frame.
  TMethodUI(QWidget& container, std::shared_ptr<TBatchMethod> method);
  // Detaches frame and header from the method before it goes; the panel is released later, since the header's
  // delete button may be what is running.
  ~TMethodUI();
  TMethodUI(const TMethodUI&) = delete;
  TMethodUI& operator=(const TMethodUI&) = delete;

  void SetExpanded(bool expanded);
  void Expand() { SetExpanded(true); }
  bool IsCollapsed() const { return !Expanded; }
  void SetIndex(int index);
  // Repaints the header and gives the frame the colour mode again.
  void Refresh();

  std::shared_ptr<TBatchMethod> Method;
  TMethodHeaderFrame* Header = nullptr;
  TMethodFrame* Frame = nullptr;
  bool Expanded = false;
  int Index = 0;
  QWidget* Panel = nullptr;
};

class TMethodList {
 public:
  // The widget whose QVBoxLayout holds the panels (a trailing stretch may follow them).
  QWidget* Container = nullptr;
  // What a header's title click and delete button ask for, and what every change of a method reports.
  std::function<void(TMethodUI&)> OnTitleClick;
  std::function<void(TMethodUI&)> OnDelete;
  std::function<void()> OnChange;
  // Handed to every frame: the item list the window shows.
  std::function<const TBatchList*()> ShownItems;

  ~TMethodList();

  // Raises "Container is not assigned" without a container.
  TMethodUI& AddMethod(std::shared_ptr<TBatchMethod> method, int position);
  void Move(int from, int to);
  // Frees the method's panel, and the method unless a run holds it; its settings are not stored.
  void Delete(int index);
  int Count() const { return static_cast<int>(items_.size()); }
  TMethodUI& operator[](int index) { return *items_.at(static_cast<std::size_t>(index)); }
  int IndexOf(const TMethodUI& ui) const;
  // The methods in order, for the runner and the method-list file.
  std::vector<std::shared_ptr<TBatchMethod>> Methods() const;

  int ActiveCount() const;
  // -1 when none is expanded.
  int FirstExpandedIndex() const;
  void RefreshAll();
  // Each kind's summary level becomes the number of its methods in the list; every header rebuilds its title.
  void RenumberHeaders();
  int SummaryLevel(const std::string& methodId) const;
  // Each method's settings become the default of its kind (saved when there were any); then the list is empty.
  void ClearAndStoreDefaults();

 private:
  void Reindex();
  QVBoxLayout* Layout() const;

  std::vector<std::unique_ptr<TMethodUI>> items_;
  std::map<std::string, int> summaryLevels_;
};

}  // namespace qorv
