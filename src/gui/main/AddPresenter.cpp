#include "gui/main/AddPresenter.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <unordered_set>

#include <fmt/printf.h>

#include "settings/Config.h"
#include "items/ItemsFile.h"
#include "base/MergeSort.h"
#include "base/Paths.h"
#include "items/FolderListing.h"
#include "base/Stuff_Numbers.h"
#include "base/Utf8.h"
#include "engine/BatchMethod_List.h"
#include "platform/FileOps.h"
#include "platform/PlatformUtils.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/AddDir.h"
#include "gui/dialogs/AddFolderChoice.h"
#include "gui/dialogs/CSVImport.h"
#include "gui/dialogs/CSVImportData.h"
#include "gui/dialogs/ProgressAdd.h"
#include "gui/main/HandOverReceiver.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/ItemsModel.h"
#include "gui/main/MainHost.h"
#include "gui/main/MethodsPresenter.h"
#include "gui/main/PreviewPresenter.h"
#include "gui/widgets/FolderTree.h"
#include "gui/widgets/TimeSlice.h"

namespace qorv {

namespace {

const TResourceString rsCannotAddSoMany(
    "lang.msg_error_cannotaddsomanyfiles",
    "Cannot add files.\n\nYou cannot load more than %d items into the list. The limit is the setting "
    "Settings > Renaming > Item limit.\n\nRaise the limit to %d and add the items?");
const TResourceString rsAlreadyInList("lang.msg_info_itemsalreadyinlist", "%d of the items is already in the list",
                                      "%d of the items are already in the list");
const TResourceString rsInvalidNames("lang.msg_error_invalidnames",
                                     "%d of the items was not added: its name is not valid UTF-8.",
                                     "%d of the items were not added: their names are not valid UTF-8.");
const TResourceString rsZeroBytePaths("lang.msg_error_zerobytepaths",
                                      "%d of the items was not added: its path holds a zero byte.",
                                      "%d of the items were not added: their paths hold a zero byte.");
const TResourceString rsAddingFiles("lang.txtaddingfiles", "Adding files...");
const TResourceString rsAnalyzingFiles("lang.txtanalyzingfiles", "Analyzing files...");
const TResourceString rsAllFiles("lang.txtallfiles", "All files");
const TResourceString rsAddFilesTitle("lang.txtaddfiles", "Add files");
const TResourceString rsTextList("lang.txttextlist", "Text list");
const TResourceString rsLoadListTitle("lang.txtloadlist", "Load list");
const TResourceString rsInvalidFolder("lang.msg_error_invalidfolder", "Error\n\nNot a valid folder.");
const TResourceString rsFilesFromCsv("tqorvmain.mniimportfilescsvfile.caption", "&Files from CSV");
const TResourceString rsDataFromCsv("tqorvmain.mniimportdatacsvfile.caption", "&Data from CSV");
const TResourceString rsFolderPanelAdd("tqorvmain.mnifolderpaneladdselected.caption", "Add selected");
const TResourceString rsFolderPanelShowFiles("tqorvmain.mnifolderpanelshowfiles.caption", "Show files");
const TResourceString rsFolderPanelRefresh("tqorvmain.mnifolderpanelrefresh.caption", "Refresh");

// From 11 paths (adding) or 12 items (analysing) on, a progress dialog; smaller adds stay free of its flicker.
constexpr std::size_t kProgressFromPaths = 11;
constexpr int kProgressFromItems = 12;

// Ignoring letter case, yet only equal paths are one entry: "Photos" and "photos" are two folders.
void SortNoCaseUnique(std::vector<std::string>& paths) {
  MergeSort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    const int c = CompareTextAscii(a, b);
    return c != 0 ? c : a.compare(b);
  });
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
}

// The natural order of Paths (each key worked out once); none when they are in it already, as the files a file
// manager hands over often are.
std::vector<std::size_t> NaturalOrderOf(const std::vector<std::string>& paths) {
  if (std::adjacent_find(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        return NaturalCompareText(a, b) > 0;
      }) == paths.end())
    return {};
  return NaturalOrder(std::vector<std::string_view>(paths.begin(), paths.end()));
}

