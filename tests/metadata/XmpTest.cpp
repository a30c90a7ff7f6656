/*
 * Checks how XMP is read, both as one packet and as extended XMP that arrives in chunks. A packet
 * is recognised by its wrapper or its xmpmeta root, parsed as XML, and its properties are stored
 * under their local names with array items joined by commas. Extended chunks collect in the buffer
 * of one block, which is parsed only when the whole text is there and its MD5 digest matches the
 * GUID sent with each chunk. MaxLength bounds that buffer, so the tests set it before the first
 * chunk.
 */
#include "metadata/Xmp.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "metadata/MetaStream.h"
#include "metadata/MetaBytes.h"

namespace qorv {
namespace {

std::string Packet(const std::string& description) {
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n" +
         description +
         "\n </rdf:RDF>\n</x:xmpmeta>\n"
         "<?xpacket end=\"w\"?>";
}

// Rating appears both as an attribute and as an element, with different values, to show which one
// wins. The label contains a line break for the conversion test.
const std::string kDescription =
    "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
    "      xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"1\" xmp:CreatorTool=\"Tool\">\n"
    "   <dc:subject><rdf:Bag><rdf:li>a</rdf:li><rdf:li>b</rdf:li></rdf:Bag></dc:subject>\n"
    "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li></rdf:Alt></dc:title>\n"
    "   <xmp:Rating>5</xmp:Rating>\n"
    "   <xmp:Label>multi\nline</xmp:Label>\n"
    "  </rdf:Description>";

std::unique_ptr<TXmp> Load(const std::string& bytes) { return test::LoadBlock<TXmp>(bytes); }

// Widens ASCII only: the letter a becomes 00 61 in big-endian and 61 00 in little-endian order.
// Byte order marks must therefore be added by the caller as raw bytes.
std::string Utf16(const std::string& ascii, bool big) {
  std::string out;
  for (const char c : ascii) out += big ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

TEST(Xmp, PropertiesArraysAndAttributes) {
  const auto xmp = Load(Packet(kDescription));
  EXPECT_EQ(xmp->GetValue("subject"), "a, b");
  EXPECT_EQ(xmp->GetValue("title"), "T");
  EXPECT_EQ(xmp->GetValue("rating"), "5");  // the element beats the attribute
  EXPECT_EQ(xmp->GetValue("creatortool"), "Tool");
  // Line breaks in values are stored as CR LF, whatever the packet used.
  EXPECT_EQ(xmp->GetValue("label"), "multi\r\nline");
  // Neither rdf:about nor the namespace declarations count as properties.
  EXPECT_EQ(xmp->Values.Find("about"), nullptr);
  EXPECT_EQ(xmp->Values.Find("dc"), nullptr);
}

TEST(Xmp, PacketsThatStoreNothing) {
  const std::string body = Packet(kDescription);
  // These inputs are turned down without an exception. In the big-endian case, position 20 is just
  // behind the 17 characters up to the opening quote and the 3 bytes of the UTF-8 mark, which the
  // UTF-16 mark replaces.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"header without trailer", body.substr(0, body.find("<?xpacket end"))},
      {"leading blank", " " + body},
      {"bare rdf:RDF", "<rdf:RDF xmlns:rdf=\"r\"><rdf:Description a=\"1\"/></rdf:RDF>"},
      {"UTF-16 big-endian", Utf16("<?xpacket begin=\"", true) + "\xFE\xFF" + Utf16(body.substr(20), true)},
      {"UTF-32 mark", Utf16("<?xpacket begin=\"", false) + std::string("\0\0\xFE\xFF", 4) + "rest"},
  };
  for (const auto& c : cases) EXPECT_EQ(Load(c.bytes)->Values.Count(), 0u) << c.what;
}

TEST(Xmp, Utf16LittleEndianWithMarkAndBareXmpmeta) {
  const std::string body = Packet(kDescription);
  // Starts at the quote that closes the begin attribute, so the UTF-8 mark before it is left out
  // and the UTF-16 mark can take its place.
  const std::string rest = body.substr(body.find("\" id="));
  const auto utf16 = Load(Utf16("<?xpacket begin=\"", false) + "\xFF\xFE" + Utf16(rest, false));
  EXPECT_EQ(utf16->GetValue("subject"), "a, b");
  // An xmpmeta element without the packet wrapper is accepted, unlike a bare rdf:RDF.
  const auto bare = Load(body.substr(body.find("<x:xmpmeta"), body.find("<?xpacket end") - body.find("<x:xmpmeta")));
  EXPECT_EQ(bare->GetValue("title"), "T");
}

TEST(Xmp, MalformedXmlRaisesAndEntitiesAreNotExpanded) {
  EXPECT_THROW(Load(Packet("<rdf:Description>")), EXmlError);
  TXmp xmp;
  xmp.ParseXml(
      "<!DOCTYPE x [<!ENTITY e \"boom\">]><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\">"
      "<rdf:Description><a:Name>&amp;&#65;&e;</a:Name></rdf:Description></rdf:RDF></x:xmpmeta>");
  // The prefix a is not declared anywhere, yet the property is found by its local name. The
  // declared entity stays as plain text.
  EXPECT_EQ(xmp.GetValue("name"), "&A&e;");
}

// Gives the digest as 32 upper-case hex digits, the form in which a chunk carries its GUID.
std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02X}", digest[i]);
  return hex;
}

