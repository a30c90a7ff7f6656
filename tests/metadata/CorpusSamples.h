#pragma once
// What the corpus tables share: the sample media that a family of readers serves, and one sample loaded the way
// the programs load it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/RenInfo.h"
#include "metadata/MetaData.h"
#include "metadata/MetaFileFactory.h"

namespace qorv::test {

using TIsReader = bool (*)(const TMetaData* reader);

// The names of the files in the sample folder whose reader, chosen by extension, passes IsReader.
inline std::set<std::string> SamplesServedBy(const std::filesystem::path& shared, TIsReader isReader) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(shared / "corpus" / "media")) {
    const std::string name = entry.path().filename().string();
    if (isReader(TMetaFileFactory::CreateForFile(name).get())) names.insert(name);
  }
  return names;
}

// Loads the sample with its reader (which must pass IsReader and raise nothing), then analyses it as an item.
inline std::unique_ptr<TRenInfo> AnalyzeSample(const std::filesystem::path& shared, const std::string& name,
                                               TIsReader isReader) {
  const std::string path = (shared / "corpus" / "media" / name).string();
  auto reader = TMetaFileFactory::CreateForFile(path);
  EXPECT_TRUE(isReader(reader.get()));
  if (reader) EXPECT_NO_THROW(reader->LoadFromFile(path));
  auto item = std::make_unique<TRenInfo>(path, true);
  item->ReadFileInfo();
  return item;
}

}  // namespace qorv::test
