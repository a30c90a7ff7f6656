/*
 * Drives the tag picker TInsertTag from code: tests look up a line with LineOf, click it, open its
 * popup or switch pages, then compare the target edit, the picker and Config. The page index and
 * the favourites live in Config, which outlasts a single picker, so a second one built later shows
 * what was stored. A new picker takes them over as it is built, so Config has to be filled first.
 * Metadata keys go to a program-wide registry, so the last test allows for keys left by others.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <algorithm>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "gui/widgets/InsertTagU.h"
#include "metadata/MetaData.h"

namespace qorv {
namespace {

using InsertTagTest = GuiTest;

// Compares the inserted text exactly, letter case included. The page matters because a favourite
// has a line on the favourites page too.
TBLabel* LineOf(const TInsertTag& tags, TInsertTag::TPage page, const QString& insertText) {
  for (TBLabel* line : tags.Lines(page))
    if (line->InsertText == insertText) return line;
  return nullptr;
}

std::vector<std::string> FavCaptions(const TInsertTag& tags) {
  std::vector<std::string> captions;
  for (TBLabel* line : tags.Lines(TInsertTag::tpFav)) captions.push_back(line->text().toStdString());
  return captions;
}

TEST_F(InsertTagTest, ClickInsertsAtTheCaretAndLeavesTheCaretAfterIt) {
  struct TCase {
    const char* Text;
    int Caret;
    int SelectFrom;  // -1: nothing selected; else the selection runs from here to the caret
    TInsertTag::TPage Page;
    const char* Tag;
    const char* Expected;
    int ExpectedCaret;
  };
  // ExpectedCaret is Caret plus the tag's length in characters: 2 + 10 = 12 in the first row. In
  // the last row the four characters before the caret take nine bytes in UTF-8, so 4 + 17 = 21
  // holds only if characters are counted.
  const TCase cases[] = {
      {"abcd", 2, -1, TInsertTag::tpDefault, "<Inc Nr:1>", "ab<Inc Nr:1>cd", 12},
      {"", 0, -1, TInsertTag::tpDefault, "<Name>", "<Name>", 6},
      // A selection is not replaced: the tag goes in at the caret.
      {"abcd", 3, 1, TInsertTag::tpDefault, "<Ext>", "abc<Ext>d", 8},
      {"äöü€x", 4, -1, TInsertTag::tpTime, "<Date:yyyy-mm-dd>", "äöü€<Date:yyyy-mm-dd>x", 21},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    QLineEdit edit(QString::fromUtf8(c.Text));
    // A positive length selects forwards and leaves the caret at the far end: from 1 with length 2
    // it stops at 3.
    if (c.SelectFrom >= 0)
      edit.setSelection(c.SelectFrom, c.Caret - c.SelectFrom);
    else
      edit.setCursorPosition(c.Caret);
    ASSERT_EQ(edit.cursorPosition(), c.Caret);
    TInsertTag tags;
    tags.SetTarget(&edit);
    // Created right before the click, so a count of 1 means the tag arrives as a single change.
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    TBLabel* line = LineOf(tags, c.Page, QString::fromUtf8(c.Tag));
    ASSERT_NE(line, nullptr);
    tags.InsertTagClick(*line);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.Expected));
    EXPECT_EQ(edit.cursorPosition(), c.ExpectedCaret);
    EXPECT_FALSE(edit.hasSelectedText());
    EXPECT_EQ(changed.count(), 1);
  }
}

TEST_F(InsertTagTest, CatalogueLinesShowTagDescriptionAndSyntax) {
  TInsertTag tags;
  EXPECT_EQ(tags.PageCount(), TInsertTag::tpCount);
  TBLabel* incNr = LineOf(tags, TInsertTag::tpDefault, "<Inc Nr:1>");
  ASSERT_NE(incNr, nullptr);
  EXPECT_EQ(incNr->text(), "<Inc Nr> - Incrementing number");
  EXPECT_EQ(incNr->toolTip(), "<Inc Nr:Start:Step>");
  TBLabel* media = LineOf(tags, TInsertTag::tpDefault, "<MediaType>");
  ASSERT_NE(media, nullptr);
  EXPECT_EQ(media->text(), "<MediaType>");
  // These counts pin the catalogue: a tag added to either page needs a new number here.
  EXPECT_EQ(tags.Lines(TInsertTag::tpGPS).size(), 16u);
  EXPECT_EQ(tags.Lines(TInsertTag::tpTime).size(), 27u);
}

TEST_F(InsertTagTest, StoredPageOpensAndEveryChangeIsStored) {
  Config().InsertTagPageIndex = 0;  // the favourites, while there are none
  {
    TInsertTag tags;
    // Index 0 points at a hidden tab here, so the picker falls back to the default page.
    EXPECT_FALSE(tags.PageControl1->isTabVisible(TInsertTag::tpFav));
    EXPECT_EQ(tags.PageIndex(), TInsertTag::tpDefault);
    EXPECT_EQ(tags.HelpKeyword(), "tags_default");
    int reported = -1;
    tags.OnPageChange = [&](int index) { reported = index; };
    tags.SetPageIndex(TInsertTag::tpGPS);
    EXPECT_EQ(reported, TInsertTag::tpGPS);
    EXPECT_EQ(Config().InsertTagPageIndex, TInsertTag::tpGPS);
  }
  Config().FavTags = {"<Name>"};
  Config().InsertTagPageIndex = 0;
  TInsertTag tags;
  EXPECT_TRUE(tags.PageControl1->isTabVisible(TInsertTag::tpFav));
  EXPECT_EQ(tags.PageIndex(), TInsertTag::tpFav);
  // Removing the last favourite hides the page it is shown on.
  tags.RemoveFromFavourites("<Name>");
  EXPECT_FALSE(tags.PageControl1->isTabVisible(TInsertTag::tpFav));
  EXPECT_EQ(tags.PageIndex(), TInsertTag::tpDefault);
}

TEST_F(InsertTagTest, MovingFavourites) {
  struct TCase {
    int Index;
    TInsertTag::TFavMove Move;
    std::vector<std::string> Expected;
  };
  // A move shifts the entries in between instead of swapping two: A from index 0 to the bottom
  // gives B, C, A and not C, B, A. Moves past either end, such as index 2 down or index 0 up,
  // leave the list as it is.
  const TCase cases[] = {
      {1, TInsertTag::fmDown, {"A", "C", "B"}}, {2, TInsertTag::fmDown, {"A", "B", "C"}},
      {0, TInsertTag::fmBottom, {"B", "C", "A"}}, {2, TInsertTag::fmBottom, {"A", "B", "C"}},
      {2, TInsertTag::fmTop, {"C", "A", "B"}},    {0, TInsertTag::fmUp, {"A", "B", "C"}},
      {2, TInsertTag::fmUp, {"A", "C", "B"}},     {0, TInsertTag::fmTop, {"A", "B", "C"}},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> favs{"A", "B", "C"};
    TInsertTag::MoveFavourite(favs, c.Index, c.Move);
    EXPECT_EQ(favs, c.Expected) << c.Index << " " << c.Move;
  }
}

TEST_F(InsertTagTest, FavouritesThroughThePopupAndAcrossASettingsSave) {
  TInsertTag tags;
  // Both pointers are used again after favourites were added, so the catalogue's lines have to
  // survive a change to the favourites.
  TBLabel* name = LineOf(tags, TInsertTag::tpDefault, "<Name>");
  TBLabel* word = LineOf(tags, TInsertTag::tpDefault, "<Word:1>");
  ASSERT_TRUE(name && word);
  // TagPopupPopup sets the items up for the given line, and the trigger that follows acts on that
  // line, so it is called again before each switch to another one.
  tags.TagPopupPopup(name);
  EXPECT_TRUE(tags.mniAddToFav->isVisible());
  EXPECT_FALSE(tags.mniRemoveFromFav->isVisible());
  EXPECT_FALSE(tags.mniMove->menuAction()->isVisible());
  EXPECT_TRUE(tags.Help1->isVisible());
  tags.mniAddToFav->trigger();
  tags.AddToFavourites("<Name>");  // already listed: not twice
  tags.TagPopupPopup(word);
  tags.mniAddToFav->trigger();
  EXPECT_EQ(Config().FavTags, (std::vector<std::string>{"<Name>", "<Word:1>"}));
  EXPECT_EQ(FavCaptions(tags), (std::vector<std::string>{"<Name>", "<Word:1>"}));
  EXPECT_TRUE(tags.PageControl1->isTabVisible(TInsertTag::tpFav));
  tags.TagPopupPopup(name);
  EXPECT_FALSE(tags.mniAddToFav->isVisible());  // a favourite already

  tags.SetPageIndex(TInsertTag::tpFav);
  TBLabel* favWord = LineOf(tags, TInsertTag::tpFav, "<Word:1>");
  ASSERT_NE(favWord, nullptr);
  tags.TagPopupPopup(favWord);
  EXPECT_FALSE(tags.mniAddToFav->isVisible());
  EXPECT_TRUE(tags.mniRemoveFromFav->isVisible());
  EXPECT_TRUE(tags.mniMove->menuAction()->isVisible());
  EXPECT_FALSE(tags.Help1->isVisible());
  tags.mniMove->findChild<QAction*>("mniMoveTop")->trigger();
  EXPECT_EQ(FavCaptions(tags), (std::vector<std::string>{"<Word:1>", "<Name>"}));

  Config().Save();
  // Wiping the settings in memory between Save and Load means the values checked below can come
  // only from what was stored.
  Config() = TConfig();
  Config().Load();
  EXPECT_EQ(Config().FavTags, (std::vector<std::string>{"<Word:1>", "<Name>"}));
  EXPECT_EQ(Config().InsertTagPageIndex, TInsertTag::tpFav);
  TInsertTag reopened;
  EXPECT_EQ(reopened.PageIndex(), TInsertTag::tpFav);
  EXPECT_EQ(FavCaptions(reopened), (std::vector<std::string>{"<Word:1>", "<Name>"}));
}

TEST_F(InsertTagTest, MoreListsTheLoadedKeysOfThePagesKind) {
  TInsertTag tags;
  const TInsertTag::TPage image = TInsertTag::tpImage;
  // Taken while More is folded: lines from this index on are those More adds, which the last loop
  // relies on.
  const std::size_t catalogue = tags.Lines(image).size();
  EXPECT_EQ(tags.MoreToggle(image)->text(), "- More -");
  EXPECT_EQ(tags.MoreToggle(TInsertTag::tpGPS), nullptr);
  // Before any image was read (other tests of this program may have read some).
  if (TMetaDataDictionary::GetKeyNamesForFileType(mftImage).empty()) {
    tags.ToggleMore(image);
    // isHidden() reports the widget's own state; isVisible() would be false for anything inside a
    // picker that is not on screen.
    EXPECT_FALSE(tags.MoreNote(image)->isHidden());
    EXPECT_TRUE(tags.MoreNote(image)->text().startsWith("No more tags"));
    tags.ToggleMore(image);
  }

  TMetaData read;
  read.SetFileTypes({mftImage});
  read.AddValue("QtstPickerLens", "x");
  // Listed on the page already, in another letter case. The registry keeps a key's first spelling for the whole
  // program, so the key is one that no other test stores.
  read.AddValue("IMG SUBSEC", "y");
  tags.ToggleMore(image);
  EXPECT_TRUE(tags.IsMoreExpanded(image));
  EXPECT_EQ(tags.MoreToggle(image)->text(), "- Less -");
  EXPECT_TRUE(tags.MoreNote(image)->isHidden());
  const std::vector<TBLabel*> lines = tags.Lines(image);
  EXPECT_NE(LineOf(tags, image, "<QtstPickerLens>"), nullptr);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](TBLabel* l) { return l->InsertText.compare("<Img SubSec>", Qt::CaseInsensitive) == 0; }),
            1);
  EXPECT_EQ(LineOf(tags, TInsertTag::tpAudio, "<QtstPickerLens>"), nullptr);

  tags.ToggleMore(image);
  EXPECT_FALSE(tags.IsMoreExpanded(image));
  EXPECT_EQ(tags.MoreToggle(image)->text(), "- More -");
  // Folding may leave the added lines in Lines(), so each one is checked for being hidden and the
  // size is not compared.
  for (std::size_t i = catalogue; i < tags.Lines(image).size(); ++i) EXPECT_TRUE(tags.Lines(image)[i]->isHidden());
}

}  // namespace
}  // namespace qorv