// Paths, and the facts beside them when there are any, into Order (place k takes the entry at Order[k]; none leaves
// them). The entries are moved in place, cycle by cycle, so that a long list needs no second copy.
void Rearrange(std::vector<std::string>& paths, std::span<std::optional<TPathInfo>> infos,
               std::vector<std::size_t> order) {
  const bool withInfos = !infos.empty();
  // A place that has its entry points to itself.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    std::string path = std::move(paths[start]);
    std::optional<TPathInfo> info = withInfos ? infos[start] : std::nullopt;
    std::size_t k = start;
    for (std::size_t from = order[k]; from != start; k = from, from = order[k]) {
      paths[k] = std::move(paths[from]);
      if (withInfos) infos[k] = infos[from];
      order[k] = k;
    }
    paths[k] = std::move(path);
    if (withInfos) infos[k] = info;
    order[k] = k;
  }
}

void SortNatural(std::vector<std::string>& paths) { Rearrange(paths, {}, NaturalOrderOf(paths)); }

bool IsShortcut(std::string_view path) { return path.size() >= 4 && SameTextAscii(path.substr(path.size() - 4), ".lnk"); }

// The existing files and their facts in place of Paths and Infos, and the folders apart; in natural order when Sort
// (worked out while the last facts are still read). Shortcuts and anything else are left out.
std::vector<std::string> SortOutDropped(std::vector<std::string>& paths, TPathInfoBlocks& facts,
                                        std::span<std::optional<TPathInfo>>& infos, bool sort) {
  std::vector<std::size_t> order;
  if (sort) order = NaturalOrderOf(paths);
  infos = facts.Wait();
  Rearrange(paths, infos, std::move(order));
  std::vector<std::string> folders;
  std::size_t files = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (IsShortcut(paths[i]) || !infos[i]) continue;
    if (infos[i]->IsFile) {
      if (files != i) {
        paths[files] = std::move(paths[i]);
        infos[files] = infos[i];
      }
      ++files;
    } else if (infos[i]->IsFolder) {
      folders.push_back(std::move(paths[i]));
    }
  }
  paths.resize(files);
  infos = infos.first(files);
  return folders;
}

// Moves the add-progress dialog, when there is one, every few entries and lets events through now and then.
// Input waits until the dialog shows: until then nothing else may change the list under the loop.
class TProgressSlice {
 public:
  explicit TProgressSlice(TProgressAdd* progress) : progress_(progress), slice_(QEventLoop::ExcludeUserInputEvents) {}
  void Entry() {
    if (!progress_) return;
    if (progress_->isVisible()) slice_.SetFlags(QEventLoop::AllEvents);
    slice_.Entry(progress_->ProgressBar1);
  }

 private:
  TProgressAdd* progress_;
  TTimeSlice slice_;
};

// The list stops reporting to the grid while items pour in; the grid is reset once afterwards.
class TQuietList {
 public:
  TQuietList(TBatchList& list, TBatchListObserver* observer) : list_(list), observer_(observer) {
    list_.SetObserver(nullptr);
  }
  ~TQuietList() { list_.SetObserver(observer_); }

 private:
  TBatchList& list_;
  TBatchListObserver* observer_;
};

// Marks the list as being filled for its lifetime or until End: nested adds wait, and so does the preview, which
// would otherwise run over the half-built list from the slices' events.
class TAddingScope {
 public:
  TAddingScope(bool& adding, TPreviewPresenter& preview) : adding_(adding), preview_(preview), was_(adding) {
    adding_ = true;
    preview_.HoldPreview(true);
  }
  TAddingScope(const TAddingScope&) = delete;
  TAddingScope& operator=(const TAddingScope&) = delete;
  ~TAddingScope() { End(); }
  void End() {
    adding_ = was_;
    preview_.HoldPreview(was_);
  }

 private:
  bool& adding_;
  TPreviewPresenter& preview_;
  bool was_;
};

}  // namespace

