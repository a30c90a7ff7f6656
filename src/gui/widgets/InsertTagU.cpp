#include "gui/widgets/InsertTagU.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "core/Config.h"
#include "core/ResourceStrings.h"
#include "core/Stuff_Numbers.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "metadata/MetaData.h"

namespace qorv {

namespace {

// ---- page captions and the popup

const TResourceString rsFav("tinserttag.tsfav.caption", "Fav");
const TResourceString rsDefault("tinserttag.tabsheet1.caption", "Default");
const TResourceString rsAdvanced("tinserttag.tabsheet7.caption", "Advanced");
const TResourceString rsTime("tinserttag.tabsheet4.caption", "Time");
const TResourceString rsImage("tinserttag.tabsheet3.caption", "Image");
const TResourceString rsVideo("tinserttag.video.caption", "Video");
const TResourceString rsDoc("tinserttag.tsdocument.caption", "Doc");
const TResourceString rsAudio("tinserttag.tabsheet2.caption", "Audio");
const TResourceString rsGPS("tinserttag.tsgps.caption", "GPS");
const TResourceString rsFilesize("tinserttag.filesize.caption", "Filesize");
const TResourceString rsChecksum("tinserttag.tschecksum.caption", "Checksum");
const TResourceString rsExe("tinserttag.tsexe.caption", "Exe");

const TResourceString rsHelp("tinserttag.help1.caption", "&Help");
const TResourceString rsAddToFav("tinserttag.mniaddtofav.caption", "Add to favorites");
const TResourceString rsRemoveFromFav("tinserttag.mniremovefromfav.caption", "Remove from favorites");
const TResourceString rsMove("tinserttag.mnimove.caption", "Move");
const TResourceString rsMoveTop("tinserttag.mnimovetop.caption", "Top");
const TResourceString rsMoveUp("tinserttag.mnimoveup.caption", "Up");
const TResourceString rsMoveDown("tinserttag.mnimovedown.caption", "Down");
const TResourceString rsMoveBottom("tinserttag.mnimovebottom.caption", "Bottom");
const TResourceString rsTagHelp("tinserttag.lbllinktaghelp.caption", "Tag documentation");
const TResourceString rsMore("inserttagu.more", "More");
const TResourceString rsLess("inserttagu.less", "Less");
const TResourceString rsNoMoreTags("inserttagu.nomoretags", "No more tags\nAdd files with additional metadata");

struct TPageInfo {
  const char* Name;
  const TResourceString* Caption;
  const char* HelpKeyword;
  TMetaFileType MoreKind;  // mftUnknown: no "More" box
};

const TPageInfo kPages[TInsertTag::tpCount] = {
    {"tsFav", &rsFav, "tags", mftUnknown},
    {"TabSheet1", &rsDefault, "tags_default", mftUnknown},
    {"TabSheet7", &rsAdvanced, "tags_advanced", mftUnknown},
    {"TabSheet4", &rsTime, "tags_datetime", mftUnknown},
    {"TabSheet3", &rsImage, "tags_image", mftImage},
    {"Video", &rsVideo, "tags_video", mftVideo},
    {"tsDocument", &rsDoc, "tags_docs", mftDocument},
    {"TabSheet2", &rsAudio, "tags_audio", mftAudio},
    {"tsGPS", &rsGPS, "tags_gps", mftUnknown},
    {"Filesize", &rsFilesize, "tags_filesize", mftUnknown},
    {"tsChecksum", &rsChecksum, "tags_checksum", mftUnknown},
    {"tsExe", &rsExe, "tags_exe", mftUnknown},
};

// ---- the catalogue

#define QORV_TAG_TEXT(id, text) const TResourceString rsTag##id("inserttagu.tagdescription" #id, text)
QORV_TAG_TEXT(incnr, "Incrementing number");
QORV_TAG_TEXT(incnrdir, "Incrementing number per folder");
QORV_TAG_TEXT(incalpha, "Incrementing letter");
QORV_TAG_TEXT(name, "File name without extension");
QORV_TAG_TEXT(ext, "File extension without the dot");
QORV_TAG_TEXT(foldername, "Folder name");
QORV_TAG_TEXT(numfiles, "Total number of files in the folder");
QORV_TAG_TEXT(numdirs, "Total number of folders in the folder");
QORV_TAG_TEXT(numitems, "Total number of files in the list");
QORV_TAG_TEXT(word, "Indexed word of the filename");
QORV_TAG_TEXT(exiftool, "Value from ExifTool");
QORV_TAG_TEXT(substr, "Substring");
QORV_TAG_TEXT(rsubstr, "Substring - right");
QORV_TAG_TEXT(csv, "From imported CSV file");
QORV_TAG_TEXT(rand, "Random number");
QORV_TAG_TEXT(randstr, "Random string");
QORV_TAG_TEXT(inchex, "Incrementing hex numbers");
QORV_TAG_TEXT(incroman, "Incrementing roman numerals");
QORV_TAG_TEXT(decnr, "Decrementing number");
QORV_TAG_TEXT(filecontent, "A string from the file");
QORV_TAG_TEXT(fileline, "A line from the file");
QORV_TAG_TEXT(durationhour, "Video play time (Hour)");
QORV_TAG_TEXT(durationmin, "Video play time (Minutes)");
QORV_TAG_TEXT(durationsec, "Video play time (Seconds)");
QORV_TAG_TEXT(gpscountry, "Country where picture was taken");
QORV_TAG_TEXT(gpscountryshort, "Short version of GPS Country");
QORV_TAG_TEXT(gpscity, "City where picture was taken");
QORV_TAG_TEXT(gpsstate, "State where picture was taken");
QORV_TAG_TEXT(gpsstateshort, "Short version of GPS State");
QORV_TAG_TEXT(gpslat, "Latitude");
QORV_TAG_TEXT(gpslatdeg, "Latitude degrees");
QORV_TAG_TEXT(gpslatmin, "Latitude minutes");
QORV_TAG_TEXT(gpslatsec, "Latitude seconds");
QORV_TAG_TEXT(gpslatdir, "Latitude direction");
QORV_TAG_TEXT(gpslng, "Longitude");
QORV_TAG_TEXT(gpslngdeg, "Longitude degrees");
QORV_TAG_TEXT(gpslngmin, "Longitude minutes");
QORV_TAG_TEXT(gpslngsec, "Longitude seconds");
QORV_TAG_TEXT(gpslngdir, "Longitude direction");
QORV_TAG_TEXT(gpsalt, "Altitude");
#undef QORV_TAG_TEXT

struct TTagRow {
  TInsertTag::TPage Page;
  const char* Tag;
  const char* Insert;  // nullptr: the tag itself
  const TResourceString* Description;
  const char* Syntax;
  bool GapBefore;
};

using enum TInsertTag::TPage;
constexpr bool kGap = true;

// clang-format off
const TTagRow kCatalogue[] = {
    {tpDefault, "<Inc Nr>", "<Inc Nr:1>", &rsTagincnr, "<Inc Nr:Start:Step>", false},
    {tpDefault, "<Inc NrDir>", "<Inc NrDir:1>", &rsTagincnrdir, "<Inc NrDir:Start:Step>", false},
    {tpDefault, "<Inc Alpha>", "<Inc Alpha:A>", &rsTagincalpha, "<Inc Alpha:Start:Step>", false},
    {tpDefault, "<Name>", nullptr, &rsTagname, nullptr, false},
    {tpDefault, "<Ext>", nullptr, &rsTagext, nullptr, false},
    {tpDefault, "<FolderName>", "<FolderName:1>", &rsTagfoldername, "<FolderName:Index>", false},
    {tpDefault, "<Num Files>", nullptr, &rsTagnumfiles, nullptr, false},
    {tpDefault, "<Num Dirs>", nullptr, &rsTagnumdirs, nullptr, false},
    {tpDefault, "<Num Items>", nullptr, &rsTagnumitems, nullptr, false},
    {tpDefault, "<Word>", "<Word:1>", &rsTagword, "<Word:Index>", false},
    {tpDefault, "<MediaType>", nullptr, nullptr, nullptr, false},

    {tpAdvanced, "<ExifTool>", "<ExifTool:tagname>", &rsTagexiftool,
     "<ExifTool:Value> ExifTool is an external program with support for additional image and document file formats",
     false},
    {tpAdvanced, "<Substr>", "<Substr:1:1>", &rsTagsubstr, "<Substr:Position:Count:Start>", false},
    {tpAdvanced, "<RSubstr>", "<RSubstr:1:1>", &rsTagrsubstr, "<RSubstr:Position:Count:Start>", false},
    {tpAdvanced, "<Csv>", "<Csv:1>", &rsTagcsv, "<Csv:Column>", false},
    {tpAdvanced, "<Rand>", nullptr, &rsTagrand, "<Rand:Min:Max>", false},
    {tpAdvanced, "<Rand Str>", "<Rand Str:8>", &rsTagrandstr, "<Rand Str:Min:Max>", false},
    {tpAdvanced, "<Inc Hex>", "<Inc Hex:1>", &rsTaginchex, "<Inc Hex:Start:Step>", false},
    {tpAdvanced, "<Inc Roman>", "<Inc Roman:1>", &rsTagincroman, "<Inc Roman:Start:Step>", false},
    {tpAdvanced, "<Dec Nr>", "<Dec Nr:1>", &rsTagdecnr, nullptr, false},
    {tpAdvanced, "<File Content>", "<File Content:0:0>", &rsTagfilecontent, "<File Content:Position:Count:Filename>",
     false},
    {tpAdvanced, "<File Line>", "<File Line:1>", &rsTagfileline, "<File Line:Line:Filename>", false},

    {tpTime, "<Date>", "<Date:yyyy-mm-dd>", nullptr, nullptr, false},
    {tpTime, "<Time>", "<Time:hh-nn-ss>", nullptr, nullptr, false},
    {tpTime, "<Year>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Month>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Day>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Hour>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Min>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Sec>", nullptr, nullptr, nullptr, false},
    {tpTime, "<UnixTimestamp>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Date Created>", "<Date Created:yyyy-mm-dd>", nullptr, nullptr, kGap},
    {tpTime, "<Time Created>", "<Time Created:hh-nn-ss>", nullptr, nullptr, false},
    {tpTime, "<Year Created>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Month Created>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Day Created>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Hour Created>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Min Created>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Sec Created>", nullptr, nullptr, nullptr, false},
    {tpTime, "<UnixTimestamp Created>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Date Modified>", "<Date Modified:yyyy-mm-dd>", nullptr, nullptr, kGap},
    {tpTime, "<Time Modified>", "<Time Modified:hh-nn-ss>", nullptr, nullptr, false},
    {tpTime, "<Year Modified>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Month Modified>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Day Modified>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Hour Modified>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Min Modified>", nullptr, nullptr, nullptr, false},
    {tpTime, "<Sec Modified>", nullptr, nullptr, nullptr, false},
    {tpTime, "<UnixTimestamp Modified>", nullptr, nullptr, nullptr, false},

    {tpImage, "<Img Year>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Img Month>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Img Day>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Img Hour>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Img Min>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Img Sec>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Img SubSec>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Img DateOriginal>", "<Img DateOriginal:yyyy-mm-dd>", nullptr, nullptr, false},
    {tpImage, "<Img DateCreate>", "<Img DateCreate:yyyy-mm-dd>", nullptr, nullptr, false},
    {tpImage, "<Img TimeOriginal>", "<Img TimeOriginal:hh-nn-ss>", nullptr, nullptr, false},
    {tpImage, "<Img TimeCreate>", "<Img TimeCreate:hh-nn-ss>", nullptr, nullptr, false},
    {tpImage, "<Img DPI>", nullptr, nullptr, nullptr, kGap},
    {tpImage, "<Width>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Height>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Author>", nullptr, nullptr, nullptr, kGap},
    {tpImage, "<Copyright>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Subject>", nullptr, nullptr, nullptr, false},
    {tpImage, "<Title>", nullptr, nullptr, nullptr, false},

    {tpVideo, "<Width>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Height>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<FrameRate>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Title>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Genre>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Video Date>", "<Video Date:yyyy-mm-dd>", nullptr, nullptr, kGap},
    {tpVideo, "<Video Time>", "<Video Time:hh-nn-ss>", nullptr, nullptr, false},
    {tpVideo, "<Video Date Year>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Video Date Month>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Video Date Day>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Video Date Hour>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Video Date Min>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Video Date Sec>", nullptr, nullptr, nullptr, false},
    {tpVideo, "<Duration>", nullptr, nullptr, nullptr, kGap},
    {tpVideo, "<Duration Hour>", nullptr, &rsTagdurationhour, nullptr, false},
    {tpVideo, "<Duration Min>", nullptr, &rsTagdurationmin, nullptr, false},
    {tpVideo, "<Duration Sec>", nullptr, &rsTagdurationsec, nullptr, false},

    {tpDoc, "<Pages>", nullptr, nullptr, nullptr, false},
    {tpDoc, "<Creator>", nullptr, nullptr, nullptr, false},
    {tpDoc, "<Title>", nullptr, nullptr, nullptr, false},

    {tpAudio, "<Album>", nullptr, nullptr, nullptr, false},
    {tpAudio, "<Artist>", nullptr, nullptr, nullptr, false},
    {tpAudio, "<Genre>", nullptr, nullptr, nullptr, false},
    {tpAudio, "<Title>", nullptr, nullptr, nullptr, false},
    {tpAudio, "<Audio Year>", nullptr, nullptr, nullptr, false},
    {tpAudio, "<Track>", nullptr, nullptr, nullptr, false},
    {tpAudio, "<TrackCount>", nullptr, nullptr, nullptr, false},
    {tpAudio, "<Disc>", nullptr, nullptr, nullptr, false},
    {tpAudio, "<DiscCount>", nullptr, nullptr, nullptr, false},

    {tpGPS, "<GPS Country>", nullptr, &rsTaggpscountry, nullptr, false},
    {tpGPS, "<GPS Country Short>", nullptr, &rsTaggpscountryshort, nullptr, false},
    {tpGPS, "<GPS City>", nullptr, &rsTaggpscity, nullptr, false},
    {tpGPS, "<GPS State>", nullptr, &rsTaggpsstate, nullptr, false},
    {tpGPS, "<GPS State Short>", nullptr, &rsTaggpsstateshort, nullptr, false},
    {tpGPS, "<GPS Lat>", nullptr, &rsTaggpslat, nullptr, kGap},
    {tpGPS, "<GPS Lat Deg>", nullptr, &rsTaggpslatdeg, nullptr, false},
    {tpGPS, "<GPS Lat Min>", nullptr, &rsTaggpslatmin, nullptr, false},
    {tpGPS, "<GPS Lat Sec>", nullptr, &rsTaggpslatsec, nullptr, false},
    {tpGPS, "<GPS Lat Dir>", nullptr, &rsTaggpslatdir, nullptr, false},
    {tpGPS, "<GPS Lng>", nullptr, &rsTaggpslng, nullptr, kGap},
    {tpGPS, "<GPS Lng Deg>", nullptr, &rsTaggpslngdeg, nullptr, false},
    {tpGPS, "<GPS Lng Min>", nullptr, &rsTaggpslngmin, nullptr, false},
    {tpGPS, "<GPS Lng Sec>", nullptr, &rsTaggpslngsec, nullptr, false},
    {tpGPS, "<GPS Lng Dir>", nullptr, &rsTaggpslngdir, nullptr, false},
    {tpGPS, "<GPS Alt>", nullptr, &rsTaggpsalt, nullptr, kGap},

    {tpFilesize, "<Filesize Text>", nullptr, nullptr, nullptr, false},
    {tpFilesize, "<Filesize B>", nullptr, nullptr, nullptr, false},
    {tpFilesize, "<Filesize KB>", nullptr, nullptr, nullptr, false},
    {tpFilesize, "<Filesize MB>", nullptr, nullptr, nullptr, false},
    {tpFilesize, "<Filesize GB>", nullptr, nullptr, nullptr, false},
    {tpFilesize, "<Filesize TB>", nullptr, nullptr, nullptr, false},

    {tpChecksum, "<MD5>", nullptr, nullptr, nullptr, false},
    {tpChecksum, "<SHA1>", nullptr, nullptr, nullptr, false},

    {tpExe, "<Exe Product>", nullptr, nullptr, nullptr, false},
    {tpExe, "<Exe Version>", nullptr, nullptr, nullptr, false},
    {tpExe, "<Exe VersionMajor>", nullptr, nullptr, nullptr, false},
    {tpExe, "<Exe VersionMinor>", nullptr, nullptr, nullptr, false},
    {tpExe, "<Exe FileVersion>", nullptr, nullptr, nullptr, false},
    {tpExe, "<Exe Company>", nullptr, nullptr, nullptr, false},
    {tpExe, "<Exe Description>", nullptr, nullptr, nullptr, false},
};
// clang-format on

constexpr int kGapPixels = 6;
constexpr int kLineSpacing = 2;
// 0xBBGGRR: a blue on the white boxes of the light mode.
constexpr std::uint32_t kLightLinkColor = 0xCC6600;

QString LineCaption(const TTagRow& row) {
  QString caption = QString::fromUtf8(row.Tag);
  if (row.Description) caption += " - " + Tr(*row.Description);
  return caption;
}

}  // namespace

TBLabel::TBLabel(const QString& caption, QString insertText, QWidget* parent)
    : TLinkLabel(caption, parent), InsertText(std::move(insertText)) {}

TInsertTag::TInsertTag(QWidget* parent) : QWidget(parent) {
  setObjectName("InsertTag");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setDocumentMode(true);
  PageControl1->setUsesScrollButtons(true);
  outer->addWidget(PageControl1, 1);

  for (int p = 0; p < tpCount; ++p) {
    TPageBox& page = pages_[p];
    page.Area = new QScrollArea;
    page.Area->setObjectName(kPages[p].Name);
    page.Area->setWidgetResizable(true);
    page.Area->setFrameShape(QFrame::NoFrame);
    page.Content = new QWidget;
    page.Content->setObjectName(QString(kPages[p].Name) + "Box");
    page.Layout = new QVBoxLayout(page.Content);
    page.Layout->setContentsMargins(4, 4, 4, 4);
    page.Layout->setSpacing(kLineSpacing);
    page.Area->setWidget(page.Content);
    page.Content->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(page.Content, &QWidget::customContextMenuRequested, this,
            Guarded([this, content = page.Content](const QPoint& pos) { ShowPopup(nullptr, content->mapToGlobal(pos)); }));
    PageControl1->addTab(page.Area, QString());
  }
  for (int i = 0; i < static_cast<int>(std::size(kCatalogue)); ++i) {
    const TTagRow& row = kCatalogue[i];
    TPageBox& page = pages_[row.Page];
    if (row.GapBefore) page.Layout->addSpacing(kGapPixels);
    TBLabel* line = AddTagLine(QString::fromUtf8(row.Tag), QString::fromUtf8(row.Insert ? row.Insert : row.Tag),
                               QString::fromUtf8(row.Syntax ? row.Syntax : ""), page.Content);
    page.Layout->addWidget(line);
    catalogue_.emplace_back(line, i);
  }
  for (int p = 0; p < tpCount; ++p) {
    if (kPages[p].MoreKind != mftUnknown) BuildMoreBox(static_cast<TPage>(p));
    pages_[p].Layout->addStretch(1);
  }

  auto* pnlHelp = new QWidget(this);
  pnlHelp->setObjectName("pnlHelp");
  auto* helpLayout = new QHBoxLayout(pnlHelp);
  helpLayout->setContentsMargins(0, 2, 8, 2);
  helpLayout->addStretch(1);
  lblLinkTagHelp = new TLinkLabel(QString(), pnlHelp);
  lblLinkTagHelp->setObjectName("lblLinkTagHelp");
  helpLayout->addWidget(lblLinkTagHelp);
  outer->addWidget(pnlHelp);
  connect(lblLinkTagHelp, &TLinkLabel::clicked, this, Guarded([this] { TAppGuiHelper::OpenHelp(HelpKeyword()); }));

  TagPopup = new QMenu(this);
  TagPopup->setObjectName("TagPopup");
  Help1 = TagPopup->addAction(QString());
  Help1->setObjectName("Help1");
  TagPopup->addSeparator()->setObjectName("Separator1");
  mniAddToFav = TagPopup->addAction(QString());
  mniAddToFav->setObjectName("mniAddToFav");
  mniRemoveFromFav = TagPopup->addAction(QString());
  mniRemoveFromFav->setObjectName("mniRemoveFromFav");
  mniMove = TagPopup->addMenu(QString());
  mniMove->setObjectName("mniMove");
  connect(Help1, &QAction::triggered, this, Guarded([this] { TAppGuiHelper::OpenHelp(HelpKeyword()); }));
  connect(mniAddToFav, &QAction::triggered, this, Guarded([this] {
            if (popupLine_) AddToFavourites(popupLine_->InsertText);
          }));
  connect(mniRemoveFromFav, &QAction::triggered, this, Guarded([this] {
            if (popupLine_) RemoveFromFavourites(popupLine_->InsertText);
          }));
  for (const auto& [name, move] : {std::pair{"mniMoveTop", fmTop}, std::pair{"mniMoveUp", fmUp},
                                   std::pair{"mniMoveDown", fmDown}, std::pair{"mniMoveBottom", fmBottom}}) {
    QAction* action = mniMove->addAction(QString());
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, Guarded([this, move = move] { MoveClick(move); }));
  }

