/*
 * Fills a hash map row by row from a plain letter and the capitals that reduce to it, and derives
 * the small forms by lower-casing both sides. DiacriticsMap keeps one finished map and hands out a
 * const reference to it. Keys are compared as bytes, so a letter is found only in the exact UTF-8
 * form stored here.
 */
#include "items/Stuff_Diacritics.h"

#include <fmt/format.h>

#include "base/Errors.h"
#include "base/Utf8.h"

namespace qorv {

void AddDiacritics(TDiacriticsMap& map, std::string_view plain, std::initializer_list<std::string_view> letters) {
  const std::string lowerPlain = Utf8Lower(plain);
  for (std::string_view letter : letters) {
    // emplace keeps an existing entry and reports false, so this also catches a letter that an
    // earlier row added as a small form.
    if (!map.emplace(letter, plain).second)
      throw Exception(fmt::format("The diacritic letter {} is mapped twice", letter));
    // "Á" in row "A" also gives "á" with "a". A letter that lower-casing leaves unchanged ends up
    // with the small plain letter.
    map.insert_or_assign(Utf8Lower(letter), lowerPlain);
  }
}

TDiacriticsMap BuildDiacriticsMap() {
  TDiacriticsMap map;
  AddDiacritics(map, "A", {"Á", "À", "Â", "Ã", "Ä", "Å", "Ą", "Ă", "Ǎ", "Ȁ", "Ȃ", "Ȧ", "Ⱥ"});
  AddDiacritics(map, "C", {"Ç", "Ć", "Ĉ", "Ċ", "Č"});
  AddDiacritics(map, "D", {"Ď", "Đ"});
  AddDiacritics(map, "E", {"É", "È", "Ê", "Ë", "Ę", "Ě", "Ė", "Ē", "Ȅ", "Ȇ"});
  AddDiacritics(map, "G", {"Ĝ", "Ğ", "Ġ", "Ģ"});
  AddDiacritics(map, "H", {"Ĥ", "Ħ"});
  AddDiacritics(map, "I", {"Í", "Ì", "Î", "Ï", "Ĩ", "Į", "İ", "Ĭ", "Ȉ", "Ȋ"});
  AddDiacritics(map, "J", {"Ĵ"});
  AddDiacritics(map, "K", {"Ķ"});
  AddDiacritics(map, "L", {"Ĺ", "Ļ", "Ľ", "Ŀ", "Ł"});
  AddDiacritics(map, "N", {"Ń", "Ņ", "Ň", "Ñ", "Ɲ"});
  AddDiacritics(map, "O", {"Ó", "Ò", "Ô", "Õ", "Ö", "Ø", "Ǫ", "Ő", "Ȍ", "Ȏ", "Ȫ", "Ȭ", "Ȱ"});
  AddDiacritics(map, "R", {"Ŕ", "Ř", "Ŗ"});
  AddDiacritics(map, "S", {"Ś", "Ŝ", "Ş", "Š"});
  AddDiacritics(map, "T", {"Ť", "Ţ", "Ŧ"});
  AddDiacritics(map, "U", {"Ú", "Ù", "Û", "Ü", "Ũ", "Ų", "Ŭ", "Ů", "Ű", "Ȕ", "Ȗ"});
  AddDiacritics(map, "W", {"Ŵ", "Ẁ", "Ẃ", "Ẅ"});
  AddDiacritics(map, "Y", {"Ý", "Ŷ", "Ÿ", "Ȳ"});
  AddDiacritics(map, "Z", {"Ź", "Ż", "Ž"});
  // The plain letters of these rows are Cyrillic capitals.
  AddDiacritics(map, "А", {"Ӓ", "Ӑ"});
  AddDiacritics(map, "Е", {"Ё", "Є", "Ӗ"});
  AddDiacritics(map, "И", {"Ї", "Ӣ", "Ӥ"});
  AddDiacritics(map, "О", {"Ө", "Ӧ"});
  AddDiacritics(map, "У", {"Ү", "Ұ", "Ӯ"});
  AddDiacritics(map, "Э", {"Ӭ"});
  AddDiacritics(map, "Ю", {"Ҵ"});
  AddDiacritics(map, "Я", {"Ҍ"});
  // Vietnamese letters.
  AddDiacritics(map, "A", {"Ắ", "Ằ", "Ẳ", "Ẵ", "Ặ", "Ấ", "Ầ", "Ẩ", "Ẫ", "Ậ", "Ạ"});
  // A second row for a plain letter adds to the first, and the duplicate check spans both.
  AddDiacritics(map, "E", {"Ế", "Ề", "Ể", "Ễ", "Ệ", "Ẹ"});
  AddDiacritics(map, "I", {"Ị"});
  AddDiacritics(map, "O", {"Ố", "Ồ", "Ổ", "Ỗ", "Ộ", "Ớ", "Ờ", "Ở", "Ỡ", "Ợ", "Ọ"});
  AddDiacritics(map, "U", {"Ứ", "Ừ", "Ử", "Ữ", "Ự", "Ụ"});
  AddDiacritics(map, "Y", {"Ỳ", "Ỵ", "Ỷ", "Ỹ"});
  return map;
}

const TDiacriticsMap& DiacriticsMap() {
  // If building throws, the static stays uninitialised and the next call builds again.
  static const TDiacriticsMap map = BuildDiacriticsMap();
  return map;
}

}  // namespace qorv
