#include "items/MoFile.h"

#include <cstdint>
#include <unordered_map>

#include "base/ResourceStrings.h"

namespace qorv {

namespace {

constexpr std::uint32_t kMoMagic = 0x950412de;
constexpr std::uint64_t kHeaderSize = 28;  // magic, revision, count, two table offsets, hash size and offset

class TMoReader {
 public:
  explicit TMoReader(std::string_view bytes) : bytes_(bytes) {}

  bool ReadHeader() {
    if (bytes_.size() < kHeaderSize) return false;
    const std::uint32_t magic = U32(0);
    if (magic == kMoMagic) {
      bigEndian_ = false;
    } else if (magic == 0xde120495) {
      bigEndian_ = true;
    } else {
      return false;
    }
    if ((U32(4) >> 16) > 1) return false;  // only major revisions 0 and 1 exist
    count_ = U32(8);
    originals_ = U32(12);
    translations_ = U32(16);
    return true;
  }

  std::uint32_t Count() const { return count_; }

  // False once either descriptor of message Index lies past the end; the tables grow with Index, so every later
  // message is past the end too.
  bool HasDescriptors(std::uint32_t index) const {
    const std::uint64_t at = std::uint64_t{8} * index;
    return originals_ + at + 8 <= bytes_.size() && translations_ + at + 8 <= bytes_.size();
  }

  // The string of a descriptor, with the zero bytes that separate plural forms; false when it does not lie inside
  // the file.
  bool String(std::uint64_t table, std::uint32_t index, std::string_view& out) const {
    const std::uint64_t descriptor = table + std::uint64_t{8} * index;
    const std::uint64_t length = U32(descriptor);
    const std::uint64_t offset = U32(descriptor + 4);
    if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
    out = bytes_.substr(offset, length);
    return true;
  }

  std::uint64_t Originals() const { return originals_; }
  std::uint64_t Translations() const { return translations_; }

 private:
  std::uint32_t U32(std::uint64_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + at;
    if (bigEndian_) return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
  }

  std::string_view bytes_;
  bool bigEndian_ = false;
  std::uint32_t count_ = 0;
  std::uint64_t originals_ = 0;
  std::uint64_t translations_ = 0;
};

}  // namespace

bool ReadMoMessages(std::string_view bytes, const std::function<void(const TMoMessage&)>& visit) {
  TMoReader reader(bytes);
  if (!reader.ReadHeader()) return false;
  for (std::uint32_t i = 0; i < reader.Count() && reader.HasDescriptors(i); ++i) {
    TMoMessage message;
    if (!reader.String(reader.Originals(), i, message.Original) ||
        !reader.String(reader.Translations(), i, message.Forms))
      continue;
    message.Translation = message.Forms.substr(0, message.Forms.find('\0'));
    if (const std::size_t end = message.Original.find('\0'); end != std::string_view::npos) {
      message.Plural = message.Original.substr(end + 1);
      message.Plural = message.Plural.substr(0, message.Plural.find('\0'));
      message.Original = message.Original.substr(0, end);
    }
    if (const std::size_t eot = message.Original.find('\x04'); eot != std::string_view::npos) {
      message.HasContext = true;
      message.Context = message.Original.substr(0, eot);
      message.Original.remove_prefix(eot + 1);
    }
    visit(message);
  }
  return true;
}

std::map<std::string, std::string, std::less<>> MoTranslations(std::string_view bytes) {
  std::unordered_multimap<std::string_view, std::string_view> idsByEnglish;
  for (const TResourceString* text : AllResourceStrings()) idsByEnglish.emplace(text->English(), text->Id());

  std::map<std::string, std::string, std::less<>> byContext, byEnglish;
  // Many messages may point at one long string; the budget keeps a hostile file from multiplying it.
  std::size_t budget = bytes.size();
  auto keep = [&budget](auto& map, std::string_view id, std::string_view translation) {
    if (translation.size() > budget || map.find(id) != map.end()) return;
    budget -= translation.size();
    map.emplace(id, translation);
  };
  ReadMoMessages(bytes, [&](const TMoMessage& message) {
    if (message.Translation.empty()) return;
    const std::string_view translation = message.Plural.empty() ? message.Translation : message.Forms;
    if (message.HasContext) {
      if (FindResourceString(message.Context)) keep(byContext, message.Context, translation);
      return;
    }
    if (message.Original.empty()) return;  // the file's header
    auto [first, last] = idsByEnglish.equal_range(message.Original);
    for (auto it = first; it != last; ++it) keep(byEnglish, it->second, translation);
  });
  byContext.merge(byEnglish);  // keys already there stay as the context gave them
  return byContext;
}

TPluralRule MoPluralRule(std::string_view bytes) {
  TPluralRule rule;
  ReadMoMessages(bytes, [&rule](const TMoMessage& message) {
    if (!message.HasContext && message.Original.empty()) rule = TPluralRule::FromHeader(message.Translation);
  });
  return rule;
}

}  // namespace qorv