  OnLanguageChanged(this, Guarded([this] { retranslate(); }));
  ApplyColorMode();
  LoadFavourites();
  // The stored page, now rather than on a timer: an owner that picks its own page after construction keeps it.
  int index = Config().InsertTagPageIndex;
  if (index < 0 || index >= tpCount || (index == tpFav && !PageControl1->isTabVisible(tpFav))) index = tpDefault;
  PageControl1->setCurrentIndex(index);
  connect(PageControl1, &QTabWidget::currentChanged, this, Guarded([this](int index) {
            Config().InsertTagPageIndex = index;
            if (OnPageChange) OnPageChange(index);
          }));
}

void TInsertTag::SetTarget(QLineEdit* edit) { target_ = edit; }

int TInsertTag::PageCount() const { return PageControl1->count(); }

int TInsertTag::PageIndex() const { return PageControl1->currentIndex(); }

void TInsertTag::SetPageIndex(int index) {
  if (index >= 0 && index < PageCount()) PageControl1->setCurrentIndex(index);
}

QString TInsertTag::HelpKeyword() const {
  const int index = PageIndex();
  return index >= 0 && index < tpCount ? QString(kPages[index].HelpKeyword) : QString();
}

TBLabel* TInsertTag::AddTagLine(const QString& caption, const QString& insertText, const QString& syntax,
                                QWidget* box) {
  auto* line = new TBLabel(caption, insertText, box);
  line->setObjectName("TagLine");
  line->setTextFormat(Qt::PlainText);
  if (!syntax.isEmpty()) line->setToolTip(syntax);
  line->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(line, &TLinkLabel::clicked, this, Guarded([this, line] { InsertTagClick(*line); }));
  connect(line, &QWidget::customContextMenuRequested, this,
          Guarded([this, line](const QPoint& pos) { ShowPopup(line, line->mapToGlobal(pos)); }));
  return line;
}

