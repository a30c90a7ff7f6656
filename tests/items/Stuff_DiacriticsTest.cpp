/*
 * Checks the built-in table from accented letters to plain ones, in both letter cases, and the
 * function that adds entries to such a table.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "items/Stuff_Diacritics.h"
#include "base/Utf8.h"

namespace qorv {
namespace {

TEST(Stuff_Diacritics, MapsCapitalsAndSmallForms) {
  const auto& map = DiacriticsMap();
  struct Case {
    const char* letter;
    const char* plain;
  } cases[] = {
      {"Ä", "A"}, {"ä", "a"}, {"Ẫ", "A"}, {"ẫ", "a"}, {"Ⱥ", "A"}, {"ⱥ", "a"}, {"Ø", "O"}, {"ø", "o"},
      {"Ё", "Е"}, {"ё", "е"}, {"Ҵ", "Ю"}, {"ҵ", "ю"}, {"Ҍ", "Я"}, {"ҍ", "я"}, {"Ị", "I"}, {"ị", "i"},
  };
  for (const auto& c : cases) {
    auto it = map.find(c.letter);
    ASSERT_NE(it, map.end()) << c.letter;
    EXPECT_EQ(it->second, c.plain) << c.letter;
  }
  // Plain letters are not keys themselves, so finding nothing is a normal result.
  for (const char* absent : {"ß", "æ", "Æ", "A", "a", "Е"}) EXPECT_EQ(map.count(absent), 0u) << absent;
}

TEST(Stuff_Diacritics, TableHas158CapitalsOfOneCharacterEach) {
  const auto& map = DiacriticsMap();
  std::size_t capitals = 0;
  for (const auto& [letter, plain] : map) {
    EXPECT_EQ(Utf8Length(letter), 1u) << letter;
    EXPECT_EQ(Utf8Length(plain), 1u) << letter;
    if (Utf8Upper(plain) == plain) ++capitals;
  }
  EXPECT_EQ(capitals, 158u);
  // Each capital brings its own small form: 158 + 158 = 316 entries, with none overwritten by
  // another.
  EXPECT_EQ(map.size(), 2 * 158u);
}

TEST(Stuff_Diacritics, AddingALetterTwiceIsAnError) {
  TDiacriticsMap map;
  AddDiacritics(map, "A", {"Å"});
  EXPECT_THROW(AddDiacritics(map, "A", {"Å"}), Exception);
  // A second capital with the same small form replaces only the small form's entry.
  AddDiacritics(map, "B", {"\u212B"});  // ANGSTROM SIGN, small form å
  // The two capitals are different characters that share the small form "å", so its entry moves
  // from "a" to "b" while "Å" keeps "A".
  EXPECT_EQ(map.at("Å"), "A");
  EXPECT_EQ(map.at("å"), "b");
}

}  // namespace
}  // namespace qorv
