#include "metadata/XmlUtil.h"

#include <fmt/format.h>

namespace qorv {

namespace {

void AppendTextContent(const pugi::xml_node& node, std::string& out, int depth) {
  if (IsXmlText(node)) {
    out += node.value();
    return;
  }
  if (depth >= kMaxXmlDepth) return;
  for (const pugi::xml_node& child : node.children()) AppendTextContent(child, out, depth + 1);
}

}  // namespace

void LoadXml(pugi::xml_document& doc, std::string_view text, std::string_view what, TXmlLineBreaks lineBreaks) {
  // parse_default has no parse_doctype: a DTD is passed over, never read, and so are its entity declarations.
  unsigned options = pugi::parse_default;
  if (lineBreaks == TXmlLineBreaks::Keep) options &= ~pugi::parse_eol;
  // The encoding comes from a byte-order mark or the declaration, as XML asks; without either it is UTF-8.
  const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
  if (!result) throw EXmlError(fmt::format("{}: {} at offset {}", what, result.description(), result.offset));
}

bool IsXmlText(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

std::string XmlTextContent(const pugi::xml_node& node) {
  std::string text;
  AppendTextContent(node, text, 0);
  return text;
}

}  // namespace qorv
