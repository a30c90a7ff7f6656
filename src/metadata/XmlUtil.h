#pragma once
// The one XML parser of the metadata readers: pugixml over a buffer, which loads no DTD and expands no entity
// beyond the five predefined ones and character references, and keeps no whitespace-only text nodes. Every walk of
// a parsed document stops at kMaxXmlDepth levels, so a hostile document of deeply nested elements cannot exhaust
// the stack.

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "base/Errors.h"

namespace qorv {

// Malformed XML in a file; ends the reading of that file.
class EXmlError : public Exception {
 public:
  using Exception::Exception;
};

// Elements nested deeper than this below the node that a walk starts from are not visited.
inline constexpr int kMaxXmlDepth = 64;

enum class TXmlLineBreaks {
  Normalise,  // CR LF and CR become LF, as XML asks
  Keep,       // line breaks stay as the text has them
};

// Parses Text into Doc, its names and texts as UTF-8 whatever the document's own encoding (a byte-order mark or the
// declaration names it; UTF-8 without either). Malformed XML raises EXmlError, its message starting with What ("XMP").
void LoadXml(pugi::xml_document& doc, std::string_view text, std::string_view what,
             TXmlLineBreaks lineBreaks = TXmlLineBreaks::Normalise);

// A text or CDATA node.
bool IsXmlText(const pugi::xml_node& node);

// The text of Node and all its descendants in document order, down to kMaxXmlDepth levels below Node.
std::string XmlTextContent(const pugi::xml_node& node);

}  // namespace qorv