TAddPresenter::TAddPresenter(QMainWindow& window, TMainHost& host, TMethodsPresenter& methods,
                             TPreviewPresenter& preview, const TAddWidgets& widgets)
    : window_(window), host_(host), methods_(methods), preview_(preview), widgets_(widgets) {
  ConnectAddCommands();
}

TProgressAdd* TAddPresenter::ShowProgressAdd(const TResourceString& label, int maximum) {
  if (!progressAdd_) {
    progressAdd_ = new TProgressAdd(&window_);
    connect(progressAdd_, &TProgressAdd::cancelled, this, [this] { addCancelled_ = true; });
  }
  progressAdd_->Start(label, maximum);
  return progressAdd_;
}

void TAddPresenter::CloseProgressAdd() {
  if (!progressAdd_) return;
  progressAdd_->hide();
  progressAdd_->deleteLater();
  progressAdd_ = nullptr;
}

void TAddPresenter::AddItems(std::vector<std::string> paths, std::span<std::optional<TPathInfo>> infos) {
  // The last batch's result is not about the list that the add makes.
  preview_.SetLastResultVisible(false);
  addCancelled_ = false;
  TBatchList& list = host_.ShownList();
  if (const std::int64_t needed = list.GetCount() + static_cast<std::int64_t>(paths.size());
      needed > Config().ListLimit) {
    const int raised = static_cast<int>(std::min<std::int64_t>(needed, std::numeric_limits<int>::max()));
    if (raised < needed || !GuiServices().AskYesNo(&window_, QString::fromStdString(fmt::sprintf(
                                                              ResStr(rsCannotAddSoMany), Config().ListLimit, raised))))
      return;
    Config().ListLimit = raised;
    Config().Save();
  }
  // The paths as items will hold them, in place; what can never become one is left out before the work is
  // counted, and the facts read before stay with their paths.
  const bool fileMode = host_.IsFileMode();
  const bool withInfos = !infos.empty();
  const std::size_t given = paths.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < given; ++i) {
    const std::string& raw = paths[i];
    if (raw.empty() || IsShortcut(raw)) continue;
    std::string_view path = raw;
    if (!fileMode)
      while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (IsNormalAbsolutePath(path)) {
      // Most paths come as the list keeps them, and stay in their own strings.
      const std::size_t size = path.size();
      if (kept != i) paths[kept] = std::move(paths[i]);
      paths[kept].resize(size);
    } else {
      paths[kept] = ExpandFileName(path);
    }
    if (withInfos) infos[kept] = infos[i];
    ++kept;
  }
  paths.resize(kept);
  if (withInfos) infos = infos.first(kept);
  TAddingScope addingScope(adding_, preview_);
  const int start = list.GetCount();
  int duplicates = 0, invalid = 0, zeroBytes = 0;
  if (given >= kProgressFromPaths) ShowProgressAdd(rsAddingFiles, static_cast<int>(paths.size()));
  // Everything this add put in goes again: cancelled, or ended by an error.
  const auto dropAdded = [&] {
    if (list.GetCount() == start) return;
    std::unordered_set<const TRenInfo*> added(list.Items().begin() + start, list.Items().end());
    list.DeleteIf([&](const TRenInfo& item) { return added.contains(&item); });
  };
  try {
    TQuietList quiet(list, &host_.ListHelper().Model());
    // The file facts come from the disk's answers (the ones the caller read, or read ahead on workers), as the
    // console does; the metadata follows in a pass of its own over all new items.
    host_.WaitForExifTool();
    list.ClearFolderCounts();
    TProgressSlice slice(progressAdd_);
    // A path where nothing is stays, to fail in the preview, as the list shows what it was given.
    list.AddPaths(paths, {.AreFolders = !fileMode,
                          .WithFileFacts = true,
                          .Infos = infos,
                          .KeepMissing = true,
                          .OwnedByList = true,
                          .OnSkipped =
                              [&](const EInvalidFileNameException& e) {
                                ++(dynamic_cast<const EZeroBytePathException*>(&e) ? zeroBytes : invalid);
                              },
                          .OnDuplicate = [&] { ++duplicates; },
                          .GoOn =
                              [&] {
                                if (addCancelled_) return false;
                                slice.Entry();
                                return true;
                              }});
    // The items hold the strings now; the room of their list goes before the preview asks for memory.
    std::vector<std::string>().swap(paths);
    if (addCancelled_) {
      dropAdded();
    } else if (list.GetCount() > start) {
      // Stopped from here on, what was added stays, as after a stopped analysis.
      if (progressAdd_) progressAdd_->Start(rsAnalyzingFiles, list.GetCount() - start);
      TProgressSlice metaSlice(progressAdd_);
      for (int i = start; i < list.GetCount() && !addCancelled_; ++i) {
        list.ReadMetaData(i, 1);
        metaSlice.Entry();
      }
    }
  } catch (...) {
    CloseProgressAdd();
    dropAdded();
    addingScope.End();
    host_.ListHelper().RefreshGrid();
    throw;
  }
  CloseProgressAdd();
  addingScope.End();
  host_.ListHelper().RefreshGrid();
  if (duplicates > 0)
    GuiServices().ShowInfo(&window_, TrCount(rsAlreadyInList, duplicates));
  if (invalid > 0) GuiServices().ShowError(&window_, TrCount(rsInvalidNames, invalid));
  if (zeroBytes > 0)
    GuiServices().ShowError(&window_, TrCount(rsZeroBytePaths, zeroBytes));
}

