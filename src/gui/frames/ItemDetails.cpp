/*
 * Shows one item: its name, folder and type, a table of name and value rows for the chosen group,
 * and the tag that yields the selected row. SetItem and ItemReread lead to ShowItem, which fills
 * the group box and then has FillMetadataList collect the group's rows into rows_ as "name=value"
 * strings. ApplyFilter draws those that match the filter, and SelectRow turns a drawn row into tag
 * text. Each step relies on the one before, so a change enters at its own step and runs on from
 * there: a new group at FillMetadataList, a new filter text at ApplyFilter.
 */
#include "gui/frames/ItemDetails.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "settings/Config.h"
#include "items/ExifToolUtil.h"
#include "base/Paths.h"
#include "items/RenInfo.h"
#include "base/Stuff_Dates.h"
#include "base/Utf8.h"
#include "engine/BatchRunContext.h"
#include "engine/TagParser.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/LinkLabel.h"
#include "metadata/MetaData.h"

namespace qorv {

namespace {

const TResourceString rsNoFile("itemdetailsu.nofileselected", "Select a file to show details");
const TResourceString rsGroup("tfrmitemdetails.lblgroup.caption", "Group:");
const TResourceString rsFilter("tfrmitemdetails.lblfilter.caption", "Filter:");
const TResourceString rsCopy("tfrmitemdetails.btncopytag.caption", "Copy");
const TResourceString rsTag("lang.txttag", "Tag");
const TResourceString rsValue("lang.txtvalue", "Value");
const TResourceString rsNoData("lang.txtnodata", "No data");
const TResourceString rsFile("lang.txtfile", "File");
const TResourceString rsWebsite("tfrmitemdetails.lblexiftoolwebsite.caption", "ExifTool website");
const TResourceString rsExifToolText("tfrmitemdetails.lblexiftooldescription.caption",
                                     "ExifTool is an external program with support for more file formats.");

const TResourceString rsMetadata("tfrmitemdetails.metadata", "Metadata");
const TResourceString rsMetadataOf("tfrmitemdetails.metadataof", "Metadata: %1");
// These two captions are not translated, so the groups can be recognized by their text; the file
// group's caption is, so it carries kFileRole instead.
const QString kCsv = "CSV";
const QString kExifTool = "ExifTool";
// Has to be Qt::UserRole: that is where QComboBox::addItem puts the user data it is given, here
// the block's place.
constexpr int kBlockRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;

// "TExif" -> "EXIF", "TJpegMeta" -> "JPEG".
QString BlockName(const TMetaData& block) {
  // Upper case comes first, so that the suffix test below also meets "Meta" as the class names
  // spell it.
  QString name = QString::fromStdString(block.ClassName()).toUpper();
  if (name.startsWith('T')) name.remove(0, 1);
  if (name.endsWith("META")) name.chop(4);
  return name;
}

// Appends a block before its own children. With children A, holding A1, and B the result is A, A1,
// B, which FillGroups numbers 1, 2, 3. BlockAt walks the same way, so a change of order here
// changes both alike. The pointers lead into the reader's tree and are good only as long as that
// tree is.
void AddDescendants(const TMetaData& block, std::vector<const TMetaData*>& out) {
  for (std::size_t i = 0; i < block.Children.Count(); ++i) {
    out.push_back(&block.Children[i]);
    AddDescendants(block.Children[i], out);
  }
}

// The block of a group's place (see FillGroups); null for a group of no block or a place the reader lacks.
const TMetaData* BlockAt(const TMetaData* reader, const QVariant& place) {
  // A group added without user data gives an invalid QVariant. That test has to come before
  // toInt(), which would turn it into 0, the place of the reader itself.
  if (!reader || !place.isValid()) return nullptr;
  const int at = place.toInt();
  if (at == 0) return reader;
  std::vector<const TMetaData*> blocks;
  AddDescendants(*reader, blocks);
  // Place 0 is taken, so descendants start at 1: place 3 is blocks[2].
  return at > 0 && static_cast<std::size_t>(at) <= blocks.size() ? blocks[static_cast<std::size_t>(at - 1)] : nullptr;
}

// Splits at the first "=", so a value may hold more of them: "Title=a=b" gives "Title" and "a=b".
// A row without one is all name, with an empty value.
std::pair<std::string, std::string> SplitRow(const std::string& row) {
  const std::size_t eq = row.find('=');
  return eq == std::string::npos ? std::pair{row, std::string()} : std::pair{row.substr(0, eq), row.substr(eq + 1)};
}

}  // namespace

// Builds the widgets, connects them and ends in the state without an item. tagContext_ is made
// once here and serves GetFileInfoRows for the panel's whole life.
TfrmItemDetails::TfrmItemDetails(QWidget* parent)
    : QWidget(parent), tagContext_(std::make_unique<TBatchRunContext>(Config().RunSettings())) {
  setObjectName("frmItemDetails");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  FileInfoFilename = new TLinkLabel;
  FileInfoFilename->setObjectName("FileInfoFilename");
  FileInfoDirectory = new TLinkLabel;
  FileInfoDirectory->setObjectName("FileInfoDirectory");
  FileInfoDirectory->setWordWrap(true);
  FileInfoFiletype = new TLinkLabel;
  FileInfoFiletype->setObjectName("FileInfoFiletype");
  Image2 = new QLabel;
  Image2->setFixedSize(40, 40);
  top->addWidget(FileInfoFilename, 0, 0);
  top->addWidget(FileInfoDirectory, 1, 0);
  top->addWidget(FileInfoFiletype, 2, 0);
  top->addWidget(Image2, 0, 1, 3, 1, Qt::AlignTop);
  top->setColumnStretch(0, 1);

  pnlFileInfoMetdata = new QWidget;
  auto* meta = new QGridLayout(pnlFileInfoMetdata);
  meta->setContentsMargins(0, 0, 0, 0);
  lblGroup_ = new QLabel;
  cbGroup = new QComboBox;
  cbGroup->setObjectName("cbGroup");
  lblFilter_ = new QLabel;
  edtFilter = new QLineEdit;
  edtFilter->setObjectName("edtFilter");
  lstMetadata = new QTableWidget(0, 2);
  lstMetadata->setObjectName("lstMetadata");
  lstMetadata->verticalHeader()->hide();
  // At least 21 pixels, more for a larger font: a text height of 14 gives 20 and so 21, one of 18
  // gives 24.
  lstMetadata->verticalHeader()->setDefaultSectionSize(std::max(21, fontMetrics().height() + 6));
  lstMetadata->setColumnWidth(0, 130);
  lstMetadata->horizontalHeader()->setStretchLastSection(true);
  lstMetadata->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstMetadata->setSelectionMode(QAbstractItemView::SingleSelection);
  // With this policy Qt builds the context menu from the widget's own actions, so adding mniCopy
  // to the table is all the menu needs.
  lstMetadata->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* mniCopy = new QAction(lstMetadata);
  mniCopy->setObjectName("mniCopy");
  lstMetadata->addAction(mniCopy);
  meta->addWidget(lblGroup_, 0, 0);
  meta->addWidget(cbGroup, 0, 1);
  meta->addWidget(lblFilter_, 1, 0);
  meta->addWidget(edtFilter, 1, 1);
  meta->addWidget(lstMetadata, 2, 0, 1, 2);

  pnlTag = new QWidget;
  auto* tag = new QHBoxLayout(pnlTag);
  tag->setContentsMargins(0, 0, 0, 0);
  edtTag = new QLineEdit;
  edtTag->setObjectName("edtTag");
  edtTag->setReadOnly(true);
  btnCopyTag = new QPushButton;
  btnCopyTag->setObjectName("btnCopyTag");
  btnCopyTag->setEnabled(false);
  tag->addWidget(edtTag, 1);
  tag->addWidget(btnCopyTag);

  pnlExifTool = new QWidget;
  auto* exif = new QVBoxLayout(pnlExifTool);
  exif->setContentsMargins(0, 0, 0, 0);
  lblExifToolWebsite = new TLinkLabel;
  lblExifToolWebsite->setObjectName("lblExifToolWebsite");
  lblExifToolDescription_ = new QLabel;
  lblExifToolDescription_->setWordWrap(true);
  exif->addWidget(lblExifToolWebsite);
  exif->addWidget(lblExifToolDescription_);
  pnlExifTool->hide();

  layout->addLayout(top);
  layout->addWidget(pnlFileInfoMetdata, 1);
  layout->addWidget(pnlTag);
  layout->addWidget(pnlExifTool);
  layout->addStretch(0);  // keeps the labels at the top while the table is hidden

  FilterTimer = new TDebounceTimer(200, this);
  connect(FilterTimer, &TDebounceTimer::timeout, this, Guarded([this] { ApplyFilter(); }));
  // textEdited reports typing only, not a text set by code.
  connect(edtFilter, &QLineEdit::textEdited, this, Guarded([this] { FilterTimer->Restart(); }));
  // activated comes from the user's choice only. Filling the box in FillGroups does not trigger
  // it, which is why ShowItem calls FillMetadataList itself.
  connect(cbGroup, &QComboBox::activated, this, Guarded([this] { FillMetadataList(); }));
  // The row is -1 when the table loses its current cell, as when it is cleared; SelectRow takes
  // that as no selection.
  connect(lstMetadata, &QTableWidget::currentCellChanged, this, Guarded([this](int row, int, int, int) { SelectRow(row); }));
  connect(btnCopyTag, &QPushButton::clicked, this, Guarded([this] {
            edtTag->setFocus();
            edtTag->selectAll();
            QApplication::clipboard()->setText(edtTag->text());
          }));
  connect(mniCopy, &QAction::triggered, this, Guarded([this] {
            // Copies the one current cell, name or value, while the button copies the tag.
            if (QTableWidgetItem* cell = lstMetadata->currentItem())
              QApplication::clipboard()->setText(cell->text().trimmed());
          }));
  connect(FileInfoFilename, &TLinkLabel::clicked, this, Guarded([this] {
            if (item_) OpenOrReport(QString::fromStdString(item_->Filename()));
          }));
  connect(FileInfoDirectory, &TLinkLabel::clicked, this, Guarded([this] { FileInfoDirectoryClick(); }));
  connect(FileInfoFiletype, &TLinkLabel::clicked, this, Guarded([this] {
            if (item_) OpenOrReport(FileInfoDirectory->text());
          }));
  connect(lblExifToolWebsite, &TLinkLabel::clicked, this,
          Guarded([] { OpenOrReport(QUrl("https://exiftool.org/")); }));
  // mniCopy is local to the constructor but owned by the table, so the captured pointer stays good
  // as long as the table does.
  OnLanguageChanged(this, [this, mniCopy] {
    retranslate();
    mniCopy->setText(Tr(rsCopy));
  });
  // Only now, since it runs ApplyFilter, which needs FilterTimer and the table.
  ShowNoItem();
  pnlFileInfoMetdata->hide();
  pnlTag->hide();
  Image2->hide();
}

// Defined here, where TBatchRunContext is a complete type: destroying tagContext_ needs that.
TfrmItemDetails::~TfrmItemDetails() = default;

void TfrmItemDetails::retranslate() {
  lblGroup_->setText(Tr(rsGroup));
  lblFilter_->setText(Tr(rsFilter));
  btnCopyTag->setText(Tr(rsCopy));
  lstMetadata->setHorizontalHeaderLabels({Tr(rsTag), Tr(rsValue)});
  lblExifToolWebsite->setText(Tr(rsWebsite));
  lblExifToolDescription_->setText(Tr(rsExifToolText));
  // With an item the label holds its file name, which a change of language must not replace.
  if (!item_) FileInfoFilename->setText(Tr(rsNoFile));
}

// The same item again does nothing, so the chosen row and the scroll position survive; an item
// whose data changed has to come through ItemReread. Null is not skipped and clears the panel.
void TfrmItemDetails::SetItem(TRenInfo* item) {
  if (item && item == item_) return;
  item_ = item;
  if (item)
    ShowItem();
  else
    ShowNoItem();
  pnlFileInfoMetdata->setVisible(item != nullptr);
  pnlTag->setVisible(item != nullptr);
  Image2->setVisible(item != nullptr);
}

// Needed beside SetItem, which returns early for the item already shown. The groups and rows are
// built again because they came from the replaced reader.
void TfrmItemDetails::ItemReread() {
  if (item_) ShowItem();
}

void TfrmItemDetails::ShowNoItem() {
  FileInfoFilename->setText(Tr(rsNoFile));
  FileInfoDirectory->clear();
  FileInfoFiletype->clear();
  // Plain text, not a link, while there is nothing to open.
  for (TLinkLabel* label : {FileInfoFilename, FileInfoDirectory}) {
    QFont f = label->font();
    f.setUnderline(false);
    label->setFont(f);
    label->setCursor(Qt::ArrowCursor);
  }
  // Without rows ApplyFilter draws its "No data" line and clears the tag, so nothing of the
  // previous item remains.
  rows_.clear();
  cbGroup->clear();
  ApplyFilter();
}

// Needs item_ to be set. The groups come first, because FillMetadataList reads the box's current
// entry.
void TfrmItemDetails::ShowItem() {
  FileInfoFilename->setText(QString::fromStdString(ExtractFileName(item_->Filename())));
  FileInfoDirectory->setText(QString::fromStdString(ExtractFilePath(item_->Filename())));
  FileInfoFiletype->setText(QString::fromStdString(item_->FileTypeDescription()));
  for (TLinkLabel* label : {FileInfoFilename, FileInfoDirectory}) {
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    label->setCursor(Qt::PointingHandCursor);
  }
  FillGroups();
  FillMetadataList();
}

void TfrmItemDetails::FillGroups() {
  // The choice is carried over by caption, so going from file to file keeps the same group open.
  // If the new item has no such group, findText gives -1 and the maximum with 0 selects the first
  // one. After ShowNoItem the box is empty, so the first group is chosen then too.
  const QString previous = cbGroup->currentText();
  cbGroup->clear();
  cbGroup->addItem(Tr(rsMetadata));
  // A group names its block by its place in the reader (0 the reader itself, then its descendants depth first):
  // a re-read of the item replaces the reader and its blocks.
  if (const TMetaData* reader = item_->MetaData(); reader && reader->Children.Count() > 0) {
    // A reader without values of its own gets no entry, yet its descendants are still numbered
    // from 1.
    if (reader->Values.Count() > 0)
      cbGroup->addItem(Tr(rsMetadataOf).arg(QString::fromStdString(item_->FileTypeDescription())), 0);
    std::vector<const TMetaData*> blocks;
    AddDescendants(*reader, blocks);
    for (std::size_t i = 0; i < blocks.size(); ++i)
      cbGroup->addItem(Tr(rsMetadataOf).arg(BlockName(*blocks[i])), static_cast<int>(i + 1));
  }
  if (const TRenInfoExtra* extra = item_->ExtraIfAny(); extra && !extra->ListValues.empty()) cbGroup->addItem(kCsv);
  cbGroup->addItem(Tr(rsFile));
  // Kept under a role of its own: under kBlockRole the true would read as place 1 and name a
  // block.
  cbGroup->setItemData(cbGroup->count() - 1, true, kFileRole);
  if (TExifToolUtil::IsSupportedFile(*item_)) cbGroup->addItem(kExifTool);
  cbGroup->setCurrentIndex(std::max(0, cbGroup->findText(previous)));
}

// False for an empty box too, as its current text is empty.
bool TfrmItemDetails::IsExifToolGroup() const { return cbGroup->currentText() == kExifTool; }

// Collects the rows of the current group into rows_ and draws them. Without an item or a current
// entry rows_ stays empty. The special groups are tested before the blocks; what is left at the
// end is the first group, which merges the values of the reader and all its descendants.
void TfrmItemDetails::FillMetadataList() {
  pnlExifTool->setVisible(IsExifToolGroup());
  QPalette p = lblExifToolWebsite->palette();
  p.setColor(QPalette::Link, AppColors().IsDarkMode ? QApplication::palette().color(QPalette::Link) : QColor(Qt::blue));
  lblExifToolWebsite->setPalette(p);
  rows_.clear();
  const int index = cbGroup->currentIndex();
  if (item_ && index >= 0) {
    const TMetaData* block = BlockAt(item_->MetaData(), cbGroup->itemData(index, kBlockRole));
    if (IsExifToolGroup()) {
      // Read at the first look at this group and not with the item, so browsing through files in
      // other groups does not run it.
      if (!item_->FExifToolLoaded) TExifToolUtil().ReadItem(*item_);
      rows_ = item_->StoredExifToolValues().ToNameValueList();
    } else if (cbGroup->currentText() == kCsv) {
      const auto& values = item_->Extra().ListValues;
      // Numbered from 1: the values "a" and "b" become "Csv:1=a" and "Csv:2=b", and SelectRow
      // makes the tag <Csv:1> from the first.
      for (std::size_t i = 0; i < values.size(); ++i) rows_.push_back("Csv:" + std::to_string(i + 1) + "=" + values[i]);
    } else if (cbGroup->itemData(index, kFileRole).toBool()) {
      rows_ = GetFileInfoRows();
    } else if (block) {
      rows_ = block->Values.ToNameValueList();
    } else if (const TMetaData* reader = item_->MetaData()) {
      std::vector<const TMetaData*> blocks{reader};
      AddDescendants(*reader, blocks);
      for (const TMetaData* b : blocks) {
        std::vector<std::string> own = b->Values.ToNameValueList();
        rows_.insert(rows_.end(), own.begin(), own.end());
      }
      const auto lower = [](const std::string& s) { return AsciiLower(s); };
      // Sorting and comparing use the same lowered text, since std::unique drops only neighbours.
      // Whole rows are compared: "Title=Sun" and "title=sun" become one, while "Title=Sun" and
      // "Title=Moon" both stay. As the sort is stable, the spelling from the earlier block is
      // kept.
      std::stable_sort(rows_.begin(), rows_.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
      rows_.erase(std::unique(rows_.begin(), rows_.end(),
                              [&](const std::string& a, const std::string& b) { return lower(a) == lower(b); }),
                  rows_.end());
    }
  }
  ApplyFilter();
}

// Gets each value by running its tag through the tag parser: "Ext" is parsed as <Ext> and becomes
// the row "Ext=" with the result. Needs item_ to be set.
std::vector<std::string> TfrmItemDetails::GetFileInfoRows() {
  std::vector<std::string> names = {"FileType", "FolderName", "MediaType", "Name", "Ext", "DateCreated", "TimeCreated"};
  // Size and modification time are listed for files only. They are added before the sort, so they
  // end up among the other names.
  if (item_->isFile())
    names.insert(names.end(), {"FileSize", "FileSize Text", "DateModified", "TimeModified"});
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return AsciiLower(a) < AsciiLower(b); });
  std::vector<std::string> rows;
  TTagParser& parser = tagContext_->TagParser();
  for (const std::string& name : names)
    rows.push_back(name + "=" + parser.ParseTags(parser.PrepareTags("<" + name + ">"), 0, *item_));
  return rows;
}

