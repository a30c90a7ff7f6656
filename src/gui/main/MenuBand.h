#pragma once
// The main window's menu band: the command groups in rows that wrap on a narrow window, the compact row of drop-downs
// that replaces them in the smallest sizing, and the batch panel (start button, batch mode, output folder). It is
// built from the window's actions, found by name, and its captions are registered with the window's translation.

#include <QIcon>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QScrollArea;

namespace qorv {

class TConfig;
class TResourceString;

// A small arrow (up or down), with a bar for "to the end", in the text colour of the mode.
QIcon ArrowIcon(bool up, bool toEnd);
// A command's tooltip: its text without the mnemonic, then its key in brackets when it has one.
void SetActionToolTip(QAction& action);

class TMenuBand : public QWidget {
 public:
  using TCaption = std::function<void(QObject*, const TResourceString&)>;
  TMenuBand(QWidget& window, TCaption caption);

  // The sizing and the group names of the settings; the compact row alone in the smallest sizing.
  void ApplySizing(const TConfig& config);
  // The band's height follows its groups: as many rows as they wrap into at its width.
  void UpdateHeight();
  void PlaceStartButton(bool left);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  TCaption caption_;
  QScrollArea* scrollBox_ = nullptr;
  QWidget* smallMenu_ = nullptr;
  QWidget* batchPanel_ = nullptr;
  std::vector<QWidget*> menuSizedWidgets_;  // heights follow the menu sizing
  std::vector<QLabel*> groupLabels_;
  double menuScale_ = 1.111;
};

}  // namespace qorv