void TAddPresenter::AnalyzeItems(int first, int last) {
  addCancelled_ = false;
  TBatchList& list = host_.ShownList();
  if (first < 0 || last >= list.GetCount() || list.GetCount() == 0 || last < first) return;
  host_.WaitForExifTool();
  TAddingScope addingScope(adding_, preview_);
  if (last - first + 1 >= kProgressFromItems) ShowProgressAdd(rsAnalyzingFiles, last - first + 1);
  list.ClearFolderCounts();
  try {
    TProgressSlice slice(progressAdd_);
    for (int i = first; i <= last && i < list.GetCount(); ++i) {
      list.Analyse(i, 1);
      if (addCancelled_) break;
      slice.Entry();
    }
  } catch (...) {
    CloseProgressAdd();
    throw;
  }
  CloseProgressAdd();
  addingScope.End();
  host_.ListHelper().RefreshRows(first, last);
}

void TAddPresenter::AddFilesAndFolders(std::vector<std::string> files, std::vector<std::string> folders,
                                       std::span<std::optional<TPathInfo>> fileInfos) {
  if (!files.empty()) {
    host_.SetItemMode(true);
    AddItems(std::move(files), fileInfos);
  }
  if (folders.empty()) return;
  TfrmAddFolderChoice choice(&window_);
  if (GuiServices().ExecDialog(choice) != QDialog::Accepted) return;
  if (choice.rbAddFiles->isChecked()) {
    host_.SetItemMode(true);
    AddFilesOfFolders(folders, choice.chkIncludeSubfolders->isChecked(), choice.edtMask->text().toStdString(),
                      choice.edtRegEx->text().toStdString(), choice.chkNotMatching->isChecked());
  } else {
    host_.SetItemMode(false);
    AddFolderItems(folders, choice.chkAddRootFolders->isChecked(), choice.chkAddSubfolders->isChecked());
  }
}

void TAddPresenter::AddFilesOfFolders(const std::vector<std::string>& folders, bool recursive, const std::string& mask,
                                  const std::string& regex, bool notMatching) {
  std::string masks = mask.empty() ? "*.*" : mask;
  if (!masks.ends_with(';')) masks += ';';
  const std::vector<std::string> maskList = SplitAtSemicolons(masks);
  std::vector<std::string> result;
  for (const std::string& folder : folders) ListFiles(folder, recursive, result, maskList, regex, notMatching);
  if (!result.empty()) AddItems(std::move(result));
}

