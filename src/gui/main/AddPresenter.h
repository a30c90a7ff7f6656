#pragma once
// Adding items to the main window's shown list: the one way in (AddItems) with its limit, progress and cancel, the
// analysis that follows it, and every entry point around it: the add commands, drops, the folder panel, text
// lists, CSV files and the path hand-over.

#include <QObject>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/PlatformUtils.h"

class QAction;
class QMainWindow;
class QMenu;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace qorv {

class TFolderTree;
class THandOverReceiver;
class TMainHost;
class TMethodsPresenter;
class TPreviewPresenter;
class TProgressAdd;
class TResourceString;

// The window's add commands and the folder page, which the presenter fills and follows.
struct TAddWidgets {
  QAction* AddFiles = nullptr;
  QAction* AddFolders = nullptr;
  QAction* LoadList = nullptr;
  QAction* Import = nullptr;
  // The import menu, empty, and the buttons that show it; it pops up below the one that is shown.
  QMenu* ImportMenu = nullptr;
  std::vector<QToolButton*> ImportButtons;
  // The left pages, and the folder page below its title.
  QStackedWidget* LeftPages = nullptr;
  QWidget* FolderPage = nullptr;
};

class TAddPresenter : public QObject {
  Q_OBJECT
 public:
  // Binds the add commands, builds the folder panel into its page (its tree once the page first shows) and starts
  // the hand-over receiver.
  // The panel's captions are registered with the host; the window translates them once it has made them all.
  TAddPresenter(QMainWindow& window, TMainHost& host, TMethodsPresenter& methods, TPreviewPresenter& preview,
                const TAddWidgets& widgets);

  // The one way in: paths become items of the shown list, within the list limit, with progress and cancel for
  // long lists, then analysed. Paths may be relative; empty ones and ".lnk" files are skipped. The items take
  // the paths' strings: a million of them are not copied on their way in.
  // Infos, when given, are the paths' file facts, read just before; they are rearranged with the paths.
  void AddItems(std::vector<std::string> paths, std::span<std::optional<TPathInfo>> infos = {});
  // Reads the file facts and metadata of the items First..Last of the shown list.
  void AnalyzeItems(int first, int last);
  // Files are added in file mode; folders are offered through the add-folder choice.
  void AddFilesAndFolders(std::vector<std::string> files, std::vector<std::string> folders,
                          std::span<std::optional<TPathInfo>> fileInfos = {});
  // The files inside Folders that match Mask (";"-separated, "" for all) and Regex (or not, with NotMatching).
  void AddFilesOfFolders(const std::vector<std::string>& folders, bool recursive, const std::string& mask,
                         const std::string& regex, bool notMatching);
  // Folders as items: their subfolders (all levels) when AddSub, then themselves when AddRoot.
  void AddFolderItems(const std::vector<std::string>& folders, bool addRoot, bool addSub);
  void mniAddFilesClick();
  void mniAddFoldersClick();
  void ListLoadClick();
  void mniImportFilesCSVFileClick();
  void mniImportCsvDataClick();
  void mniFolderPanelAddSelectedClick();
  // Dropped or handed-over paths: existing files and folders are added, anything else is ignored.
  void AddDroppedPaths(std::vector<std::string> paths, bool sort);
  // The same for a drop's URLs, of which only local files count.
  void AddDroppedUrls(const QList<QUrl>& urls, bool sort);
  // The path hand-over's paths: existing files and folders, sorted, added as the window's own; the window comes
  // to the front.
  void HandOverPaths(const std::vector<std::string>& paths);
  THandOverReceiver& HandOver() const { return *handOver_; }
  // True while items are being added or analysed (a nested add would change the list under that loop).
  bool Adding() const { return adding_; }
  // Null until the folder panel first shows.
  TFolderTree* FolderTree() const { return treeAddFolderTree; }

 private:
  void ConnectAddCommands();
  void BuildFolderPanel();
  void BuildFolderTree(QVBoxLayout& layout);
  TProgressAdd* ShowProgressAdd(const TResourceString& label, int maximum);
  void CloseProgressAdd();

  QMainWindow& window_;
  TMainHost& host_;
  TMethodsPresenter& methods_;
  TPreviewPresenter& preview_;
  TAddWidgets widgets_;
  THandOverReceiver* handOver_ = nullptr;
  TFolderTree* treeAddFolderTree = nullptr;
  QPointer<TProgressAdd> progressAdd_;
  bool adding_ = false;
  // Set by the add-progress dialog's Cancel.
  bool addCancelled_ = false;
};

}  // namespace qorv
