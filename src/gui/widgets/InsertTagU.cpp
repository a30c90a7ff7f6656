/*
 * Builds a tabbed picker whose lines insert a tag at the caret of a target line edit. The
 * constructor makes one page per kPages row, distributes the catalogue lines over them and adds an
 * expandable box to the pages with a file kind; retranslate supplies the visible texts. Favourites
 * live in the configuration: the menu actions change that list, then LoadFavourites rebuilds the
 * page from it. A right click stores its line in popupLine_, which the menu actions read later.
 */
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

#include "settings/Config.h"
#include "base/ResourceStrings.h"
#include "base/Stuff_Numbers.h"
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

// Fixed data of one page. Name serves as the object name of the scroll area, and with "Box"
// appended as that of its content; the user sees Caption.
struct TPageInfo {
  const char* Name;
  const TResourceString* Caption;
  const char* HelpKeyword;
  TMetaFileType MoreKind;  // mftUnknown: no "More" box
};

// Indexed by TPage, as are the tabs and pages_, so the rows must stay in the order of that enum.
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

// Used between groups of catalogue lines and above the "More" box.
constexpr int kGapPixels = 6;
constexpr int kLineSpacing = 2;
// 0xBBGGRR: a blue on the white boxes of the light mode.
constexpr std::uint32_t kLightLinkColor = 0xCC6600;

// A line without a description shows its bare caption, otherwise "caption - description" in the
// current language.
QString LineCaption(const TTagPickerLine& line) {
  QString caption = QString::fromStdString(line.Caption);
  if (line.Description) caption += " - " + Tr(*line.Description);
  return caption;
}

}  // namespace

TBLabel::TBLabel(const QString& caption, QString insertText, QWidget* parent)
    : TLinkLabel(caption, parent), InsertText(std::move(insertText)) {}

// The order matters: pages and menu must exist before texts, colours and favourites are applied to
// them, and the favourites must be loaded before the stored page is chosen.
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
    // A click beside the lines passes null, so the menu has no line to act on.
    connect(page.Content, &QWidget::customContextMenuRequested, this,
            Guarded([this, content = page.Content](const QPoint& pos) { ShowPopup(nullptr, content->mapToGlobal(pos)); }));
    // The tab text stays empty here; retranslate sets it.
    PageControl1->addTab(page.Area, QString());
  }
  const std::vector<TTagPickerLine>& catalogue = TagPickerLines();
  for (int i = 0; i < static_cast<int>(catalogue.size()); ++i) {
    const TTagPickerLine& shown = catalogue[static_cast<std::size_t>(i)];
    TPageBox& page = pages_[shown.Page];
    // The gap goes into the layout ahead of the line, so catalogue order decides where groups
    // begin.
    if (shown.GapBefore) page.Layout->addSpacing(kGapPixels);
    // The plain caption is provisional; retranslate replaces it with LineCaption, which adds the
    // description.
    TBLabel* line = AddTagLine(QString::fromStdString(shown.Caption), QString::fromStdString(shown.InsertText()),
                               QString::fromStdString(shown.Syntax), page.Content);
    page.Layout->addWidget(line);
    // The index, not the text, is kept with the label so that retranslate can compose the caption
    // again. This relies on TagPickerLines() keeping its order.
    catalogue_.emplace_back(line, i);
  }
  // A second pass, because the "More" box has to come below all catalogue lines of its page. The
  // stretch at the end takes up the spare height and keeps the lines at the top.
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
  // The keyword is read at the click, so the help opened is that of the page shown then.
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
  // popupLine_ is null when the menu was opened beside a line.
  connect(mniAddToFav, &QAction::triggered, this, Guarded([this] {
            if (popupLine_) AddToFavourites(popupLine_->InsertText);
          }));
  connect(mniRemoveFromFav, &QAction::triggered, this, Guarded([this] {
            if (popupLine_) RemoveFromFavourites(popupLine_->InsertText);
          }));
  // retranslate addresses these actions by position, so its list of captions must have the same
  // order.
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
  // A stored index out of range, or the favourites page while it is hidden, falls back to the
  // default page. The visibility tested here was set by LoadFavourites just before.
  if (index < 0 || index >= tpCount || (index == tpFav && !PageControl1->isTabVisible(tpFav))) index = tpDefault;
  PageControl1->setCurrentIndex(index);
  // Connected only after the stored page was restored, so the restoring neither writes the
  // configuration nor calls OnPageChange.
  connect(PageControl1, &QTabWidget::currentChanged, this, Guarded([this](int index) {
            Config().InsertTagPageIndex = index;
            if (OnPageChange) OnPageChange(index);
          }));
}

// With a null target, clicks on the lines do nothing.
void TInsertTag::SetTarget(QLineEdit* edit) { target_ = edit; }

int TInsertTag::PageCount() const { return PageControl1->count(); }

int TInsertTag::PageIndex() const { return PageControl1->currentIndex(); }