void TAddPresenter::AddFolderItems(const std::vector<std::string>& folders, bool addRoot, bool addSub) {
  std::vector<std::string> paths;
  for (const std::string& folder : folders) {
    if (addSub) {
      std::vector<std::string> subs;
      ListSubFolders(folder, subs, true);
      SortNoCaseUnique(subs);
      paths.insert(paths.end(), std::make_move_iterator(subs.begin()), std::make_move_iterator(subs.end()));
    }
    if (addRoot) paths.push_back(folder);
  }
  AddItems(std::move(paths));
}

void TAddPresenter::AddDroppedPaths(std::vector<std::string> paths, bool sort) {
  TPathInfoBlocks facts(paths, paths.size());
  facts.Arrived(true);
  std::span<std::optional<TPathInfo>> infos;
  std::vector<std::string> folders = SortOutDropped(paths, facts, infos, sort);
  AddFilesAndFolders(std::move(paths), std::move(folders), infos);
}

void TAddPresenter::AddDroppedUrls(const QList<QUrl>& urls, bool sort) {
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(urls.size()));
  TPathInfoBlocks facts(paths, paths.capacity());
  // File names are UTF-8 on Linux; each path is encoded into one buffer and copied once, the size it needs.
  QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
  std::string buffer;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    buffer.resize(static_cast<std::size_t>(utf8.requiredSpace(path.size())));
    paths.emplace_back(buffer.data(), utf8.appendToBuffer(buffer.data(), path));
    facts.Arrived();
  }
  facts.Arrived(true);
  std::span<std::optional<TPathInfo>> infos;
  std::vector<std::string> folders = SortOutDropped(paths, facts, infos, sort);
  AddFilesAndFolders(std::move(paths), std::move(folders), infos);
}

void TAddPresenter::mniAddFilesClick() {
  if (host_.IsFileMode()) {
    QStringList chosen = GuiServices().ChooseOpenFiles(&window_, Tr(rsAddFilesTitle), {}, Tr(rsAllFiles) + " (*)");
    if (chosen.isEmpty()) return;
    std::vector<std::string> files;
    files.reserve(static_cast<std::size_t>(chosen.size()));
    for (const QString& file : chosen) files.push_back(file.toStdString());
    SortNatural(files);
    AddItems(std::move(files));
    return;
  }
  TAddDir browser(&window_);
  browser.SetShowSubfolders(false);
  browser.SetShowMask(false);
  browser.SetShowRegExMatch(false);
  if (GuiServices().ExecDialog(browser) != QDialog::Accepted) return;
  std::vector<std::string> folders;
  browser.GetSelectedFolders(folders);
  if (folders.empty()) {
    GuiServices().ShowError(&window_, Tr(rsInvalidFolder));
    return;
  }
  AddItems(std::move(folders));
}

void TAddPresenter::mniAddFoldersClick() {
  TAddDir browser(&window_);
  if (!host_.IsFileMode()) {
    browser.SetShowRegExMatch(false);
    browser.SetShowMask(false);
  }
  if (GuiServices().ExecDialog(browser) != QDialog::Accepted) return;
  std::vector<std::string> folders;
  browser.GetSelectedFolders(folders);
  const bool subfolders = browser.chkIncludeSubFolders->isChecked();
  if (host_.IsFileMode())
    AddFilesOfFolders(folders, subfolders, browser.edtMask->text().toStdString(),
                      browser.edtRegExMatch->text().toStdString(), browser.chkNotMatching->isChecked());
  else
    AddFolderItems(folders, !subfolders, subfolders);
}

void TAddPresenter::ListLoadClick() {
  const QStringList chosen =
      GuiServices().ChooseOpenFiles(&window_, Tr(rsLoadListTitle), {}, Tr(rsTextList) + " (*.txt);;All (*)");
  if (chosen.isEmpty()) return;
  AddItems(ReadItemsFile(chosen.front().toStdString()));
}

