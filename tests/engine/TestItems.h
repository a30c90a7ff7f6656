#pragma once
// Items as the runner hands them to a method: new name = name + extension, new folder = the original one,
// status 100.

#include <memory>
#include <string>
#include <vector>

#include "core/RenInfo.h"
#include "core/StatusCodes.h"

namespace qorv::test {

struct TestItems {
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
};

}  // namespace qorv::test
