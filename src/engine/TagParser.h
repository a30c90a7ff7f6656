#pragma once
// The tag language of method texts: "<Inc Nr:5:1>" or "<Img Year>" replaced by its value for one item.
//
// A caller checks the raw text with ValidateTags, prepares it once (tag names lower-cased, control characters
// but NUL dropped) and then parses the prepared text for each item. A tag runs from a "<" to the next ">"; its
// name ends at the first ":", the rest are its arguments, split at ":" with double-quoted fields that may hold
// ":". A name that no registration knows is looked up in the item's metadata.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/DateTime.h"
#include "base/Locale.h"
#include "engine/TagArgs.h"

namespace qorv {

class TBatchRunContext;
class TRenInfo;
struct TTagCatalogueRow;

// Sets Result to the tag's value; ItemIndex counts from 0 in the list being processed. Any exception it raises
// leaves the tag unreplaced and gives the item the status 116.
using TTagHandler =
    std::function<void(std::string& result, const TTagArgs& args, int itemIndex, TRenInfo& item)>;

struct TTagMethod {
  TTagHandler Handler;
  bool ZeroPad = false;  // the evaluator pads a non-empty value by the first argument
  bool ReadsMetaData = true;  // false for a tag that reads only names, file facts, counters and the clock
};

class TTagParser {
 public:
  // The parser of Context, whose run state the counter, date and random tags read. Without the tag table the
  // parser knows no tags until AddTag (tests, and the table itself).
  explicit TTagParser(TBatchRunContext& context, bool withTagTable = true);
  TTagParser(const TTagParser&) = delete;
  TTagParser& operator=(const TTagParser&) = delete;

  // Registers Name (lower case); AlsoWithoutSpaces adds the blank-free spelling too when it differs. Raises
  // Exception for a name already registered.
  void AddTag(const std::string& name, const TTagHandler& handler, bool alsoWithoutSpaces, bool zeroPad,
              bool readsMetaData = true);
  // Whether a tag of Text (raw or prepared) may read an item's metadata: one the table marks so, and every name
  // it does not know, which is looked up in the metadata.
  bool ReadsMetaData(std::string_view text) const;

  // The text ready for ParseTags: tag names lower-cased (ASCII), characters below 32 other than NUL dropped.
  // Reseeds the random generator (for a non-empty text) and empties RandomValues, so call it once per run, not per
  // item. With the context's seed set, the n-th reseed of a parser draws the same values in every run.
  std::string PrepareTags(std::string_view text);
  // The same text without touching the random state: for texts prepared anew for every item, where a reseed
  // from the clock would repeat random values.
  static std::string PrepareTagText(std::string_view text);
  // 116 when Text holds a different number of "<" and ">", else 100.
  static int ValidateTags(std::string_view text);

  // Text with every tag replaced by its value for Item. A tag whose evaluation fails stays as it is and the item
  // gets the status 116; a "<" without a later ">" ends the scan. Values are never scanned again.
  std::string ParseTags(std::string_view text, int itemIndex, TRenInfo& item);
  // The value of one tag, zero-padded by the first argument where allowed and with illegal file-name characters
  // replaced.
  std::string EvaluateTag(std::string_view name, const TTagArgs& args, int itemIndex, TRenInfo& item);
  // The item's metadata value of Name; with arguments, a name holding "date" or "time" formats that value as a
  // date (format and offset from the arguments) when it reads as one.
  static std::string GetMetaTagValue(TRenInfo& item, std::string_view name, const TTagArgs& args);
  // Each of the characters file names may not hold replaced by Replacement (the user's); a clean value is handed
  // back as it came, without a copy.
  static std::string ReplaceIllegalChars(std::string value, std::string_view replacement);

  // Splits the text after a tag's first ":" into its arguments (an empty text gives none).
  static void SplitTagArgs(std::string_view text, TTagArgs& args);
  // The registration of Name (exact key), or null.
  const TTagMethod* FindTag(std::string_view name) const;
  // How many AddTag calls the table holds, and how many names (blank-free aliases included).
  std::size_t RegistrationCount() const { return Registrations; }
  std::size_t KeyCount() const { return Tags.size(); }

  // The values "<Rand>" gave out since the last PrepareTags.
  std::unordered_set<std::string> RandomValues;
  // "," thousands and "." decimal separator, the rest empty: numbers that must not follow the user's locale.
  TFormatSettings FormatSettings;
  std::mt19937 RandomGenerator;

 private:
  struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  using TTagDictionary = std::unordered_map<std::string, TTagMethod, TNameHash, std::equal_to<>>;

  // The tag table's registrations; with Catalogue, also what the picker shows of each row.
  void RegisterTags(std::vector<TTagCatalogueRow>* catalogue = nullptr);
  friend const std::vector<TTagCatalogueRow>& TagCatalogue();
  void Reseed();

  TBatchRunContext& context_;
  TTagDictionary Tags;
  std::size_t Registrations = 0;
  std::uint32_t reseeds_ = 0;
};

}  // namespace qorv