void TAddPresenter::mniImportFilesCSVFileClick() {
  TfrmCSVImport dialog(&window_);
  dialog.SetFolderMode(!host_.IsFileMode());
  if (GuiServices().ExecDialog(dialog) != QDialog::Accepted) return;
  std::vector<std::string> originals = dialog.GetOriginalFiles();
  std::vector<std::string> names = dialog.GetNewNames();
  // Rows whose item is not there go, in one pass: erasing each from the middle would be quadratic.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < originals.size(); ++i) {
    if (!(host_.IsFileMode() ? IsRegularFile(originals[i]) : IsDirectory(originals[i]))) continue;
    if (kept != i) {
      originals[kept] = std::move(originals[i]);
      names[kept] = std::move(names[i]);
    }
    ++kept;
  }
  originals.resize(kept);
  names.resize(kept);
  if (originals.empty()) return;
  // The method comes first: the preview that ends the add then shows the imported names.
  auto method = std::make_unique<TBatchMethodList>();
  method->Active = true;
  method->NewNames = std::move(names);
  method->ApplyTo = TApplyTo::NameAndExtension;
  methods_.AddMethod(std::move(method), false);
  if (host_.IsFileMode())
    AddItems(std::move(originals));
  else
    AddFolderItems(originals, true, false);
}

void TAddPresenter::mniImportCsvDataClick() {
  TfrmCSVImportData dialog(host_.ShownList(), &window_);
  if (GuiServices().ExecDialog(dialog) != QDialog::Accepted) return;
  preview_.RefreshRows(true, false, 0, -1);
}

void TAddPresenter::mniFolderPanelAddSelectedClick() {
  std::vector<std::string> files, folders;
  for (const std::string& path : treeAddFolderTree->SelectedPaths()) {
    if (IsDirectory(path))
      folders.push_back(path);
    else if (IsRegularFile(path))
      files.push_back(path);
  }
  SortNoCaseUnique(files);
  SortNoCaseUnique(folders);
  AddFilesAndFolders(std::move(files), std::move(folders));
}

void TAddPresenter::HandOverPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> files, folders;
  for (const std::string& piece : paths) {
    if (piece.empty()) continue;
    const std::string path = ExpandFileName(piece);
    if (IsRegularFile(path))
      files.push_back(path);
    else if (IsDirectory(path))
      folders.push_back(path);
  }
  SortNoCaseUnique(files);
  SortNoCaseUnique(folders);
  if (window_.isMinimized()) window_.showNormal();
  window_.raise();
  window_.activateWindow();
  AddFilesAndFolders(std::move(files), std::move(folders));
}

void TAddPresenter::ConnectAddCommands() {
  // Frames wait for the first showing and for any add, run or dialog in progress.
  handOver_ = new THandOverReceiver(
      &window_, [this] { return window_.isVisible() && !adding_ && !QApplication::activeModalWidget(); },
      [this](const std::vector<std::string>& paths) { HandOverPaths(paths); });
  handOver_->Start();
  QAction* mniAddFiles = widgets_.AddFiles;
  QAction* mniAddFolders = widgets_.AddFolders;
  QAction* mniLoadList = widgets_.LoadList;
  QAction* mniImport = widgets_.Import;
  for (QAction* action : {mniAddFiles, mniAddFolders, mniLoadList}) action->setEnabled(true);
  connect(mniAddFiles, &QAction::triggered, this, Guarded([this] { mniAddFilesClick(); }));
  connect(mniAddFolders, &QAction::triggered, this, Guarded([this] { mniAddFoldersClick(); }));
  connect(mniLoadList, &QAction::triggered, this, Guarded([this] { ListLoadClick(); }));
  // The compact row's "Import" button made the menu; the band's button pops it up too.
  QMenu* popupImport = widgets_.ImportMenu;
  QAction* filesFromCsv = popupImport->addAction(QString());
  filesFromCsv->setObjectName("mniImportFilesCSVFile");
  host_.Caption(filesFromCsv, rsFilesFromCsv);
  QAction* dataFromCsv = popupImport->addAction(QString());
  dataFromCsv->setObjectName("mniImportCsvData");
  host_.Caption(dataFromCsv, rsDataFromCsv);
  connect(filesFromCsv, &QAction::triggered, this, Guarded([this] { mniImportFilesCSVFileClick(); }));
  connect(dataFromCsv, &QAction::triggered, this, Guarded([this] { mniImportCsvDataClick(); }));
  mniImport->setEnabled(true);
  connect(mniImport, &QAction::triggered, this, [this, mniImport, popupImport] {
    // Below the button that was pressed (the band's or the compact row's).
    QWidget* button = nullptr;
    for (QToolButton* b : widgets_.ImportButtons)
      if (b->isVisible()) button = b;
    popupImport->popup(button ? button->mapToGlobal(QPoint(0, button->height() + 4)) : QCursor::pos());
  });
  for (QToolButton* b : widgets_.ImportButtons) b->setEnabled(true);
  BuildFolderPanel();
}

