/*
 * Checks a method that builds each new name from one mask, whose tags are replaced with the item's
 * own values. The table covers which part the mask replaces, and the next test runs the method
 * twice on the same items to follow their statuses. The last one fixes the saved keys and their
 * defaults.
 */
#include "engine/BatchMethod_NewName.h"

#include <gtest/gtest.h>

#include "engine/MethodTestSupport.h"
#include "metadata/MetaData.h"

namespace qorv {
namespace {

using Names = std::vector<std::string>;

TEST(BatchMethodNewName, Table) {
  // A folder, marked by the closing slash, has no extension, so mask "x" replaces all of "a.b". An
  // extension mask works with or without its dot, and adds an extension where there was none.
  test::ExpectCases<TBatchMethodNewName>({
      {R"j({"mask":""})j", {"a.jpg", "a.b/"}, {"a.jpg", "a.b"}},
      {R"j({"mask":"x"})j", {"a.jpg", "a.b/"}, {"x.jpg", "x"}},
      {R"j({"mask":"png","applyto":"extension"})j", {"a.jpg", "a"}, {"a.png", "a.png"}},
      {R"j({"mask":".png","applyto":"extension"})j", {"a.jpg"}, {"a.png"}},
      {R"j({"mask":"x.y","applyto":"nameandextension"})j", {"a.jpg"}, {"x.y"}},
      // Tags giving nothing leave an empty part for the runner's checks to report.
      {R"j({"mask":"<zzmissing>"})j", {"a.jpg"}, {".jpg"}},
      {R"j({"mask":"x<zz"})j", {"a.jpg"}, {"a.jpg [116]"}},
  });
}

TEST(BatchMethodNewName, MaskPerItemAndStatusGate) {
  test::TTestItems items;
  TRenInfo& a = items.Add("/p/a.jpg");
  auto meta = std::make_unique<TMetaData>();
  meta->AddValue("zzvalue", "Trip");
  a.SetMetaData(std::move(meta));
  items.Add("/p/b.jpg").SetErrorCode(kStatusInvalidRegex);
  TBatchMethodNewName method;
  // Tag names match without regard to case. The second item has no metadata, so its tag yields
  // nothing and "_x" remains.
  method.Mask = "<ZZVALUE>_x";
  test::ExecuteAlone(method, items.list);
  // An earlier error does not stop the renaming, and a successful run does not clear it.
  EXPECT_EQ(test::NewNames(items), (Names{"Trip_x.jpg", "_x.jpg [117]"}));

  method.Mask = "<zzvalue";
  a.NewName = "a.jpg";
  a.SetErrorCode(kStatusOK);
  test::ExecuteAlone(method, items.list);
  EXPECT_EQ(test::NewNames(items), (Names{"a.jpg [116]", "_x.jpg [117]"}));  // an error already there stays
}

TEST(BatchMethodNewName, KeysRoundTrip) {
  TBatchMethodNewName method;
  method.Mask = "<Date>";
  method.TagPage = 3;
  method.ApplyTo = TApplyTo::NameAndExtension;
  EXPECT_EQ(method.SaveToJSON().dump(),
            R"({"methodname":"newname","active":true,"mask":"<Date>","tagpage":3,"applyto":"nameandextension"})");
  test::ExpectKeysRoundTrip(method);
  TBatchMethodNewName legacy;
  // A page that is not a number loads as 0.
  legacy.LoadFromText(R"(methodname:"newname";mask:"m";tagpage:"x";)");
  EXPECT_EQ(legacy.TagPage, 0);
  EXPECT_EQ(legacy.ApplyTo, TApplyTo::Name);
  EXPECT_EQ(legacy.GetTagText(), "m");
  EXPECT_EQ(legacy.GetDisplayName(), "New Name");
}

}  // namespace
}  // namespace qorv
