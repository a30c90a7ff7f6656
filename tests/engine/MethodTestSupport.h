#pragma once
// Helpers of the method tests: items set up as the runner leaves them before the methods run (new name = name +
// extension, new folder = folder, status 100), tables from a method's JSON and item names to the new names, and
// the message of an expected error.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "items/Json.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "engine/BatchMethod.h"
#include "engine/BatchRunContext.h"

namespace qorv::test {

struct TTestItems {
  std::vector<std::unique_ptr<TRenInfo>> owned;
  std::vector<TRenInfo*> list;

  TRenInfo& Add(const std::string& path, bool isFile = true) {
    owned.push_back(std::make_unique<TRenInfo>(path, isFile));
    TRenInfo& item = *owned.back();
    // A folder's name holds its extension already.
    item.NewName = std::string(item.Name()) + std::string(isFile ? item.Extension() : "");
    item.NewPath = std::string(item.Path());
    item.SetErrorCode(kStatusOK);
    list.push_back(&item);
    return item;
  }
  TRenInfo& operator[](std::size_t i) { return *owned[i]; }
};

// Method over Items in a run context of its own, as the only method of a run.
inline void ExecuteAlone(TBatchMethod& method, TRenInfoSpan items, const TRunSettings& settings = {}) {
  TBatchRunContext context(settings);
  method.Execute(items, context);
}

// The new name of a single file named Name after Method ran on it.
inline std::string RunOnName(TBatchMethod& method, const std::string& name, const TRunSettings& settings = {}) {
  TTestItems items;
  TRenInfo& item = items.Add("/p/" + name);
  ExecuteAlone(method, items.list, settings);
  return item.NewName;
}

// Each item's new name, followed by " [status]" when the status is not 100.
inline std::vector<std::string> NewNames(const TTestItems& items) {
  std::vector<std::string> names;
  for (const TRenInfo* item : items.list) {
    names.push_back(item->NewName);
    if (item->ErrorCode() != kStatusOK) names.back() += " [" + std::to_string(item->ErrorCode()) + "]";
  }
  return names;
}

// Loads Method from the JSON text, runs it over items in "/p/" of the given names (a name ending in "/" makes a
// folder) and returns NewNames.
inline std::vector<std::string> RunMethod(TBatchMethod& method, const std::string& json,
                                          const std::vector<std::string>& names) {
  method.LoadFromJSON(ParseJson(json, "test"));
  TTestItems items;
  for (const std::string& name : names) {
    const bool isFile = name.empty() || name.back() != '/';
    items.Add("/p/" + (isFile ? name : name.substr(0, name.size() - 1)), isFile);
  }
  ExecuteAlone(method, items.list);
  return NewNames(items);
}

// One row of a method's table: the method's JSON, the item names, the expected NewNames.
struct TMethodCase {
  std::string json;
  std::vector<std::string> names;
  std::vector<std::string> expected;
};

template <class TMethod>
void ExpectCases(const std::vector<TMethodCase>& cases) {
  for (const TMethodCase& c : cases) {
    TMethod method;
    EXPECT_EQ(RunMethod(method, c.json, c.names), c.expected) << c.json;
  }
}

// Loading what Method saves, in JSON and in the legacy list, gives the same method back.
template <class TMethod>
void ExpectKeysRoundTrip(const TMethod& method) {
  TMethod json;
  json.LoadFromJSON(method.SaveToJSON());
  EXPECT_EQ(json.SaveToJSON(), method.SaveToJSON());
  TNameValueList list;
  method.SaveToStrings(list);
  TMethod legacy;
  legacy.LoadFromStrings(list);
  EXPECT_EQ(legacy.SaveToJSON(), method.SaveToJSON());
}

// The message of the Exception that Action raises; "(none)" when it raises none.
inline std::string ErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.what();
  }
  return "(none)";
}

}  // namespace qorv::test
