// Every sample file that the SVG, document, font and executable readers serve loads, and the values that the item
// analysis takes from it match the table, written once from ExifTool's view of the files
// (tests/fixtures/corpus-table.py --documents). Where the readers differ from ExifTool by design, the row holds
// the readers' value and says why.
#include <gtest/gtest.h>

#include <set>
#include <typeindex>

#include "items/RenInfo.h"
#include "metadata/CorpusSamples.h"
#include "metadata/ExeMeta.h"
#include "metadata/OOXmlMeta.h"
#include "metadata/OdfMeta.h"
#include "metadata/OtfMeta.h"
#include "metadata/SvgMeta.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

struct TDocumentRow {
  const char* file;
  int width, height;
  const char* title;
  const char* creator;
  int pages;
  const char* fontFamily;
  const char* product;
  const char* version;
};

const TDocumentRow kRows[] = {
    {"EXE.exe", 0, 0, "", "", 0, "", "This is not a product", "5.6.7.8b"},
    {"Font.ttf", 0, 0, "", "", 0, "Raanana", "", ""},
    {"OOXML.docx", 0, 0, "The document title", "Author: Jeff", 1, "", "", ""},
    {"OpenDoc.ods", 0, 0, "test", "IDHW IDHW Informatica", 0, "", "", ""},
    // a size in inches (4in) has no pixel size
    {"XMP.svg", 0, 0, "MyFoo Financial Report", "Irving Bird, Mary Lambert", 0, "", "", ""},
};

bool IsDocumentReader(const TMetaData* reader) {
  static const std::set<std::type_index> kReaders{typeid(TSvgMeta), typeid(TOOXmlMeta), typeid(TOdfMeta),
                                                  typeid(TOtfMeta), typeid(TExeMeta)};
  return reader && kReaders.contains(typeid(*reader));
}

TEST(DocumentCorpusTable, EverySampleOfTheReadersIsInTheTable) {
  QORV_REQUIRE_SHARED(shared);
  test::ExpectEverySampleListed(shared / "corpus" / "media", kRows, IsDocumentReader);
}

TEST(DocumentCorpusTable, ValuesMatch) {
  QORV_REQUIRE_SHARED(shared);
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.file);
    const auto analyzed = test::AnalysedSample(shared / "corpus" / "media" / row.file, IsDocumentReader);
    const TRenInfo& item = *analyzed;
    const TMetaData& meta = *item.MetaData();
    EXPECT_EQ(item.Media().Width, row.width);
    EXPECT_EQ(item.Media().Height, row.height);
    EXPECT_EQ(meta.GetValue("Title"), row.title);
    EXPECT_EQ(meta.GetFirstValue({"artist", "author", "creator"}), row.creator);
    EXPECT_EQ(meta.GetValueAsInteger("Pages"), row.pages);
    EXPECT_EQ(meta.GetValue("FontFamily"), row.fontFamily);
    EXPECT_EQ(meta.GetValue("Product"), row.product);
    EXPECT_EQ(meta.GetValue("Version"), row.version);
  }
}

}  // namespace
}  // namespace qorv
