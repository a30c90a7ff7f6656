/*
 * Checks the script method: how its two script texts are stored, how one run passes over the whole
 * item list, and how it ends when the script fails or does not finish. Tests that look only at the
 * items use the helper that runs a method alone. Those that need the error text, the script log or
 * the time limit create their own run context, pass it to Execute and read it afterwards. A script
 * failure belongs to the run and not to one item, so all items get the same status and message.
 */
#include "engine/BatchMethod_Script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "engine/BatchMethod_Script_QuickJS.h"
#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

TEST(BatchMethodScript, DefaultsAndNames) {
  TBatchMethodScript method;
  EXPECT_EQ(method.Script, "return item.newBasename;");
  EXPECT_EQ(method.PreScript, "");
  EXPECT_EQ(method.ApplyTo, TApplyTo::Name);
  EXPECT_EQ(method.GetMethodName(), "script");
  EXPECT_EQ(method.GetDisplayName(), "Script");
  method.PreScript = "var a = '<Name>';";
  // The pre-script comes first, joined to the script by a colon, so a tag that stands only in the
  // pre-script is part of the text too.
  EXPECT_EQ(method.GetTagText(), "var a = '<Name>';:return item.newBasename;");
}

TEST(BatchMethodScript, JsonAndLegacyForms) {
  TBatchMethodScript method;
  method.Script = "// first\r\nreturn 'x';\n";
  method.PreScript = "var a = 1;\n";
  method.ApplyTo = TApplyTo::NameAndExtension;
  const TJson saved = method.SaveToJSON();
  EXPECT_EQ(saved.dump(),
            R"({"methodname":"script","active":true,"script":"// first\r\nreturn 'x';\n","prescript":"var a = 1;\n",)"
            R"("applyto":"nameandextension"})");
  TBatchMethodScript loaded;
  loaded.LoadFromJSON(saved);
  EXPECT_EQ(loaded.Script, method.Script);
  EXPECT_EQ(loaded.PreScript, method.PreScript);
  EXPECT_EQ(loaded.ApplyTo, TApplyTo::NameAndExtension);

  TNameValueList list;
  method.SaveToStrings(list);
  // Control characters are stored as their decimal code between "$?$" and "$:$": the carriage
  // return becomes 13 and the line feed 10. Loading must turn them back, or the script would come
  // out on one line and its first comment would swallow the rest.
  EXPECT_EQ(list.Get("script"), "// first$?$13$:$$?$10$:$return 'x';$?$10$:$");
  EXPECT_EQ(list.Get("prescript"), "var a = 1;$?$10$:$");
  EXPECT_EQ(list.Get("applyto"), "nameandextension");
  TBatchMethodScript legacy;
  legacy.LoadFromStrings(list);
  EXPECT_EQ(legacy.Script, method.Script);
  EXPECT_EQ(legacy.PreScript, method.PreScript);
  EXPECT_EQ(legacy.ApplyTo, TApplyTo::NameAndExtension);

  // An empty or missing script is the default one.
  legacy.LoadFromText(R"(methodname:"script";script:"";applyto:"extension";)");
  EXPECT_EQ(legacy.Script, "return item.newBasename;");
  EXPECT_EQ(legacy.ApplyTo, TApplyTo::Extension);
  loaded.LoadFromJSON(TJson::parse(R"({"methodname":"script","script":""})"));
  EXPECT_EQ(loaded.Script, "return item.newBasename;");
  // The object held NameAndExtension from the load above. A key that is missing goes back to its
  // default instead of keeping the old value.
  EXPECT_EQ(loaded.ApplyTo, TApplyTo::Name);
  EXPECT_THROW(loaded.LoadFromJSON(TJson::parse(R"({"applyto":"both"})")), Exception);
}

TEST(BatchMethodScript, RunsOverEveryItemWhateverTheCondition) {
  test::TTestItems items;
  TRenInfo& a = items.Add("/p/a.jpg");
  TRenInfo& b = items.Add("/p/b.jpg");
  a.NewName = "a2.png";
  TBatchMethodScript method;
  method.Condition.SetActive(true);
  method.Condition.SetPattern("nothing matches this");
  TBatchMethodScript loaded;
  loaded.LoadFromJSON(method.SaveToJSON());
  EXPECT_TRUE(loaded.Condition.Active());
  loaded.Script = "return item.newBasename + '_' + index;";
  test::ExecuteAlone(loaded, items.list);
  // The script sees the new base name "a2" and adds the index, which starts at 0. The extension
  // comes from the file's path, so the ".png" of the earlier new name is gone.
  EXPECT_EQ(a.NewName, "a2_0.jpg");
  EXPECT_EQ(b.NewName, "b_1.jpg");
  EXPECT_EQ(a.ErrorCode(), kStatusOK);
}