void TInsertTag::BuildMoreBox(TPage page) {
  TPageBox& box = pages_[page];
  box.Layout->addSpacing(kGapPixels);
  box.MoreBox = new QWidget(box.Content);
  box.MoreBox->setObjectName("pnlMore");
  box.MoreLayout = new QVBoxLayout(box.MoreBox);
  box.MoreLayout->setContentsMargins(0, 0, 0, 0);
  box.MoreLayout->setSpacing(kLineSpacing);
  box.MoreToggle = new TLinkLabel(QString(), box.MoreBox);
  box.MoreToggle->setObjectName("lblMore");
  box.MoreLayout->addWidget(box.MoreToggle);
  box.MoreNote = new QLabel(box.MoreBox);
  box.MoreNote->setObjectName("lblNoMoreTags");
  box.MoreNote->hide();
  box.MoreLayout->addWidget(box.MoreNote);
  box.Layout->addWidget(box.MoreBox);
  connect(box.MoreToggle, &TLinkLabel::clicked, this, Guarded([this, page] { ToggleMore(page); }));
}

void TInsertTag::UpdateMoreCaption(TPage page) {
  TPageBox& box = pages_[page];
  if (box.MoreToggle) box.MoreToggle->setText("- " + Tr(box.Expanded ? rsLess : rsMore) + " -");
}

