/*
 * Checks the shared XML helpers: LoadXml parses bytes into a pugixml document or raises an error,
 * and XmlTextContent collects the text below a node. Together they decide what the metadata
 * readers see of entities, encodings, line breaks and deep nesting.
 */
#include "metadata/XmlUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace qorv {
namespace {

// Text wrapped in Depth nested elements.
std::string Nested(int depth, const std::string& text) {
  std::string xml;
  for (int i = 0; i < depth; ++i) xml += "<e>";
  xml += text;
  for (int i = 0; i < depth; ++i) xml += "</e>";
  return xml;
}

TEST(XmlUtil, MalformedXmlRaisesWithItsSource) {
  // A document without any element is malformed too.
  for (const char* text : {"<a>", "<a></b>", "<a x=1/>", "text<", "", " <!-- c --> "}) {
    pugi::xml_document doc;
    try {
      LoadXml(doc, text, "SVG");
      ADD_FAILURE() << text;
    } catch (const EXmlError& e) {
      // Searching backwards from position 0 can match only at the start, so this tests that the
      // message begins with the source name.
      EXPECT_EQ(std::string(e.what()).rfind("SVG: ", 0), 0u) << e.what();
    }
  }
}

TEST(XmlUtil, OnlyPredefinedEntitiesAndNoDtd) {
  pugi::xml_document doc;
  LoadXml(doc,
          "<!DOCTYPE r [<!ENTITY big \"x\"><!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
          "<r>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&big;&e;</r>",
          "XML");
  // Character references are decoded, 65 to A and hex 42 to B, but entities declared in the
  // document stay as written and the external one is not loaded.
  EXPECT_EQ(XmlTextContent(doc.child("r")), "<>&'\"AB&big;&e;");
}

TEST(XmlUtil, TextContentJoinsAllTextBelowInOrder) {
  pugi::xml_document doc;
  LoadXml(doc, "<r>a<b>b<![CDATA[<c>]]></b><!--x--><?pi y?><d/>  <e> e </e></r>", "XML");
  EXPECT_EQ(XmlTextContent(doc.child("r")), "ab<c> e ");  // whitespace-only text between elements is not kept
  EXPECT_TRUE(IsXmlText(doc.child("r").first_child()));
  EXPECT_FALSE(IsXmlText(doc.child("r").child("b")));
}

// Text one level too deep is left out without an error, and text within the limit is still
// returned. Without the limit, 100000 nested elements could exhaust the stack of a recursive walk.
TEST(XmlUtil, TextContentStopsAtTheDepthLimit) {
  pugi::xml_document doc;
  LoadXml(doc, "<r>" + Nested(kMaxXmlDepth - 1, "in") + Nested(kMaxXmlDepth, "out") + "</r>", "XML");
  EXPECT_EQ(XmlTextContent(doc.child("r")), "in");
  pugi::xml_document deep;
  LoadXml(deep, Nested(100000, "x"), "XML");  // parsing itself does not recurse
  EXPECT_EQ(XmlTextContent(deep), "");
}

TEST(XmlUtil, EncodingFromTheMarkOrTheDeclaration) {
  // Each case must come out as the same UTF-8 text. The UTF-16 literal needs its length, 2 mark
  // bytes plus 11 characters of 2 bytes, because it contains zeros.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8", "<r>caf\xC3\xA9</r>"},
      {"UTF-8 mark", "\xEF\xBB\xBF<r>caf\xC3\xA9</r>"},
      {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>"},
      {"UTF-16LE mark", std::string("\xFF\xFE<\0r\0>\0c\0a\0f\0\xE9\0<\0/\0r\0>\0", 24)},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    LoadXml(doc, c.bytes, "XML");
    EXPECT_EQ(XmlTextContent(doc.child("r")), "caf\xC3\xA9") << c.what;
  }
}

TEST(XmlUtil, LineBreaks) {
  pugi::xml_document doc;
  LoadXml(doc, "<r>a\r\nb\rc</r>", "XML");
  EXPECT_EQ(XmlTextContent(doc), "a\nb\nc");
  // Loading into a used document replaces its content, so only the new text is returned.
  LoadXml(doc, "<r>a\r\nb</r>", "XML", TXmlLineBreaks::Keep);
  EXPECT_EQ(XmlTextContent(doc), "a\r\nb");
}

}  // namespace
}  // namespace qorv
