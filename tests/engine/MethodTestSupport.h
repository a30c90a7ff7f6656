#pragma once
// Helpers of the method tests: items set up as the runner leaves them before the methods run (new name = name +
// extension, new folder = folder, status 100), and the message of an expected error.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/RenInfo.h"
#include "core/StatusCodes.h"
#include "engine/BatchMethod.h"

namespace qorv::test {

struct TTestItems {
  std::vector<std::unique_ptr<TRenInfo>> owned;
  std::vector<TRenInfo*> list;

  TRenInfo& Add(const std::string& path, bool isFile = true) {
    owned.push_back(std::make_unique<TRenInfo>(path, isFile));
    TRenInfo& item = *owned.back();
    item.NewName = std::string(item.Name()) + std::string(item.Extension());
    item.NewPath = std::string(item.Path());
    item.SetErrorCode(kStatusOK);
    list.push_back(&item);
    return item;
  }
  TRenInfo& operator[](std::size_t i) { return *owned[i]; }
};

// The new name of a single file named Name after Method ran on it.
inline std::string RunOnName(TBatchMethod& method, const std::string& name) {
  TTestItems items;
  TRenInfo& item = items.Add("/p/" + name);
  method.Execute(items.list, true);
  return item.NewName;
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