void TInsertTag::retranslate() {
  for (int p = 0; p < tpCount; ++p) {
    PageControl1->setTabText(p, Tr(*kPages[p].Caption));
    UpdateMoreCaption(static_cast<TPage>(p));
    if (pages_[p].MoreNote) pages_[p].MoreNote->setText(Tr(rsNoMoreTags));
  }
  for (const auto& [line, row] : catalogue_) line->setText(LineCaption(kCatalogue[row]));
  lblLinkTagHelp->setText(Tr(rsTagHelp));
  Help1->setText(Tr(rsHelp));
  mniAddToFav->setText(Tr(rsAddToFav));
  mniRemoveFromFav->setText(Tr(rsRemoveFromFav));
  mniMove->setTitle(Tr(rsMove));
  const TResourceString* moves[] = {&rsMoveTop, &rsMoveUp, &rsMoveDown, &rsMoveBottom};
  for (int i = 0; i < 4; ++i) mniMove->actions()[i]->setText(Tr(*moves[i]));
}

void TInsertTag::ApplyColorMode() {
  const bool dark = AppColors().IsDarkMode;
  QPalette p = QApplication::palette();
  if (!dark) {
    p.setColor(QPalette::Link, ColorFromBgr(kLightLinkColor));
    p.setColor(QPalette::Window, Qt::white);
  }
  for (TPageBox& page : pages_) {
    page.Content->setPalette(p);
    page.Content->setAutoFillBackground(!dark);
  }
  QPalette help = QApplication::palette();
  if (!dark) help.setColor(QPalette::Link, ColorFromBgr(kLightLinkColor));
  lblLinkTagHelp->setPalette(help);
}