// An index out of range is ignored and the current page stays.
void TInsertTag::SetPageIndex(int index) {
  if (index >= 0 && index < PageCount()) PageControl1->setCurrentIndex(index);
}

// Empty when no page is current, since currentIndex() is then -1.
QString TInsertTag::HelpKeyword() const {
  const int index = PageIndex();
  return index >= 0 && index < tpCount ? QString(kPages[index].HelpKeyword) : QString();
}

// Serves catalogue, favourite and "More" lines alike. Box becomes the parent and thus the owner;
// the caller still has to put the line into a layout.
TBLabel* TInsertTag::AddTagLine(const QString& caption, const QString& insertText, const QString& syntax,
                                QWidget* box) {
  auto* line = new TBLabel(caption, insertText, box);
  line->setObjectName("TagLine");
  // Tags are written in angle brackets, which a label that detects the format itself could take
  // for markup and not show.
  line->setTextFormat(Qt::PlainText);
  if (!syntax.isEmpty()) line->setToolTip(syntax);
  line->setContextMenuPolicy(Qt::CustomContextMenu);
  // The line is the sender, so its connections end with it and the captured pointer is not used
  // after a rebuild has deleted it.
  connect(line, &TLinkLabel::clicked, this, Guarded([this, line] { InsertTagClick(*line); }));
  connect(line, &QWidget::customContextMenuRequested, this,
          Guarded([this, line](const QPoint& pos) { ShowPopup(line, line->mapToGlobal(pos)); }));
  return line;
}

// Creates only the toggle and the hidden note. The lines are made at the first expansion, by
// RebuildMoreLines.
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
  // Pages without a "More" box have no toggle; retranslate calls this for every page.
  if (box.MoreToggle) box.MoreToggle->setText("- " + Tr(box.Expanded ? rsLess : rsMore) + " -");
}

// Sets every translated text again and creates no widgets, so it can run at each language change.
// Favourites and "More" lines are left out, as they show the tag itself.
void TInsertTag::retranslate() {
  for (int p = 0; p < tpCount; ++p) {
    PageControl1->setTabText(p, Tr(*kPages[p].Caption));
    UpdateMoreCaption(static_cast<TPage>(p));
    if (pages_[p].MoreNote) pages_[p].MoreNote->setText(Tr(rsNoMoreTags));
  }
  for (const auto& [line, index] : catalogue_)
    line->setText(LineCaption(TagPickerLines()[static_cast<std::size_t>(index)]));
  lblLinkTagHelp->setText(Tr(rsTagHelp));
  Help1->setText(Tr(rsHelp));
  mniAddToFav->setText(Tr(rsAddToFav));
  mniRemoveFromFav->setText(Tr(rsRemoveFromFav));
  mniMove->setTitle(Tr(rsMove));
  const TResourceString* moves[] = {&rsMoveTop, &rsMoveUp, &rsMoveDown, &rsMoveBottom};
  // Goes by position: the actions were added in the constructor as top, up, down, bottom.
  for (int i = 0; i < 4; ++i) mniMove->actions()[i]->setText(Tr(*moves[i]));
}

// In light mode the pages become white boxes with a link colour of their own; in dark mode they
// keep the application palette.
void TInsertTag::ApplyColorMode() {
  const bool dark = AppColors().IsDarkMode;
  QPalette p = QApplication::palette();
  if (!dark) {
    p.setColor(QPalette::Link, ColorFromBgr(kLightLinkColor));
    p.setColor(QPalette::Window, Qt::white);
  }
  for (TPageBox& page : pages_) {
    page.Content->setPalette(p);
    // Without the fill the white Window colour would not be painted, as a plain child widget shows
    // its parent's background.
    page.Content->setAutoFillBackground(!dark);
  }
  // Starts again from the application palette, so that the white set for the pages does not carry
  // over to the help link.
  QPalette help = QApplication::palette();
  if (!dark) help.setColor(QPalette::Link, ColorFromBgr(kLightLinkColor));
  lblLinkTagHelp->setPalette(help);
}

// Rebuilds the whole page from the configuration, so each change to FavTags has to be followed by
// this call.
void TInsertTag::LoadFavourites() {
  TPageBox& fav = pages_[tpFav];
  // Deleting a label also removes it from its layout, so the new lines can be inserted from
  // position 0 again.
  for (TBLabel* line : fav.Content->findChildren<TBLabel*>()) delete line;
  int position = 0;
  for (const std::string& entry : Config().FavTags) {
    const QString text = QString::fromStdString(entry);
    // Before the stretch that ends the page.
    fav.Layout->insertWidget(position++, AddTagLine(text, text, QString(), fav.Content));
  }
  // The tab is hidden, not removed: removing it would shift the other tabs and their indexes would
  // no longer match TPage.
  PageControl1->setTabVisible(tpFav, !Config().FavTags.empty());
  if (PageControl1->currentIndex() == tpFav && !PageControl1->isTabVisible(tpFav))
    PageControl1->setCurrentIndex(tpDefault);
}

