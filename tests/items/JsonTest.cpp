/*
 * Covers the JSON helpers: typed getters with fallbacks, parsing with readable errors, dumping,
 * and loading and saving files. The getters take an object, a key and a fallback, and give the
 * fallback instead of raising when the key is absent or the type does not fit. ParseJson and
 * LoadJsonFile raise an Exception instead, and DumpJson sets the text form that AppendJsonString
 * has to match byte for byte.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "items/Json.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

TEST(Json, GettersFallBackOnMissingOrWrongType) {
  // The numbers probe the ranges: 3000000000 is above the int maximum of 2147483647 but fits long
  // long, and 1e20 fits neither, so the integer getters must fall back and not wrap.
  const TJson obj = TJson::parse(R"({"s":"x","i":5,"neg":-3,"u":3000000000,"f":2.5,"g":3.5,"h":-2.5,"big":1e20,
                                     "b":true,"n":null,"o":{"k":1},"a":[1]})");
  // Each row lists what the getters give for one key. The fallbacks "-", 9 and 0.5 do not occur as
  // values in the document, so a fallback cannot pass for a real value.
  struct Case {
    const char* key;
    const char* str;
    int i;
    long long i64;
    int b;  // -1: the fallback
    double d;
  } cases[] = {
      {"s", "x", 9, 9, -1, 0.5},
      {"i", "-", 5, 5, -1, 5},
      {"neg", "-", -3, -3, -1, -3},
      {"u", "-", 9, 3000000000LL, -1, 3e9},
      {"f", "-", 2, 2, -1, 2.5},  // halves round to even
      {"g", "-", 4, 4, -1, 3.5},
      {"h", "-", -2, -2, -1, -2.5},
      {"big", "-", 9, 9, -1, 1e20},
      {"b", "-", 9, 9, 1, 0.5},
      {"n", "-", 9, 9, -1, 0.5},
      {"o", "-", 9, 9, -1, 0.5},
      {"missing", "-", 9, 9, -1, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(GetStr(obj, c.key, "-"), c.str);
    EXPECT_EQ(GetInt(obj, c.key, 9), c.i);
    EXPECT_EQ(GetInt64(obj, c.key, 9), c.i64);
    // Asking with both fallbacks tells a stored value from a fallback: for -1 the answers must be
    // false and then true, for a stored true they are true both times.
    EXPECT_EQ(GetBool(obj, c.key, false), c.b == 1);
    EXPECT_EQ(GetBool(obj, c.key, true), c.b != 0);
    EXPECT_DOUBLE_EQ(GetDouble(obj, c.key, 0.5), c.d);
  }
  ASSERT_NE(GetObject(obj, "o"), nullptr);
  EXPECT_EQ(GetInt(*GetObject(obj, "o"), "k", 0), 1);
  EXPECT_EQ(GetObject(obj, "a"), nullptr);
  ASSERT_NE(GetArray(obj, "a"), nullptr);
  EXPECT_EQ(GetArray(obj, "o"), nullptr);
  // Not an object at all.
  EXPECT_EQ(GetStr(TJson::array({1}), "s", "d"), "d");
  EXPECT_EQ(GetInt(TJson("text"), "i", 3), 3);
  EXPECT_EQ(GetObject(TJson(), "o"), nullptr);
}

TEST(Json, ParseErrorsNameTheSource) {
  // In turn a missing value, an empty text, a byte that is not UTF-8 and a trailing comma.
  const char* bad[] = {"{\"a\":}", "", "{\"a\":\"\xFF\"}", "[1,]"};
  for (const char* text : bad) {
    try {
      ParseJson(text, "/data/config.json");
      ADD_FAILURE() << "no exception for " << text;
    } catch (const Exception& e) {
      EXPECT_TRUE(std::string_view(e.what()).starts_with("Invalid JSON in /data/config.json: ")) << e.what();
      // The library's own "[json.exception" tag must be removed from the message that users see.
      EXPECT_EQ(std::string_view(e.what()).find("[json.exception"), std::string_view::npos) << e.what();
    }
  }
}

TEST(Json, DeepNestingIsRefusedNotACrash) {
  // Nesting of 100000 levels must end in an Exception instead of exhausting the stack, while 400
  // levels must still load.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_THROW(ParseJson(deep, "deep.json"), Exception);
  const std::string fine = std::string(400, '[') + std::string(400, ']');
  EXPECT_NO_THROW(ParseJson(fine, "fine.json"));
}

TEST(Json, DumpKeepsOrderAndUtf8) {
  TJson obj;
  obj["program"] = "Qorvane 4.11";
  obj["version"] = 4110000;
  obj["name"] = "caf\xC3\xA9";
  obj["bad"] = "a\xFFz";
  obj["n"] = 0.1;
  // Keys stay in the order they were added, where sorting would put "bad" first. Valid UTF-8 is
  // written as it is, and the stray byte FF becomes U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(DumpJson(obj),
            "{\n  \"program\": \"Qorvane 4.11\",\n  \"version\": 4110000,\n  \"name\": \"caf\xC3\xA9\",\n"
            "  \"bad\": \"a\xEF\xBF\xBDz\",\n  \"n\": 0.1\n}");
}

// The fast string writer must write every string as the dump of the whole document does.
TEST(Json, AppendJsonStringWritesWhatDumpWrites) {
  const std::string cases[] = {
      "",
      "Holiday Photo 000123.JPG",
      "/p/quote\"back\\slash",
      std::string("nul\0here", 8),
      "\x01\x08\t\n\x0b\x0c\r\x1f end",
      "del\x7f",
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
      "a\xFFz",
      "trail\xC3",                // a sequence cut at the end
      "\xC3(",                    // a lead byte without its continuation
      "\xC0\xAF",                // overlong
      "\xED\xA0\x80",           // surrogate
      "\xF4\x90\x80\x80",      // above U+10FFFF
      "\x80\x80 continuations",  // without a lead byte
      "caf\xC3\xA9\"\xFF\n",     // everything at once
  };
  for (const std::string& text : cases) {
    // PrintToString escapes control and invalid bytes, so the trace stays readable.
    SCOPED_TRACE(testing::PrintToString(text));
    // The text already in out shows that the writer appends and does not overwrite.
    std::string out = "prefix ";
    AppendJsonString(out, text);
    EXPECT_EQ(out, "prefix " + DumpJson(TJson(text)));
  }
}

TEST(Json, FileRoundTrip) {
  const auto dir = test::NewTempDir();
  const std::string path = (dir / "config.json").string();
  // The file starts with a UTF-8 byte order mark, which loading must skip; the saved text below no
  // longer has it.
  test::WriteFileBytes(path, "\xEF\xBB\xBF{\"z\":1,\"a\":[\"x\"]}");
  TJson obj = LoadJsonFile(path);
  // "z" comes before "a" in the file, so loading must not sort the keys.
  EXPECT_EQ(obj.begin().key(), "z");
  obj["language"] = "en";
  SaveJsonFile(path, obj);
  EXPECT_EQ(test::ReadFileBytes(path), "{\n  \"z\": 1,\n  \"a\": [\n    \"x\"\n  ],\n  \"language\": \"en\"\n}");
  EXPECT_EQ(LoadJsonFile(path), obj);

  EXPECT_THROW(LoadJsonFile((dir / "missing.json").string()), Exception);
  test::WriteFileBytes(dir / "bad.json", "{");
  EXPECT_THROW(LoadJsonFile((dir / "bad.json").string()), Exception);
}

}  // namespace
}  // namespace qorv
