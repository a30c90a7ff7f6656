// The document readers over the ZIP containers built by tests/fixtures/office/build.py.
#include <gtest/gtest.h>

#include "metadata/MetaStream.h"
#include "metadata/OOXmlMeta.h"
#include "metadata/OdfMeta.h"
#include "metadata/XmlUtil.h"
#include "metadata/ZipParts.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

std::string Fixture(const std::string& name) { return std::string(QORV_TEST_SOURCE_DIR) + "/fixtures/office/" + name; }

template <class T>
std::unique_ptr<T> LoadFile(const std::string& name) {
  auto block = std::make_unique<T>();
  block->LoadFromFile(Fixture(name));
  return block;
}

TEST(OOXmlMeta, CoreExtendedAndCustomProperties) {
  const auto docx = LoadFile<TOOXmlMeta>("sample.docx");
  const struct {
    const char* key;
    const char* value;
  } expected[] = {
      {"Title", "Quarterly report"}, {"Creator", "Ann Example"},   {"LastModifiedBy", "Bo Example"},
      {"Created", "2021-07-04T13:05:09Z"}, {"Template", "Normal.dotm"}, {"Pages", "3"},
      {"Words", "1200"},             {"Application", "Writer Deluxe"}, {"Company", "Pemdrake"},
      {"HeadingPairs", "Title1"},    {"Project Code", "Alpha"},  {"Description", ""},
  };
  for (const auto& e : expected) EXPECT_EQ(docx->GetValue(e.key), e.value) << e.key;
  // a custom property never overrides a built-in one, wherever its part lies in the archive
  EXPECT_EQ(docx->Values.Count(), 11u);
  const auto withoutCustom = LoadFile<TOOXmlMeta>("no-custom.docx");
  EXPECT_EQ(withoutCustom->GetValue("Pages"), "3");
  EXPECT_EQ(withoutCustom->GetValue("Title"), "Quarterly report");
  EXPECT_EQ(withoutCustom->Values.Count(), 10u);
}

TEST(OdfMeta, MetadataAndStatistics) {
  const auto odt = LoadFile<TOdfMeta>("sample.odt");
  EXPECT_EQ(odt->GetValue("PageCount"), "5");
  EXPECT_EQ(odt->GetValue("WordCount"), "1200");
  EXPECT_EQ(odt->GetValue("TableCount"), "0");
  EXPECT_EQ(odt->Values.Find("ImageCount"), nullptr);
  EXPECT_EQ(odt->GetValue("Title"), "Minutes");
  EXPECT_EQ(odt->GetValue("Generator"), "Office Suite/7.4");
  EXPECT_EQ(odt->GetValue("CreationDate"), "2021-07-04T13:05:09.123");
  EXPECT_EQ(odt->GetValue("UserDefined"), "Acme");  // the first of several
}

TEST(OfficeMeta, ZipBombPartsAreNotInflated) {
  // The core part inflates to 17 MiB; whether its stated size says so or not, it is dropped and the rest is read.
  for (const char* name : {"bomb.docx", "bomb-lying.docx"}) {
    const auto docx = LoadFile<TOOXmlMeta>(name);
    EXPECT_EQ(docx->GetValue("Title"), "") << name;
    EXPECT_EQ(docx->GetValue("Pages"), "3") << name;
  }
}

TEST(OfficeMeta, BrokenContainersRaise) {
  EXPECT_THROW(LoadFile<TOOXmlMeta>("malformed.docx"), EXmlError);
  // A missing file raises the open error.
  EXPECT_THROW(LoadFile<TOOXmlMeta>("missing.docx"), EStreamError);
  EXPECT_THROW(LoadFile<TOdfMeta>("missing.odt"), EStreamError);
  const std::string docx = test::ReadFileBytes(Fixture("sample.docx"));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not a ZIP archive", "<?xml version=\"1.0\"?><a/>"},
      {"empty", ""},
      {"cut before its central directory", docx.substr(0, docx.size() - 30)},
  };
  for (const auto& c : cases) {
    for (TMetaData* block : std::initializer_list<TMetaData*>{new TOOXmlMeta(), new TOdfMeta()}) {
      std::unique_ptr<TMetaData> owner(block);
      TMetaStream stream = TMetaStream::FromBytes(c.bytes);
      EXPECT_THROW(block->LoadFromStream(stream), EZipError) << c.what;
      EXPECT_EQ(block->Values.Count(), 0u) << c.what;
    }
  }
  // The custom part, first in the archive and last to be read, is damaged: the values read before it stay.
  TOOXmlMeta damaged;
  TMetaStream stream = TMetaStream::FromBytes(docx.substr(0, 60) + std::string(200, '\x55') + docx.substr(260));
  EXPECT_THROW(damaged.LoadFromStream(stream), EZipError);
  EXPECT_EQ(damaged.GetValue("Pages"), "3");
  EXPECT_EQ(damaged.GetValue("Project Code"), "");
}

// Without the library every document fails like a damaged one, with the reason; the next start finds it again.
TEST(OfficeMeta, MissingZipLibraryRaisesWithAReason) {
  metadata::testing::UseZipLibrary("libqorv-absent.so.4");
  std::string said;
  try {
    LoadFile<TOdfMeta>("sample.odt");
  } catch (const EZipError& e) {
    said = e.what();
  }
  metadata::testing::UseZipLibrary(kZipLibrary);
  EXPECT_EQ(said.find("ZIP: libqorv-absent.so.4"), 0u) << said;
  EXPECT_EQ(LoadFile<TOdfMeta>("sample.odt")->GetValue("Title"), "Minutes");
}

}  // namespace
}  // namespace qorv