void TAddPresenter::BuildFolderPanel() {
  QWidget* panel = widgets_.FolderPage;
  auto* layout = static_cast<QVBoxLayout*>(panel->layout());
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 2, 4, 4);
  auto* add = new QPushButton;
  add->setObjectName("mniFolderPanelAddSelected");
  host_.Caption(add, rsFolderPanelAdd);
  auto* showFiles = new QToolButton;
  showFiles->setObjectName("mniFolderPanelShowFiles");
  showFiles->setCheckable(true);
  showFiles->setChecked(Config().FolderPanelShowFiles);
  host_.Caption(showFiles, rsFolderPanelShowFiles);
  auto* refresh = new QToolButton;
  refresh->setObjectName("mniFolderPanelRefresh");
  host_.Caption(refresh, rsFolderPanelRefresh);
  buttons->addWidget(add);
  buttons->addStretch(1);
  buttons->addWidget(showFiles);
  buttons->addWidget(refresh);
  layout->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, Guarded([this] { mniFolderPanelAddSelectedClick(); }));
  connect(showFiles, &QToolButton::toggled, this, Guarded([this](bool on) {
            Config().FolderPanelShowFiles = on;
            if (treeAddFolderTree) treeAddFolderTree->SetShowFiles(on);
          }));
  connect(refresh, &QToolButton::clicked, this, Guarded([this] {
            if (treeAddFolderTree) treeAddFolderTree->RefreshCurrent();
          }));
  // The tree reads the file system and the icons of what it lists: made when its page first shows, not at start.
  // The buttons are there from the start, since they give the left side its least width.
  QStackedWidget* pages = widgets_.LeftPages;
  connect(pages, &QStackedWidget::currentChanged, this, [this, panel, pages, layout] {
    if (!treeAddFolderTree && pages->currentWidget() == panel) BuildFolderTree(*layout);
  });
}

void TAddPresenter::BuildFolderTree(QVBoxLayout& layout) {
  // The page holds its title, a stretch that the tree takes over, and the buttons.
  if (QLayoutItem* stretch = layout.takeAt(1)) delete stretch;
  treeAddFolderTree = new TFolderTree;
  treeAddFolderTree->setObjectName("treeAddFolderTree");
  treeAddFolderTree->SetShowFiles(Config().FolderPanelShowFiles);
  layout.insertWidget(1, treeAddFolderTree, 1);
  // The panel's place is kept as it moves; the settings are saved with the window.
  connect(treeAddFolderTree, &TFolderTree::selectionChanged2, this, [this] {
    if (std::string path = treeAddFolderTree->CurrentPath(); !path.empty()) {
      if (!IsDirectory(path)) path = std::filesystem::path(path).parent_path().string();
      Config().FolderPanelPath = path;
    }
  });
  // A folder that went away since: its nearest existing parent, a few levels up at most.
  std::filesystem::path path = Config().FolderPanelPath;
  for (int up = 0; up < 9 && !path.empty() && !IsDirectory(path.string()) && path.has_parent_path() &&
                   path != path.root_path();
       ++up)
    path = path.parent_path();
  if (IsDirectory(path.string())) treeAddFolderTree->OpenAt(path.string());
}

}  // namespace qorv
