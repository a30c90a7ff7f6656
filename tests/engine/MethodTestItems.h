#pragma once
// Items for the method tests, made as the runner leaves them before the methods: new name = name + extension,
// new folder = folder, status 100 (a folder's name holds its extension already).

#include <memory>
#include <string>
#include <vector>

#include "core/Json.h"
#include "core/RenInfo.h"
#include "core/StatusCodes.h"
#include "engine/BatchMethod.h"

namespace qorv::test {

struct TTestItems {
  std::vector<std::unique_ptr<TRenInfo>> owned;
  std::vector<TRenInfo*> list;

  // A name ending in "/" makes a folder item.
  TRenInfo& Add(const std::string& name) {
    const bool isFile = name.empty() || name.back() != '/';
    owned.push_back(std::make_unique<TRenInfo>("/p/" + (isFile ? name : name.substr(0, name.size() - 1)), isFile));
    TRenInfo& item = *owned.back();
    item.NewName = std::string(item.Name()) + std::string(isFile ? item.Extension() : "");
    item.NewPath = std::string(item.Path());
    item.SetErrorCode(kStatusOK);
    list.push_back(&item);
    return item;
  }
};

// Each item's new name, followed by " [status]" when the status is not 100.
inline std::vector<std::string> NewNames(const TTestItems& items) {
  std::vector<std::string> names;
  for (const TRenInfo* item : items.list) {
    names.push_back(item->NewName);
    if (item->ErrorCode() != kStatusOK) names.back() += " [" + std::to_string(item->ErrorCode()) + "]";
  }
  return names;
}

// Loads Method from the JSON text, runs it over items of the given names and returns NewNames.
inline std::vector<std::string> RunMethod(TBatchMethod& method, const std::string& json,
                                          const std::vector<std::string>& names) {
  method.LoadFromJSON(ParseJson(json, "test"));
  TTestItems items;
  for (const std::string& name : names) items.Add(name);
  method.Execute(items.list, true);
  return NewNames(items);
}

}  // namespace qorv::test
