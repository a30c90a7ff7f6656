// The executable reader over the PE files built by tests/fixtures/exe/build.py.
#include "metadata/ExeMeta.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

std::string Fixture(const std::string& name) {
  return test::ReadFileBytes(std::string(QORV_TEST_SOURCE_DIR) + "/fixtures/exe/" + name);
}

TEST(ExeMeta, VersionStringsOfTheFirstTranslation) {
  // Two string tables; the translation list names the second one first.
  const auto exe = test::LoadBlock<TExeMeta>(Fixture("two-translations.exe"));
  const struct {
    const char* key;
    const char* value;
  } expected[] = {{"Product", "Beispiel"},          {"Version", "4.11.2.0"},     {"VersionMajor", "4"},
                  {"VersionMinor", "11"},           {"FileVersion", "4.11.0.0"}, {"Company", "Pemdrake GmbH"},
                  {"Description", "Beispielwerkzeug"}};
  for (const auto& e : expected) EXPECT_EQ(exe->GetValue(e.key), e.value) << e.key;
  EXPECT_EQ(exe->Values.Count(), 7u);
}

TEST(ExeMeta, Pe32PlusWithoutProductNameOrTranslation) {
  const auto exe = test::LoadBlock<TExeMeta>(Fixture("pe64-no-product.exe"));
  EXPECT_EQ(exe->GetValue("Product"), "");
  EXPECT_EQ(exe->GetValue("Version"), "10.0.19041.1");
  EXPECT_EQ(exe->GetValue("VersionMajor"), "10");
  EXPECT_EQ(exe->GetValue("VersionMinor"), "0");
  EXPECT_EQ(exe->GetValue("FileVersion"), "10.0.19041.1 (WinBuild.160101.0800)");
  EXPECT_EQ(exe->GetValue("Company"), "Pemdrake Ltd");
}

TEST(ExeMeta, FilesWithoutAVersionStoreNothing) {
  const std::string good = Fixture("two-translations.exe");
  std::string otherMagic = good;
  otherMagic[0x59] = 0x0B;  // optional header magic 0x010B -> 0x0B0B
  std::string farHeader = good;
  farHeader[0x3F] = '\x7F';  // the PE header offset points past the end
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a directory loop", Fixture("directory-loop.exe")},
      {"no version resource", Fixture("no-version.exe")},
      {"no PE image", "MZ" + std::string(100, '\0')},
      {"an ELF file", std::string("\x7F") + "ELF" + std::string(100, '\0')},
      {"another optional header", otherMagic},
      {"a PE offset past the end", farHeader},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(test::LoadBlock<TExeMeta>(c.bytes)->Values.Count(), 0u) << c.what;
}

TEST(ExeMeta, CutFilesRaiseTheReadErrorOrStoreNothing) {
  // The version data starts 88 bytes into the resource section at 0x200; a resource cut short is never read.
  const std::string good = Fixture("two-translations.exe");
  for (std::size_t size = 0; size < 0x200 + 88 + 40; size += 5) {
    TExeMeta exe;
    TMetaStream stream = TMetaStream::FromBytes(good.substr(0, size));
    try {
      exe.LoadFromStream(stream);
    } catch (const EReadError&) {
    }
    EXPECT_EQ(exe.Values.Count(), 0u) << size;
  }
}

}  // namespace
}  // namespace qorv