// Draws rows_ anew through the filter. It stops the timer first, so a refill from elsewhere does
// not get repeated by a keystroke still waiting.
void TfrmItemDetails::ApplyFilter() {
  FilterTimer->Stop();
  // Holds back repainting until the table is complete again.
  lstMetadata->setUpdatesEnabled(false);
  lstMetadata->setRowCount(0);
  auto add = [this](const QString& name, const QString& value) {
    const int row = lstMetadata->rowCount();
    lstMetadata->insertRow(row);
    lstMetadata->setItem(row, 0, new QTableWidgetItem(name));
    lstMetadata->setItem(row, 1, new QTableWidgetItem(value));
  };
  // The placeholder stands for a group without data and ignores the filter. A filter that matches
  // nothing leaves the table empty instead.
  if (rows_.empty()) {
    add(Tr(rsNoData), {});
  } else {
    const std::string filter = Utf8Lower(edtFilter->text().trimmed().toStdString());
    for (const std::string& row : rows_) {
      // Searches the whole "name=value" string without regard to case, so a filter finds names and
      // values, and "size=1" finds "FileSize=120".
      if (!filter.empty() && Utf8Lower(row).find(filter) == std::string::npos) continue;
      const auto [name, value] = SplitRow(row);
      add(QString::fromStdString(name), QString::fromStdString(value));
    }
  }
  lstMetadata->setUpdatesEnabled(true);
  // The old selection means nothing among the new rows, so the tag is cleared as well.
  SelectRow(-1);
}

