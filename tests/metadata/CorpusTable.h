#pragma once
// Shared by the corpus table tests: each sample that a family of readers serves must have its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "metadata/MetaFileFactory.h"

namespace qorv::test {

// Every file of the shared sample folder whose reader IsServed accepts is one of the Rows' files.
template <class TRow, std::size_t N, class F>
void ExpectEverySampleListed(const std::filesystem::path& shared, const TRow (&rows)[N], F isServed) {
  std::set<std::string> listed;
  for (const auto& row : rows) listed.insert(row.file);
  int served = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shared / "corpus" / "media")) {
    const std::string name = entry.path().filename().string();
    if (!isServed(TMetaFileFactory::CreateForFile(name).get())) continue;
    ++served;
    EXPECT_TRUE(listed.count(name)) << name << " is not in the table";
  }
  EXPECT_GT(served, 0);
}

}  // namespace qorv::test