void TInsertTag::LoadFavourites() {
  TPageBox& fav = pages_[tpFav];
  for (TBLabel* line : fav.Content->findChildren<TBLabel*>()) delete line;
  int position = 0;
  for (const std::string& entry : Config().FavTags) {
    const QString text = QString::fromStdString(entry);
    // Before the stretch that ends the page.
    fav.Layout->insertWidget(position++, AddTagLine(text, text, QString(), fav.Content));
  }
  PageControl1->setTabVisible(tpFav, !Config().FavTags.empty());
  if (PageControl1->currentIndex() == tpFav && !PageControl1->isTabVisible(tpFav))
    PageControl1->setCurrentIndex(tpDefault);
}

void TInsertTag::InsertTagClick(const TBLabel& line) {
  if (!target_) return;
  const QString text = target_->text();
  const int caret = std::clamp(target_->cursorPosition(), 0, static_cast<int>(text.size()));
  // The whole text anew: QLineEdit::insert would replace a selection.
  target_->setText(text.left(caret) + line.InsertText + text.mid(caret));
  target_->setFocus();
  target_->setCursorPosition(caret + static_cast<int>(line.InsertText.size()));
}

void TInsertTag::ShowPopup(const TBLabel* line, const QPoint& globalPos) {
  TagPopupPopup(line);
  TagPopup->popup(globalPos);
}

