/*
 * Feeds small SVG documents, held as strings, to the SVG reader and checks which values come out.
 * The root's width and height become whole numbers, title and description texts are stored with
 * the file, and RDF metadata becomes a child XMP block. A lookup with GetValue on the file also
 * reaches that child, so where the two must be told apart the file's own list or the child is
 * asked.
 */
#include "metadata/SvgMeta.h"

#include <gtest/gtest.h>

#include "metadata/MetaBytes.h"
#include "metadata/Xmp.h"

namespace qorv {
namespace {

std::unique_ptr<TSvgMeta> Load(const std::string& bytes) { return test::LoadBlock<TSvgMeta>(bytes); }

std::string Svg(const std::string& size, const std::string& body = "") {
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + ">" + body + "</svg>";
}

// An empty expectation means that no size was stored, as for other units, percentages, zero and a
// fraction before px. A viewBox does not stand in for missing sizes.
TEST(SvgMeta, Sizes) {
  const struct {
    const char* attributes;
    const char* width;
    const char* height;
  } cases[] = {
      {"width=\"800\" height=\"600\"", "800", "600"},
      {"width=\"800px\" height=\"600px\"", "800", "600"},
      {"width=\"99.5\" height=\"98.5\"", "100", "98"},  // a half goes to the even neighbour
      {"width=\"21cm\" height=\"100%\"", "", ""},
      {"width=\"12.5px\" height=\"0\"", "", ""},
      {"width=\"1e3\" height=\"-4\"", "1000", "-4"},
      {"viewBox=\"0 0 10 10\"", "", ""},
  };
  for (const auto& c : cases) {
    const auto svg = Load(Svg(c.attributes));
    EXPECT_EQ(svg->GetValue("ImageWidth"), c.width) << c.attributes;
    EXPECT_EQ(svg->GetValue("ImageHeight"), c.height) << c.attributes;
  }
}

TEST(SvgMeta, TitleDescAndRdfMetadata) {
  const auto svg = Load(Svg("width=\"10\"",
                            "<title>The <tspan>title</tspan></title><desc>About it</desc><text>drawn</text>"
                            "<metadata><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><rdf:Description>"
                            "<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li><rdf:li>Bo</rdf:li></rdf:Seq></dc:creator>"
                            "<dc:title>XMP title</dc:title>"
                            "</rdf:Description></rdf:RDF></metadata>"));
  // Asks the file's own list, because GetValue also searches the child block, which holds a
  // different title. The text of the nested tspan is joined in.
  EXPECT_EQ(svg->Values.Find("title") ? *svg->Values.Find("title") : "", "The title");
  EXPECT_EQ(svg->GetValue("Desc"), "About it");
  EXPECT_EQ(svg->GetValue("Text"), "");
  const auto* xmp = dynamic_cast<const TXmp*>(svg->Children.FindByClass(MetaClass<TXmp>()));
  ASSERT_NE(xmp, nullptr);
  EXPECT_EQ(xmp->Order, 2);
  EXPECT_EQ(xmp->GetValue("Creator"), "Ann, Bo");
  EXPECT_EQ(svg->GetValue("Creator"), "Ann, Bo");
}

// The root has to be named svg literally: a prefixed name is not accepted, and an svg element
// inside another root is not looked for.
TEST(SvgMeta, OtherRootsStoreNothingAndMalformedXmlRaises) {
  for (const std::string& bytes : {std::string("<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"8\"/>"),
                                  std::string("<html width=\"8\"><svg width=\"8\"/></html>")}) {
    const auto svg = Load(bytes);
    EXPECT_EQ(svg->Values.Count(), 0u) << bytes;
    EXPECT_EQ(svg->Children.Count(), 0u) << bytes;
  }
  EXPECT_THROW(Load(Svg("width=\"8\"", "<title>open")), EXmlError);
  EXPECT_THROW(Load(""), EXmlError);
}

}  // namespace
}  // namespace qorv