// With "abcd", the caret at 2 and the insert text "<X>", the field becomes "ab<X>cd" and the caret
// goes to 5.
void TInsertTag::InsertTagClick(const TBLabel& line) {
  if (!target_) return;
  const QString text = target_->text();
  const int caret = std::clamp(target_->cursorPosition(), 0, static_cast<int>(text.size()));
  // The whole text anew: QLineEdit::insert would replace a selection.
  target_->setText(text.left(caret) + line.InsertText + text.mid(caret));
  target_->setFocus();
  // setText moved the caret to the end, so it is put back right behind the inserted text, where a
  // second click continues.
  target_->setCursorPosition(caret + static_cast<int>(line.InsertText.size()));
}

void TInsertTag::ShowPopup(const TBLabel* line, const QPoint& globalPos) {
  TagPopupPopup(line);
  TagPopup->popup(globalPos);
}

// Decides the visible entries from the page and the line. Adding is offered off the favourites
// page for a line not yet in the list; removing and moving only for a line on that page.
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
  // A tag already in the list is not added again, so it keeps its position.
  if (std::find(favs.begin(), favs.end(), text) == favs.end()) favs.push_back(text);
  LoadFavourites();
}

void TInsertTag::RemoveFromFavourites(const QString& insertText) {
  auto& favs = Config().FavTags;
  // remove() moves the entries to keep to the front, and erase cuts off the rest, so every equal
  // entry goes.
  favs.erase(std::remove(favs.begin(), favs.end(), insertText.toStdString()), favs.end());
  LoadFavourites();
}

// Changes the list in place. With A, B, C, D and index 1, down gives A, C, B, D, top gives B, A,
// C, D and bottom gives A, C, D, B.
void TInsertTag::MoveFavourite(std::vector<std::string>& favourites, int index, TFavMove move) {
  const int last = static_cast<int>(favourites.size()) - 1;
  // For an empty list last is -1, so every index is turned away here.
  if (index < 0 || index > last) return;
  int to = index;
  switch (move) {
    case fmTop: to = 0; break;
    case fmUp: to = std::max(0, index - 1); break;
    case fmDown: to = std::min(last, index + 1); break;
    case fmBottom: to = last; break;
  }
  // Top or up on the first entry and down or bottom on the last change nothing.
  if (to == index) return;
  // Moved out first, since erase destroys the slot. The target index counts positions in the
  // finished list, so it needs no correction after the erase; for the last position the insert is
  // at end().
  std::string entry = std::move(favourites[index]);
  favourites.erase(favourites.begin() + index);
  favourites.insert(favourites.begin() + to, std::move(entry));
}

void TInsertTag::MoveClick(TFavMove move) {
  if (!popupLine_) return;
  auto& favs = Config().FavTags;
  // The position is looked up by text at the click, so a tag that has left the list meanwhile is
  // ignored.
  const auto it = std::find(favs.begin(), favs.end(), popupLine_->InsertText.toStdString());
  if (it == favs.end()) return;
  MoveFavourite(favs, static_cast<int>(it - favs.begin()), move);
  LoadFavourites();
}

// Spacers and the "More" box are passed over by the cast. The lines inside that box sit in a
// layout of their own and are appended separately, also while they are collapsed.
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

// Asks the metadata dictionary at each expansion, so keys that became known since the last one are
// taken into account.
void TInsertTag::RebuildMoreLines(TPage page) {
  TPageBox& box = pages_[page];
  std::vector<QString> names;
  for (const std::string& key : TMetaDataDictionary::GetKeyNamesForFileType(kPages[page].MoreKind)) {
    const QString tag = "<" + QString::fromStdString(key) + ">";
    // A tag that already has a catalogue line on this same page is left out; a line on another
    // page does not count.
    const bool listed = std::any_of(TagPickerLines().begin(), TagPickerLines().end(), [&](const TTagPickerLine& line) {
      return line.Page == page && CompareTextAscii(line.Caption, tag.toStdString()) == 0;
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
  // Lines kept from an earlier expansion were hidden by ToggleMore on collapsing.
  for (TBLabel* line : box.MoreLines) line->show();
  // The note stands in for the lines when there is nothing to add.
  box.MoreNote->setVisible(names.empty());
}

// Expanding fills the box and scrolls it into view; collapsing hides its contents but keeps the
// lines for the next time.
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
        // The scroll position at which the box's bottom edge meets that of the viewport. With the
        // box from 300 to 700 and a viewport height of 250 it is 450, but the result is limited to
        // 300, the toggle's place. A box ending at 400 gives 150, and a view already scrolled to
        // 200 stays there.
        const int bottom = more->geometry().bottom() - area->viewport()->height();
        bar->setValue(std::min(more->y(), std::max(bar->value(), bottom)));
      });
  } else {
    for (TBLabel* line : box.MoreLines) line->hide();
    box.MoreNote->hide();
  }
  // Comes after Expanded has changed, because the caption is chosen from it.
  UpdateMoreCaption(page);
}

}  // namespace qorv