void TInsertTag::TagPopupPopup(const TBLabel* line) {
  popupLine_ = line;
  const bool onFavPage = PageIndex() == tpFav;
  const bool onFavLine = line && onFavPage;
  const auto& favs = Config().FavTags;
  const bool known =
      line && std::find(favs.begin(), favs.end(), line->InsertText.toStdString()) != favs.end();
  mniAddToFav->setVisible(line && !onFavPage && !known);
  mniRemoveFromFav->setVisible(onFavLine);
  mniMove->menuAction()->setVisible(onFavLine);
  Help1->setVisible(!onFavPage);
}

void TInsertTag::AddToFavourites(const QString& insertText) {
  auto& favs = Config().FavTags;
  const std::string text = insertText.toStdString();
  if (std::find(favs.begin(), favs.end(), text) == favs.end()) favs.push_back(text);
  LoadFavourites();
}

void TInsertTag::RemoveFromFavourites(const QString& insertText) {
  auto& favs = Config().FavTags;
  favs.erase(std::remove(favs.begin(), favs.end(), insertText.toStdString()), favs.end());
  LoadFavourites();
}

void TInsertTag::MoveFavourite(std::vector<std::string>& favourites, int index, TFavMove move) {
  const int last = static_cast<int>(favourites.size()) - 1;
  if (index < 0 || index > last) return;
  int to = index;
  switch (move) {
    case fmTop: to = 0; break;
    case fmUp: to = std::max(0, index - 1); break;
    case fmDown: to = std::min(last, index + 1); break;
    case fmBottom: to = last; break;
  }
  if (to == index) return;
  std::string entry = std::move(favourites[index]);
  favourites.erase(favourites.begin() + index);
  favourites.insert(favourites.begin() + to, std::move(entry));
}