TEST(BatchMethodScript, ScriptErrorGivesEveryItem124) {
  // In the first case the pre-script does not parse, so no item is renamed. In the second the
  // script returns for index 0 and fails at index 1: the first item keeps the name "new.txt" it
  // already got, yet has the error status like the second.
  struct Case {
    const char* preScript;
    const char* script;
    const char* aName;  // what the first item keeps
  } cases[] = {
      {"var x = ;", "return 'new';", "a.txt"},
      {"", "if (index == 1) return missingName; return 'new';", "new.txt"},
  };
  for (const Case& c : cases) {
    test::TTestItems items;
    TRenInfo& a = items.Add("/p/a.txt");
    TRenInfo& b = items.Add("/p/b.txt");
    b.SetErrorCode(kStatusFileExists);  // an earlier status is replaced
    TBatchMethodScript method;
    method.PreScript = c.preScript;
    method.Script = c.script;
    TBatchRunContext context;
    method.Execute(items.list, context);
    // Stops here on an empty text, since the comparisons below would then prove nothing about the
    // message.
    ASSERT_NE(context.ScriptErrorText(), "");
    for (const TRenInfo* item : items.list) {
      EXPECT_EQ(item->ErrorCode(), kStatusInvalidScript) << c.script;
      EXPECT_EQ(item->ErrorMessage, context.ScriptErrorText()) << c.script;
    }
    EXPECT_EQ(a.NewName, c.aName);
    EXPECT_EQ(b.NewName, "b.txt");
  }
}

// The one slow test: an endless loop runs into the limit of 3000 ms + 10 ms per item.
TEST(BatchMethodScript, EndlessLoopStopsAtTheTimeLimit) {
  test::TTestItems items;
  for (const char* path : {"/p/a.txt", "/p/b.txt"}) items.Add(path);
  TBatchMethodScript method;
  // The interruption cannot be caught: the script stops once, whatever it does.
  method.Script = "for (;;) { try { for (;;) {} } catch (e) { log('caught'); } }";
  TBatchRunContext context;
  method.Execute(items.list, context);
  // Two items give 3000 + 2 * 10 ms.
  EXPECT_EQ(context.Script.TimeLimit, 3020u);
  EXPECT_EQ(context.ScriptErrorText(), "InternalError: interrupted");
  const std::vector<std::string>& log = context.ScriptLog();
  // The single entry is the timeout notice. Had the script been able to catch the interruption,
  // "caught" would be in the log as well.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("Script timeout: Running time: ")) << log[0];
  EXPECT_TRUE(log[0].ends_with("ms"));
  for (const TRenInfo* item : items.list) {
    EXPECT_EQ(item->ErrorCode(), kStatusInvalidScript);
    EXPECT_EQ(item->ErrorMessage, "InternalError: interrupted");
  }
  EXPECT_EQ(items.list[0]->NewName, "a.txt");
}

// The engine's own built-ins stop at the limit too: a matcher that backtracks for minutes and loops over 2^32
// indexes. Whatever the script tries to catch, it ends with the interruption shortly after the limit.
TEST(BatchMethodScript, BuiltInsThatRunForMinutesStopAtTheTimeLimit) {
  // The first two expressions nest one repetition in another and cannot match, so the matcher
  // tries a huge number of ways to split the run of letters. The other two give a built-in an
  // enormous length with no elements behind it. In all four the time is spent inside a single call
  // and not in script statements.
  const char* const cases[] = {
      "/^(a+)+$/.test('a'.repeat(40) + '!')",
      "('x'.repeat(5000)).replace(new RegExp('(x+x+)+y'), '')",
      "var a = []; a.length = 2 ** 32 - 1; a.sort()",
      "Array.prototype.indexOf.call({length: 2 ** 53 - 1}, 1)",
  };
  for (const char* call : cases) {
    SCOPED_TRACE(call);
    test::TTestItems items;
    items.Add("/p/a.txt");
    TBatchMethodScript method;
    // If the call came back or threw something the script can catch, the item would be named
    // "after.txt" or the log would have a second entry.
    method.Script = std::string("try { ") + call + "; } catch (e) { log('caught ' + e); } return 'after';";
    TBatchRunContext context;
    const auto start = std::chrono::steady_clock::now();
    method.Execute(items.list, context);
    const auto took = std::chrono::steady_clock::now() - start;
    // With one item the limit is 3010 ms, so the run has to be over in less than 4010 ms.
    EXPECT_LT(took, std::chrono::milliseconds(context.Script.TimeLimit + 1000));
    EXPECT_EQ(context.ScriptErrorText(), "InternalError: interrupted");
    ASSERT_EQ(context.ScriptLog().size(), 1u);
    EXPECT_TRUE(context.ScriptLog()[0].starts_with("Script timeout: ")) << context.ScriptLog()[0];
    EXPECT_EQ(items.list[0]->ErrorCode(), kStatusInvalidScript);
    EXPECT_EQ(items.list[0]->NewName, "a.txt");
  }
}

}  // namespace
}  // namespace qorv
