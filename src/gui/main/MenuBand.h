#pragma once
// The main window's menu band: the command groups in rows that wrap on a narrow window, the compact row of drop-downs
// that replaces them in the smallest sizing, and the batch panel (start button, batch mode, output folder). It is
// built from the window's actions and hands out the controls it made; its captions are registered with the window's
// translation.

#include <QIcon>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace qorv {

class TConfig;
class TResourceString;

// A small arrow (up or down), with a bar for "to the end", in the text colour of the mode.
QIcon ArrowIcon(bool up, bool toEnd);
// A command's tooltip: its text without the mnemonic, then its key in brackets when it has one.
void SetActionToolTip(QAction& action);

// The window's commands that the band shows.
struct TBandActions {
  QAction* AddFiles = nullptr;
  QAction* AddFolders = nullptr;
  QAction* Import = nullptr;
  QAction* LoadList = nullptr;
  QAction* SaveList = nullptr;
  QAction* ClearList = nullptr;
  QAction* ListTop = nullptr;
  QAction* ListUp = nullptr;
  QAction* ListDown = nullptr;
  QAction* ListBottom = nullptr;
  QAction* PairRenaming = nullptr;
  QAction* Settings = nullptr;
  QAction* AutoTest = nullptr;
  QAction* TestNames = nullptr;
  QAction* Columns = nullptr;
  QAction* GPSValues = nullptr;
};

// The batch options' controls: the batch panel's and the name-collision group's.
struct TBatchOptionsWidgets {
  QComboBox* BatchMode = nullptr;
  QLabel* OutputFolderLabel = nullptr;
  QLineEdit* OutputFolder = nullptr;
  QToolButton* OutputFolderSelect = nullptr;
  QToolButton* OutputFolderTags = nullptr;
  QToolButton* OutputFolderPreset = nullptr;
  // The name-collision group, and its compact row's button that opens the rule dialog.
  QComboBox* CollisionRule = nullptr;
  QLabel* CollisionSeparatorLabel = nullptr;
  QLineEdit* CollisionSeparator = nullptr;
  QLabel* CollisionPatternLabel = nullptr;
  QLineEdit* CollisionPattern = nullptr;
  QToolButton* SmallMenuNameCollision = nullptr;
};

// What the band makes for others to fill and to react to.
struct TBandWidgets {
  QPushButton* StartBatch = nullptr;
  TBatchOptionsWidgets Options;
  // The tools, made disabled.
  QAction* UndoBatch = nullptr;
  QAction* JSConsole = nullptr;
  QAction* Metadata = nullptr;
  QAction* CommandLine = nullptr;
  // The help menu, whose About entry is made disabled.
  QMenu* HelpMenu = nullptr;
  QAction* About = nullptr;
  // The import menu (empty) and the two buttons that show it: the group's and the compact row's.
  QMenu* ImportMenu = nullptr;
  QToolButton* ImportButton = nullptr;
  QToolButton* SmallMenuImport = nullptr;
  QToolButton* SmallMenuCollapse = nullptr;
  QToolButton* SmallMenuExpand = nullptr;
};

class TMenuBand : public QWidget {
 public:
  using TCaption = std::function<void(QObject*, const TResourceString&)>;
  TMenuBand(QWidget& window, const TBandActions& actions, TCaption caption);

  const TBandWidgets& Widgets() const { return widgets_; }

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
  QWidget* batchModeInner_ = nullptr;
  TBandWidgets widgets_;
  std::vector<QWidget*> menuSizedWidgets_;  // heights follow the menu sizing
  std::vector<QLabel*> groupLabels_;
  double menuScale_ = 1.111;
};

}  // namespace qorv