void TInsertTag::MoveClick(TFavMove move) {
  if (!popupLine_) return;
  auto& favs = Config().FavTags;
  const auto it = std::find(favs.begin(), favs.end(), popupLine_->InsertText.toStdString());
  if (it == favs.end()) return;
  MoveFavourite(favs, static_cast<int>(it - favs.begin()), move);
  LoadFavourites();
}

std::vector<TBLabel*> TInsertTag::Lines(TPage page) const {
  std::vector<TBLabel*> lines;
  // Layout order: the catalogue lines, then the "More" box's.
  for (int i = 0; i < pages_[page].Layout->count(); ++i)
    if (auto* line = qobject_cast<TBLabel*>(pages_[page].Layout->itemAt(i)->widget())) lines.push_back(line);
  lines.insert(lines.end(), pages_[page].MoreLines.begin(), pages_[page].MoreLines.end());
  return lines;
}

TLinkLabel* TInsertTag::MoreToggle(TPage page) const { return pages_[page].MoreToggle; }

QLabel* TInsertTag::MoreNote(TPage page) const { return pages_[page].MoreNote; }

bool TInsertTag::IsMoreExpanded(TPage page) const { return pages_[page].Expanded; }

void TInsertTag::RebuildMoreLines(TPage page) {
  TPageBox& box = pages_[page];
  std::vector<QString> names;
  for (const std::string& key : TMetaDataDictionary::GetKeyNamesForFileType(kPages[page].MoreKind)) {
    const QString tag = "<" + QString::fromStdString(key) + ">";
    const bool listed = std::any_of(std::begin(kCatalogue), std::end(kCatalogue), [&](const TTagRow& row) {
      return row.Page == page && CompareTextAscii(row.Tag, tag.toStdString()) == 0;
    });
    if (!listed) names.push_back(tag);
  }
  if (names.size() != box.MoreLines.size()) {
    for (TBLabel* line : box.MoreLines) delete line;
    box.MoreLines.clear();
    for (const QString& name : names) {
      box.MoreLines.push_back(AddTagLine(name, name, QString(), box.MoreBox));
      box.MoreLayout->addWidget(box.MoreLines.back());
    }
  }
  for (TBLabel* line : box.MoreLines) line->show();
  box.MoreNote->setVisible(names.empty());
}

void TInsertTag::ToggleMore(TPage page) {
  TPageBox& box = pages_[page];
  if (!box.MoreBox) return;
  box.Expanded = !box.Expanded;
  if (box.Expanded) {
    RebuildMoreLines(page);
    // Once laid out: as much of the box as fits, its toggle never scrolled out at the top.
    if (page != tpDoc)
      QTimer::singleShot(0, box.Area, [area = box.Area, more = box.MoreBox] {
        QScrollBar* bar = area->verticalScrollBar();
        const int bottom = more->geometry().bottom() - area->viewport()->height();
        bar->setValue(std::min(more->y(), std::max(bar->value(), bottom)));
      });
  } else {
    for (TBLabel* line : box.MoreLines) line->hide();
    box.MoreNote->hide();
  }
  UpdateMoreCaption(page);
}

}  // namespace qorv
