#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/EnumTable.h"
#include "base/ResourceStrings.h"
#include "engine/MethodSettings.h"

namespace qorv {

class TTagParser;
class TRegex;

enum class TRemoveType : std::uint8_t {
  Position = 0,
  Pattern = 1,
  Diacritics = 2,
  WordChars = 3,
  NonWordChars = 4,
  UpperCase = 5,
  LowerCase = 6,
  CharList = 7,
  Numbers = 8,
};

// "position", "pattern", "diacritics", "wordchars", "nonwordchars", "uppercase", "lowercase", "charlist",
// "numbers"; a value outside them gives "position".
extern const TEnumTableOf<TRemoveType> RemoveTypeTable;
inline std::string RemoveTypeToStr(TRemoveType value) { return RemoveTypeTable.Text(value); }
// Compared exactly; any other text, the empty one included, gives Position.
inline TRemoveType StrToRemoveType(std::string_view text) { return RemoveTypeTable.Value(text); }

extern const TResourceString rsMethodNameRemove;

// Deletes characters from the name part: a run given by start and count, every occurrence of a pattern, accents,
// word or non-word characters, capitals or small letters, the characters of a list, or digits.
class TBatchMethodRemove : public TMethodWithSettings<TBatchMethodRemove> {
 public:
  template <class V>
  static void VisitSettings(V& v) {
    v.Enum("removetype", &TBatchMethodRemove::RemoveType, RemoveTypeTable, {.JsonOnly = true});
    v.Str("start", &TBatchMethodRemove::Start, {.IfEmpty = "1"});
    v.Str("count", &TBatchMethodRemove::Count, {.IfEmpty = "1"});
    v.Str("pattern", &TBatchMethodRemove::Pattern, {.JsonOnly = true});
    v.Bool("backwards", &TBatchMethodRemove::Backwards);
    v.Enum("applyto", &TBatchMethodRemove::ApplyTo, ApplyToTable);
    v.Bool("regularexpressions", &TBatchMethodRemove::RegularExpressions);
    v.Bool("casesensitive", &TBatchMethodRemove::CaseSensitive, {.JsonOnly = true});
    v.Str("charlist", &TBatchMethodRemove::CharList, {.JsonOnly = true});
  }

  std::string GetDisplayName() const override;
  void Apply(TRenInfoSpan items, TBatchRunContext& context) override;
  static constexpr const char* kMethodId = "remove";
  std::string GetMethodName() const override { return kMethodId; }
  std::string GetTagText() const override { return Start + ":" + Count; }

  TRemoveType RemoveType = TRemoveType::Position;
  std::string Start;    // position type: where the run starts (tags allowed)
  std::string Count;    // position type: its length, or a text up to which it runs (tags allowed)
  std::string Pattern;  // terms separated by "/" ("*" wildcards), or one regular expression
  std::string CharList;
  bool Backwards = false;  // position type: positions count from the end
  bool CaseSensitive = false;
  TApplyTo ApplyTo = TApplyTo::Name;
  bool RegularExpressions = false;

 private:
  void ApplyPlainPattern(TRenInfoSpan items, TBatchRunContext& context);
  // Every type but the plain pattern: WorkText edited for one item; raises ERegexError.
  std::string RemoveFrom(TTagParser& parser, const std::string& workText, const std::string& start,
                         const std::string& count, int index, TRenInfo& item, TRegex* regex) const;
};

}  // namespace qorv
