#pragma once
// The base of every renaming method. A method is one small class: it names itself, loads and saves its own
// settings (JSON and the legacy name=value form) and edits the new names (or new times) of a list of items in
// Apply. What every method shares lives here: the description, the active flag, the condition, the part of the
// name a method edits (TApplyTo) and the loop that gives each selected item its turn.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/EnumTable.h"
#include "items/Json.h"
#include "base/NameValueText.h"
#include "base/Regex.h"
#include "base/StatusCodes.h"
#include "engine/BatchMethodCondition.h"
#include "base/PassProgress.h"

namespace qorv {

class TBatchRunContext;
class TRenInfo;

// The items a method works on, addressed by their index in the list being processed.
using TRenInfoSpan = std::span<TRenInfo* const>;

// The part of the new name that a method edits. A folder item is always edited as a whole name.
enum class TApplyTo : std::uint8_t { Name = 0, Extension = 1, NameAndExtension = 2 };

// "name", "extension" or "nameandextension"; any other value raises Exception "Unknown ApplyTo (%d)".
// Reading: any letter case; an empty text is "name"; anything else raises "ApplyTo not recognized (%s)".
extern const TEnumTableOf<TApplyTo> ApplyToTable;
inline std::string ApplyToToStr(TApplyTo value) { return ApplyToTable.Text(value); }
inline TApplyTo StrToApplyTo(std::string_view text) { return ApplyToTable.Value(text); }

// The text a method edits: the whole new name for a folder or NameAndExtension, the new name without its
// extension for Name, the new name's extension without its dot for Extension.
std::string GetWorkText(const TRenInfo& item, TApplyTo applyTo);
// Writes Text back where GetWorkText took it from: for Name the new name's own extension is appended again.
void SetWorkText(TRenInfo& item, TApplyTo applyTo, std::string_view text);
// The same, except that for Name the item's original extension is appended (for results that replace the whole
// name part rather than edit it).
void SetWorkTextWithOriginalExt(TRenInfo& item, TApplyTo applyTo, std::string_view text);

// Replaces the part of the new name that ApplyTo names by a whole new Part (the name part keeps the new name's
// extension; an extension gets a "." in front when it has none).
void SetNewNamePart(TRenInfo& item, TApplyTo applyTo, std::string_view part);

// The legacy encoding of multi-line values: CR as "$?$13$:$", LF as "$?$10$:$".
std::string EscapeLineBreaks(std::string_view s);
std::string UnescapeLineBreaks(std::string_view s);
// The elements of a JSON array as texts (none for a missing array or a non-array); an array of every line.
std::vector<std::string> JSONArrayToStrings(const TJson* array);
TJson StringsToJSONArray(const std::vector<std::string>& strings);

class TBatchMethod {
 public:
  TBatchMethod() = default;
  TBatchMethod(const TBatchMethod&) = delete;
  TBatchMethod& operator=(const TBatchMethod&) = delete;
  virtual ~TBatchMethod() = default;

  // The translated name users see ("Add", "Trim" ...).
  virtual std::string GetDisplayName() const = 0;
  // Edits the new names (or new times) of the items, with the tag parser and run state of Context.
  virtual void Apply(TRenInfoSpan items, TBatchRunContext& context) = 0;
  // The method's own settings in the legacy name=value list.
  virtual void LoadFromStrings(const TNameValueList& list) = 0;
  virtual void SaveToStrings(TNameValueList& list) const = 0;
  // The id saved as "methodname".
  virtual std::string GetMethodName() const = 0;
  // The texts that may hold tags or script, which the runner scans before a run.
  virtual std::string GetTagText() const = 0;
  // Whether the method reads the items' metadata other than through the tags of GetTagText, so that a run of it
  // needs the metadata read.
  virtual bool ReadsMetaData() const { return false; }
  // Descendants call these first and then read or add their own keys.
  virtual void LoadFromJSON(const TJson& obj);
  virtual TJson SaveToJSON() const;
  // A new method of the same class with the same settings.
  virtual std::unique_ptr<TBatchMethod> Clone() const = 0;

  // Apply, when the method is active and there are items.
  void Execute(TRenInfoSpan items, TBatchRunContext& context);
  // The legacy text form 'key:"value";...': "methoddescription", "active" ("1" or absent: active), then
  // LoadFromStrings with the whole list.
  void LoadFromText(std::string_view text);

  std::string Description;
  bool Active = true;
  TBatchMethodCondition Condition;

 protected:
  // The loop of most methods: for each item (by its index) that the condition selects, Body(item, index) runs
  // when Status is 100; otherwise the item takes Status, unless it already holds an error (101 and above). Every
  // item counts to Progress.
  template <class Body>
  void ForEachSelected(TRenInfoSpan items, const TPassProgress& progress, int status, Body&& body) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      progress.Item(i);
      TRenInfo& item = *items[i];
      if (!Condition.Matches(item)) continue;
      if (status != kStatusOK) {
        GiveStatusBelowError(item, status);
        continue;
      }
      body(item, static_cast<int>(i));
    }
  }
  // Description, Active and Condition into Copy.
  void CopyBaseTo(TBatchMethod& copy) const;
  // Sets Status on the item unless it already holds an error (101 and above).
  static void GiveStatusBelowError(TRenInfo& item, int status);
  // 117 with the expression's message (less the engine's compile prefix) as the item's detail text.
  static void GiveRegexError(TRenInfo& item, const ERegexError& error);
};

}  // namespace qorv
