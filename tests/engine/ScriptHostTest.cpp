#include <gtest/gtest.h>

#include <fenv.h>

#include <memory>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/Errors.h"
#include "items/RenInfo.h"
#include "base/StatusCodes.h"
#include "engine/BatchMethod_Script_QuickJS.h"
#include "engine/BatchRunContext.h"
#include "metadata/MetaData.h"
#include "engine/MethodTestSupport.h"

namespace qorv {
namespace {

struct Items : test::TTestItems {
  void Run(const std::string& script, TApplyTo applyTo = TApplyTo::Name, const std::string& preScript = "") {
    TBatchMethod_Script_QuickJS host;
    host.Items = list;
    host.Script = script;
    host.PreScript = preScript;
    host.ApplyTo = applyTo;
    host.Run(context);
  }

  TBatchRunContext context;
};

// The item's reader knows "zzvalue", which also serves as a tag.
void GiveMetaValue(TRenInfo& item, const char* value) {
  auto meta = std::make_unique<TMetaData>();
  meta->AddValue("zzvalue", value);
  item.SetMetaData(std::move(meta));
}

TEST(ScriptHost, ReturnedValueWrittenByApplyTo) {
  struct Case {
    const char* path;
    bool isFile;
    const char* newName;  // before the run
    const char* script;
    TApplyTo applyTo;
    const char* expected;
  } cases[] = {
      {"/p/a.jpg", true, "b.png", "return item.newBasename;", TApplyTo::Name, "b.jpg"},
      {"/p/a.jpg", true, "b.png", "return undefined;", TApplyTo::Name, "b.png"},
      {"/p/a.jpg", true, "b.png", "return null;", TApplyTo::NameAndExtension, "b.png"},
      {"/p/a.jpg", true, "b.png", "", TApplyTo::Name, "b.png"},
      {"/p/a.jpg", true, "b.png", "return 5;", TApplyTo::NameAndExtension, "5"},
      {"/p/a.jpg", true, "b.png", "return '.txt';", TApplyTo::Extension, "b.txt"},
      {"/p/a.jpg", true, "b.png", "return 'txt';", TApplyTo::Extension, "b.txt"},
      {"/p/a.jpg", true, "b.png", "return '';", TApplyTo::Extension, "b."},
      {"/p/a.jpg", true, "b", "return 'txt';", TApplyTo::Extension, "b.txt"},
      {"/p/a.jpg", true, "b.png", "return index + '-' + this.name + '-' + item.NAME;", TApplyTo::NameAndExtension,
       "0-a-a"},
      {"/p/a.jpg", true, "b.png", "return item.NewName.toUpperCase();", TApplyTo::NameAndExtension, "B.PNG"},
      // A script that ends in a line comment still closes its function.
      {"/p/a.jpg", true, "b.png", "return 'c'; // done", TApplyTo::Name, "c.jpg"},
      {"/p/a.jpg", true, "b.png", "var s = 'ü';\r\nreturn s + s.length;", TApplyTo::Name, "ü1.jpg"},
      // A lone surrogate is no UTF-8; a pair is one code point.
      {"/p/a.jpg", true, "b.png", "return 'a\\uD800b\\uDFFF' + '\\uD83D\\uDE00';", TApplyTo::Name,
       "a\uFFFDb\uFFFD\U0001F600.jpg"},
      // A folder always takes the value as its whole name.
      {"/p/my.folder", false, "my.folder", "return 'x';", TApplyTo::Name, "x"},
      {"/p/my.folder", false, "my.folder", "return '.x';", TApplyTo::Extension, ".x"},
  };
  for (const Case& c : cases) {
    Items items;
    TRenInfo& item = items.Add(c.path, c.isFile);
    item.NewName = c.newName;
    items.Run(c.script, c.applyTo);
    EXPECT_EQ(items.context.ScriptErrorText(), "") << c.script;
    EXPECT_EQ(item.NewName, c.expected) << c.script;
  }
}

TEST(ScriptHost, ItemPropertiesReadAndWritten) {
  Items items;
  TRenInfo& item = items.Add("/p/photo.JPG");
  GiveMetaValue(item, "meta text");
  item.IsImage = true;
  item.MutableMedia().GpsExists = true;
  item.Size = 5'000'000'000;  // beyond 32 bits
  item.ModifiedDate = EncodeDateTime(2023, 7, 14, 18, 30, 5, 0);
  item.SetErrorCode(kStatusFileExists);
  item.ErrorMessage = "detail";
  item.NewName = "new.png";
  item.NewPath = "/q/";

  items.Run(
      "return [item.name, item.ext, item.extension, item.newExt, item.newBasename, item.path, item.newPath,"
      " item.fileName, item.errorCode, item.errorMessage, item.size, item.size === 5000000000, item.isImage,"
      " item.isVideo, item.gpsExists, item.mediaType, item.mediaDate, item.modifiedDate, item.zzvalue,"
      " item.metadata('ZZVALUE'), app.metadata('zzvalue'), item.unknownKey === '', item.index].join('|');",
      TApplyTo::NameAndExtension);
  ASSERT_EQ(items.context.ScriptErrorText(), "");
  EXPECT_EQ(item.NewName,
            "photo|.JPG|.JPG|.png|new|/p/|/q/|/p/photo.JPG|105|detail|5000000000|true|true|false|true|image||"
            "2023-07-14 18:30:05|meta text|meta text|meta text|true|0");

  // Only the new name and the new folder can be written; the item gets no other name by the return value.
  items.Run("item.newName = 'w.txt'; item.NEWPATH = '/r/'; item.name = 'x'; item.size = 1; item.foo = 2;",
            TApplyTo::NameAndExtension);
  ASSERT_EQ(items.context.ScriptErrorText(), "");
  EXPECT_EQ(item.NewName, "w.txt");
  EXPECT_EQ(item.NewPath, "/r/");
  EXPECT_EQ(item.Name(), "photo");
  EXPECT_EQ(item.Size, 5'000'000'000);

  // Strict code sees no failure from a write that does nothing.
  items.Run("'use strict'; item.name = 'x'; return typeof item.newpath;", TApplyTo::NameAndExtension);
  EXPECT_EQ(items.context.ScriptErrorText(), "");
  EXPECT_EQ(item.NewName, "string");
}

TEST(ScriptHost, AppObjectAndPreScript) {
  Items items;
  TRenInfo& a = items.Add("/p/a.txt");
  TRenInfo& b = items.Add("/p/b.txt");
  GiveMetaValue(b, "B");

  // The pre-script's names are seen by the item script; each item's new name is written before the next runs.
  items.Run(
      "return prefix + (app.prevItem === null ? 'none' : app.prevItem.newName) + '-' + app.itemCount + '-' +"
      " app.getItem(index).name + '-' + document.currentIndex + '-' + (window.currentItem === item) + '-' +"
      " app.parseTags('<zzvalue>');",
      TApplyTo::NameAndExtension, "var prefix = 'p';");
  ASSERT_EQ(items.context.ScriptErrorText(), "");
  EXPECT_EQ(a.NewName, "pnone-2-a-0-true-");
  EXPECT_EQ(b.NewName, "ppnone-2-a-0-true--2-b-1-true-B");

  // Natives called with too few arguments or an index that names no item give undefined and change nothing.
  items.Run(
      "return [typeof parseTags(0), typeof metadata(index), typeof RenInfoProperty(5, 'name'),"
      " typeof SetRenInfoProperty(index, 'newname'), SetRenInfoProperty(-1, 'newname', 'x'),"
      " SetRenInfoProperty(index, 'name', 'x'), typeof exifToolValue(9, 'x')].join();",
      TApplyTo::NameAndExtension);
  ASSERT_EQ(items.context.ScriptErrorText(), "");
  EXPECT_EQ(a.NewName, "undefined,undefined,undefined,undefined,,true,undefined");
}

TEST(ScriptHost, LogAndConsole) {
  Items items;
  TRenInfo& a = items.Add("/p/a.txt");
  TRenInfo& b = items.Add("/p/b.txt");
  a.FLogText = "old\r\n";
  items.Run("log('it ' + index); console.log({n: index}); app.log(null); appLog(index, 'x', 2, true); appLog(index);",
            TApplyTo::Name, "log('pre'); window.log(undefined);");
  ASSERT_EQ(items.context.ScriptErrorText(), "");
  const std::vector<std::string> expected = {
      "pre", "undefined", "it 0", "{\n  \"n\": 0\n}", "null", "x, 2, true", "it 1", "{\n  \"n\": 1\n}", "null",
      "x, 2, true"};
  EXPECT_EQ(items.context.ScriptLog(), expected);
  // The pre-script writes only to the run log.
  EXPECT_EQ(a.FLogText, "old\r\nit 0\r\n{\n  \"n\": 0\n}\r\nnull\r\nx, 2, true\r\n");
  EXPECT_EQ(b.FLogText, "it 1\r\n{\n  \"n\": 1\n}\r\nnull\r\nx, 2, true\r\n");

  // The next run starts with an empty log.
  items.Run("return 'y';");
  EXPECT_TRUE(items.context.ScriptLog().empty());
}

TEST(ScriptHost, ErrorsStopTheRunWithTextAndStack) {
  struct Case {
    const char* preScript;
    const char* script;
    const char* errorText;
    bool hasStack;
  } cases[] = {
      {"", "if (index == 1) return undefinedName; return 'ok';", "ReferenceError: 'undefinedName' is not defined",
       true},
      {"var = ;", "return 'ok';", "SyntaxError: variable name expected", true},
      {"", "return 'ok'; }", "SyntaxError: unexpected token in expression: '}'", true},
      {"", "if (index == 1) throw new Error('bad'); return 'ok';", "Error: bad", true},
      {"", "if (index == 1) throw ''; return 'ok';", "Uncaught exception", false},
      {"", "if (index == 1) throw null; return 'ok';", "null", false},
      // Values that cannot become a text: the error of the conversion, never a crash.
      {"", "if (index == 1) throw {toString: function () { throw new Error('inner'); }}; return 'ok';",
       "Uncaught exception", false},
      {"", "if (index == 1) item.newName = {toString: function () { throw new Error('no text'); }}; return 'ok';",
       "Error: no text", true},
      {"", "if (index == 1) return {toString: function () { throw new Error('result'); }}; return 'ok';",
       "Error: result", true},
      {"", "if (index == 1) appLog(index, Symbol('s')); return 'ok';",
       "TypeError: cannot convert symbol to string", true},
      {"", "if (index == 1) return item[Symbol.iterator]; return 'ok';",
       "TypeError: cannot convert symbol to string", true},
      {"", "if (index == 1) metadata({valueOf: function () { throw new Error('index'); }}, 'x'); return 'ok';",
       "Error: index", true},
      // Deep recursion ends at the stack limit.
      {"", "function f(n) { return f(n + 1) + 1; } if (index == 1) return f(0); return 'ok';",
       "InternalError: stack overflow", true},
      // A host failure becomes a script error.
      {"", "if (index == 1) return app.exifToolValue('x'); return 'ok';", "InternalError: no ExifTool", true},
  };
  for (const Case& c : cases) {
    Items items;
    TRenInfo& a = items.Add("/p/a.txt");
    TRenInfo& b = items.Add("/p/b.txt");
    b.FOnLoadExifTool = [](TRenInfo&) { throw Exception("no ExifTool"); };
    items.Run(c.script, TApplyTo::Name, c.preScript);
    EXPECT_EQ(items.context.ScriptErrorText(), c.errorText) << c.script;
    EXPECT_EQ(!items.context.ScriptErrorStack().empty(), c.hasStack) << c.script << items.context.ScriptErrorStack();
    // Items handled before the error keep their new names.
    const bool firstRan = std::string(c.script).find("index == 1") != std::string::npos;
    EXPECT_EQ(a.NewName, firstRan ? "ok.txt" : "a.txt") << c.script;
    EXPECT_EQ(b.NewName, "b.txt") << c.script;
  }

  Items items;
  items.Add("/p/a.txt");
  items.Run("return missing;");
  EXPECT_NE(items.context.ScriptErrorStack().find("at "), std::string::npos) << items.context.ScriptErrorStack();
  // A sound run empties the last error.
  items.Run("return 'x';");
  EXPECT_EQ(items.context.ScriptErrorText(), "");
  EXPECT_EQ(items.context.ScriptErrorStack(), "");
}

// The engine divides by zero on purpose; a caller that traps the exception gets its setting back afterwards.
TEST(ScriptHost, FloatingPointExceptionsMaskedDuringTheRun) {
  Items items;
  TRenInfo& item = items.Add("/p/a.txt");
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  items.Run("var zero = index; return [1 / zero, 0 / zero, Math.log(zero)].join();");
  const int trapped = fegetexcept();
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(trapped, FE_DIVBYZERO | FE_INVALID);
  EXPECT_EQ(items.context.ScriptErrorText(), "");
  EXPECT_EQ(item.NewName, "Infinity,NaN,-Infinity.txt");
}

TEST(ScriptHost, MemoryHogStopsAtTheLimit) {
  Items items;
  TRenInfo& item = items.Add("/p/a.txt");
  // Large blocks, so that the memory runs out long before the time limit, whose checks reach the engine's loops.
  items.Run("var a = []; for (;;) a.push(new ArrayBuffer(1 << 20)); return 'x';");
  EXPECT_EQ(items.context.ScriptErrorText(), "InternalError: out of memory");
  EXPECT_EQ(item.NewName, "a.txt");
  // The engine is whole again for the next run.
  items.Run("return 'x';");
  EXPECT_EQ(items.context.ScriptErrorText(), "");
  EXPECT_EQ(item.NewName, "x.txt");
}

}  // namespace
}  // namespace qorv
