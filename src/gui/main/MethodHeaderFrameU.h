#pragma once
// The header bar of one method panel: number, name, description or summary, the active check, the delete button
// and the expand sign. Painted by hand, in the colours of the method's state.

#include <QColor>
#include <QWidget>
#include <functional>

class QToolButton;

namespace qorv {

class TBatchMethod;
class TMethodFrame;

// The bar's colours for a state.
struct THeaderColors {
  QColor Background;
  QColor Text;
  QColor Lines;
};
THeaderColors HeaderColors(bool active, bool dark);

class TMethodHeaderFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TMethodHeaderFrame(QWidget* parent = nullptr);

  void SetMethod(TBatchMethod* method);
  void SetIndex(int index);
  void SetExpanded(bool expanded);
  // The number of methods of this kind in the list: two or more show the frame's summary.
  void SetSummaryLevel(int level) { summaryLevel_ = level; }
  // Rebuilds the title and the hint from the method, the frame's summary and "main.methoddescription".
  void UpdateTitle();
  // The title, then OnChange.
  void ControlChanged();

  bool Expanded() const { return expanded_; }
  TBatchMethod* Method() const { return method_; }
  int Index() const { return index_; }
  const QString& TitleText() const { return titleText_; }

  TMethodFrame* MethodFrame = nullptr;
  std::function<void()> OnTitleClick;
  std::function<void()> OnDelete;
  std::function<void()> OnChange;

  QWidget* pnlTitle = nullptr;
  QWidget* pnlButtons = nullptr;
  QToolButton* btnChecked = nullptr;
  QToolButton* btnDelete = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateIcons();

  TBatchMethod* method_ = nullptr;
  int index_ = 0;
  bool expanded_ = false;
  int summaryLevel_ = 0;
  QString titleText_;
};

}  // namespace qorv