class XmpExtended : public ::testing::Test {
 protected:
  // Lays out one chunk as the reader expects it: the 32-character GUID, the full length, the
  // offset of this piece, then the piece itself. Repeated calls on the same block continue the
  // same text.
  void Chunk(TXmpExtended& block, const std::string& guid, std::uint32_t fullLength, std::uint32_t offset,
             const std::string& data) {
    TMetaStream stream = TMetaStream::FromBytes(guid + test::U32(fullLength, true) + test::U32(offset, true) + data);
    block.LoadFromStream(stream);
  }
  const std::string text_ =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"r\"><rdf:Description xmlns:p=\"p\" "
      "p:Producer=\"Maker\"/></rdf:RDF></x:xmpmeta>";
};

TEST_F(XmpExtended, ChunksInAnyOrderParseOnceComplete) {
  TXmpExtended block;
  block.MaxLength = 1000;
  const auto size = static_cast<std::uint32_t>(text_.size());
  // The text is cut into 0 to 40, 40 to 80 and the rest, and the first piece is sent last.
  const std::uint32_t a = 40, b = 80;
  const std::string guid = Md5Hex(text_);
  Chunk(block, guid, size, a, text_.substr(a, b - a));
  Chunk(block, guid, size, b, text_.substr(b));
  EXPECT_EQ(block.Values.Count(), 0u);
  // The buffer already has its full size while the first 40 bytes are still missing, so its size
  // alone does not tell that the text is complete.
  EXPECT_EQ(block.Buffer.size(), size);
  Chunk(block, guid, size, 0, text_.substr(0, a));
  EXPECT_EQ(block.GetValue("producer"), "Maker");
  // The buffer is released once the text has been parsed.
  EXPECT_TRUE(block.Buffer.empty());
}

TEST_F(XmpExtended, WrongDigestOrOversizedLengthNeverCompletes) {
  TXmpExtended wrong;
  wrong.MaxLength = 1000;
  const auto size = static_cast<std::uint32_t>(text_.size());
  // All bytes are present here, but the GUID is not their digest, so nothing is parsed.
  Chunk(wrong, std::string(32, '0'), size, 0, text_);
  EXPECT_EQ(wrong.Values.Count(), 0u);
  TXmpExtended oversized;
  // One byte below the full length is enough for the chunk to be refused before anything is
  // buffered.
  oversized.MaxLength = size - 1;
  Chunk(oversized, Md5Hex(text_), size, 0, text_);
  EXPECT_EQ(oversized.Values.Count(), 0u);
  EXPECT_TRUE(oversized.Buffer.empty());
  // A chunk beyond the full length is dropped; the length field itself is not trusted for the allocation.
  TXmpExtended far;
  far.MaxLength = 1000;
  Chunk(far, Md5Hex(text_), 0xFFFFFFFF, 0, text_);
  EXPECT_TRUE(far.Buffer.empty());
}

}  // namespace
}  // namespace qorv
