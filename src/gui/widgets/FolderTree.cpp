/*
 * Shows a lazily loaded file system tree that can be opened at a given path. OpenAt stores the
 * path as pending, and TryOpenPending retries after each loaded directory until the model can
 * resolve it. The node reached is then remembered in opened_ and scrolled back to the centre
 * whenever rows are inserted or sorted, until another node becomes current or the user scrolls.
 */
#include "gui/widgets/FolderTree.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <filesystem>

namespace qorv {

namespace {
// QDir::Hidden is absent, which is what keeps hidden entries out.
constexpr QDir::Filters kFolderFilter = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
}

TFolderTree::TFolderTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  setObjectName("FolderTree");
  model_->setReadOnly(true);
  model_->setFilter(kFolderFilter);
  model_->setRootPath("/");
  setModel(model_);
  setRootIndex(model_->index("/"));
  // Column 0 is the name; the other columns of the model, such as size and date, are hidden.
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { TryOpenPending(); });
  // A click on another node can change both the selection and the current node, so listeners may
  // get selectionChanged2 twice for it.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit selectionChanged2(); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    // TryOpenPending makes its target current as well, which drops an older opened_ here before
    // the new one is stored.
    if (current != opened_) opened_ = QPersistentModelIndex();
    emit selectionChanged2();
  });
  // opened_ is a persistent index, so it still points to the same node after rows were inserted
  // above it or sorted.
  const auto keepOpenedInView = [this] {
    if (opened_.isValid()) scrollTo(opened_, QAbstractItemView::PositionAtCenter);
  };
  connect(model_, &QAbstractItemModel::layoutChanged, this, keepOpenedInView);
  connect(model_, &QAbstractItemModel::rowsInserted, this, keepOpenedInView);
  // actionTriggered reports the user's scrolling and not a setValue from code, so the scrollTo
  // above does not end the tracking itself.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { opened_ = QPersistentModelIndex(); });
}

void TFolderTree::SetShowFiles(bool show) {
  model_->setFilter(show ? kFolderFilter | QDir::Files : kFolderFilter);
}

bool TFolderTree::ShowFiles() const { return model_->filter().testFlag(QDir::Files); }

void TFolderTree::OpenAt(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as missing.
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  // Normalising is purely textual: "/home//a/../b/" becomes "/home/b/", and the next line cuts the
  // final slash. The root "/" is one character long and keeps its slash.
  pending_ = QString::fromStdString(std::filesystem::path(path).lexically_normal().string());
  if (pending_.size() > 1 && pending_.endsWith('/')) pending_.chop(1);
  TryOpenPending();
}

void TFolderTree::TryOpenPending() {
  // directoryLoaded arrives for every folder that loads, also when no path is waiting.
  if (pending_.isEmpty()) return;
  // index() asks the model to fetch the levels on the way; until the last one has arrived it is invalid.
  const QModelIndex target = model_->index(pending_);
  // pending_ is kept, so the next loaded directory tries again.
  if (!target.isValid()) return;
  // Only the ancestors are expanded; the target itself stays as it was.
  for (QModelIndex up = target.parent(); up.isValid(); up = up.parent()) expand(up);
  setCurrentIndex(target);
  opened_ = target;
  scrollTo(target, QAbstractItemView::PositionAtCenter);
  pending_.clear();
}

std::string TFolderTree::CurrentPath() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? model_->filePath(current).toStdString() : std::string();
}

std::string TFolderTree::SelectedPath() const {
  // Without a current node isSelected() is false, so this falls through to the list of selected
  // nodes.
  if (selectionModel()->isSelected(currentIndex())) return CurrentPath();
  std::vector<std::string> paths = SelectedPaths();
  return paths.empty() ? std::string() : std::move(paths.back());
}

std::vector<std::string> TFolderTree::SelectedPaths() const {
  std::vector<std::string> paths;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    std::string path = model_->filePath(index).toStdString();
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
  }
  return paths;
}

void TFolderTree::RefreshCurrent() {
  // Taken before the root changes, because OpenAt needs it afterwards to find the node again, if
  // necessary over several loads.
  const std::string path = CurrentPath();
  if (path.empty()) return;
  // QFileSystemModel watches what it shows; a fresh root re-reads the branch when the watcher missed a change.
  model_->setRootPath("");
  model_->setRootPath("/");
  OpenAt(path);
}

}  // namespace qorv
