#pragma once
// The file system as a tree from "/", hidden entries left out, several nodes selectable: the add-folder dialog,
// the folder selectors and the main window's folder panel show it. Folders load lazily, so opening the tree at a
// deep path waits for each level to arrive.

#include <QPersistentModelIndex>
#include <QTreeView>
#include <string>
#include <vector>

class QFileSystemModel;

namespace qorv {

class TFolderTree : public QTreeView {
  Q_OBJECT
 public:
  explicit TFolderTree(QWidget* parent = nullptr);

  // Folders only, or files too.
  void SetShowFiles(bool show);
  bool ShowFiles() const;
  // Selects Path and scrolls to it once its folder is loaded; a path that does not exist is ignored.
  void OpenAt(const std::string& path);
  // The current node's path, "" without one. The view makes a node current on focus without selecting it.
  std::string CurrentPath() const;
  // The current node's path while it is selected, else the last selected node's; "" while nothing is selected.
  std::string SelectedPath() const;
  // The selected nodes' paths in selection order, each once.
  std::vector<std::string> SelectedPaths() const;
  // Reads the folder below the current node again.
  void RefreshCurrent();

  QFileSystemModel& FileSystem() const { return *model_; }

 signals:
  // The selection or the current node changed.
  void selectionChanged2();

 private:
  void TryOpenPending();
  QFileSystemModel* model_;
  QString pending_;
  // The node OpenAt reached, kept in view while the folders above it still arrive and sort, until the user moves.
  QPersistentModelIndex opened_;
};

}  // namespace qorv
