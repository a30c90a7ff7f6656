#pragma once
// The reader of GNU gettext ".mo" translation files. The files come from the program's "Lang" folder, where anyone
// may drop one, so every length and offset is checked against the file before use: a damaged file yields the
// messages that are sound and skips the rest.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/PluralForms.h"

namespace qorv {

// One message of a .mo file; the texts are views into the file's bytes.
struct TMoMessage {
  bool HasContext = false;
  std::string_view Context;      // msgctxt
  std::string_view Original;     // msgid (the singular form)
  std::string_view Plural;       // msgid_plural; empty for a message without plural
  std::string_view Translation;  // msgstr (the first plural form)
  std::string_view Forms;        // every plural form, each ended by a zero byte but the last
};

// Calls Visit for every sound message of Bytes, in file order. False when Bytes is not a .mo file (too short,
// unknown magic number or major revision); then Visit is never called.
bool ReadMoMessages(std::string_view bytes, const std::function<void(const TMoMessage&)>& visit);

// The translations that a .mo file gives the declared resource strings, keyed by identifier: a message whose
// context is an identifier translates that text; a message without context translates every declared text whose
// English equals its msgid. A context always wins over such a match. Empty translations are left out, and the
// texts kept never add up to more than the file's size. A plural text keeps all its forms (see SetTranslations).
std::map<std::string, std::string, std::less<>> MoTranslations(std::string_view bytes);

// The plural rule that the file's header names; English's when it names none.
TPluralRule MoPluralRule(std::string_view bytes);

}  // namespace qorv
