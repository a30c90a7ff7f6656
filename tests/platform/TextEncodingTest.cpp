/*
 * Compares EncodeText with bytes written out by hand for each encoding. A character that the
 * target cannot hold, or a byte that is no valid UTF-8, becomes one question mark.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace qorv {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, EachEncoding) {
  ASSERT_EQ(SystemAnsiCodePage(), "cp1252");  // the tests run with LC_ALL=C
  const std::string text = "aé€Ω😀\xFF";
  EXPECT_EQ(EncodeText(text, TTextEncoding::Utf8), "aé€Ω😀?");
  // The mark FF FE comes first, even for an empty text. The emoji U+1F600 needs the surrogate pair
  // D83D DE00, low byte first. The s suffix keeps the zero bytes, at which a plain literal would
  // end.
  EXPECT_EQ(EncodeText(text, TTextEncoding::Utf16LE),
            "\xFF\xFE" "a\0" "\xE9\0" "\xAC\x20" "\xA9\x03" "\x3D\xD8\x00\xDE" "?\0"s);
  EXPECT_EQ(EncodeText(text, TTextEncoding::Ansi), "a\xE9\x80???");
  EXPECT_EQ(EncodeText(text, TTextEncoding::Ascii), "a?????");
  EXPECT_EQ(EncodeText("", TTextEncoding::Utf16LE), "\xFF\xFE");
  EXPECT_EQ(EncodeText("", TTextEncoding::Ansi), "");
}

TEST(TextEncoding, AnsiBeyondOneConversionBuffer) {
  std::string text, expected;
  // 6000 characters of two bytes each make 12000 bytes of input; six of them, at 999, 1999 and so
  // on, have no ANSI form.
  for (int i = 0; i < 6000; ++i) {
    text += i % 1000 == 999 ? "Ω" : "é";
    expected += i % 1000 == 999 ? "?" : "\xE9";
  }
  text += "\xC3";  // a sequence cut off at the end
  expected += "?";
  EXPECT_EQ(EncodeText(text, TTextEncoding::Ansi), expected);
}

}  // namespace
}  // namespace qorv