// The name alone is not enough: "ExposureTime" holds "time" as well, so the value has to parse as
// a date too.
bool TfrmItemDetails::IsDateField(const std::string& name, const std::string& value) {
  const std::string lower = AsciiLower(name);
  return (lower.find("date") != std::string::npos || lower.find("time") != std::string::npos) &&
         ParseMetaDateTime(value) > 0;
}

void TfrmItemDetails::SelectRow(int row) {
  std::string tag;
  // An empty rows_ means that the only row is the "No data" line, which must not become a tag.
  if (row >= 0 && row < lstMetadata->rowCount() && !rows_.empty()) {
    // Read from the table and not from rows_, since the filter shifts the rows: with the second of
    // three filtered out, table row 1 is rows_[2].
    const std::string name = lstMetadata->item(row, 0)->text().toStdString();
    const std::string value = lstMetadata->item(row, 1)->text().toStdString();
    if (!name.empty()) {
      if (IsExifToolGroup())
        tag = "<ExifTool:" + name + ">";
      else
        tag = IsDateField(name, value) ? "<" + name + ":yyyy-mm-dd_hh-nn-ss>" : "<" + name + ">";
    }
  }
  edtTag->setText(QString::fromStdString(tag));
  btnCopyTag->setEnabled(!tag.empty());
}

void TfrmItemDetails::FileInfoDirectoryClick() {
  // Every folder but the root opens.
  const QString folder = FileInfoDirectory->text();
  // The root "/" has size 1, and an empty text fails the same test.
  if (item_ && folder.size() > 1) OpenOrReport(folder);
}

}  // namespace qorv
