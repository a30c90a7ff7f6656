#include "metadata/ExeMeta.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Utf8.h"
#include "metadata/MetaStream.h"
#include "metadata/MetaStreamUtils.h"

namespace qorv {

namespace {

constexpr std::uint32_t kVersionResourceType = 16;
constexpr std::uint32_t kHighBit = 0x80000000u;

struct TSection {
  std::uint32_t VirtualAddress = 0, RawSize = 0, RawOffset = 0;
};

// The Size bytes at an RVA as a view of the file: they must lie in one section's data. With CutToSection a size
// past the section's end is cut to it.
std::optional<TMetaStream> MapRva(const TMetaStream& file, const std::vector<TSection>& sections, std::uint32_t rva,
                                  std::uint32_t size, bool cutToSection = false) {
  for (const TSection& section : sections) {
    if (rva < section.VirtualAddress || rva - section.VirtualAddress >= section.RawSize) continue;
    const std::uint32_t into = rva - section.VirtualAddress;
    if (size > section.RawSize - into) {
      if (!cutToSection) return std::nullopt;
      size = section.RawSize - into;
    }
    return file.View(static_cast<std::int64_t>(section.RawOffset) + into, size);
  }
  return std::nullopt;
}

// The resource data of the version resource (type 16, its first name, its first language), else nothing.
// Three levels and no more are followed, so a directory that points back at itself ends the walk.
std::optional<TMetaStream> FindVersionResource(TMetaStream& resources, const TMetaStream& file,
                                               const std::vector<TSection>& sections) {
  std::uint32_t directory = 0;
  for (int level = 0; level < 3; ++level) {
    resources.Seek(directory + 12);
    if (resources.Position() != directory + 12) return std::nullopt;
    const std::uint32_t entries = resources.ReadU16LE() + static_cast<std::uint32_t>(resources.ReadU16LE());
    std::optional<std::uint32_t> target;
    for (std::uint32_t i = 0; i < entries && !target; ++i) {
      const std::uint32_t name = resources.ReadU32LE();
      const std::uint32_t offset = resources.ReadU32LE();
      if (level > 0 || name == kVersionResourceType) target = offset;
    }
    if (!target) return std::nullopt;
    const bool isDirectory = (*target & kHighBit) != 0;
    if (isDirectory != (level < 2)) return std::nullopt;
    directory = *target & ~kHighBit;
  }
  resources.Seek(directory);
  if (resources.Position() != directory) return std::nullopt;
  const std::uint32_t dataRva = resources.ReadU32LE();
  const std::uint32_t dataSize = resources.ReadU32LE();
  return MapRva(file, sections, dataRva, dataSize);
}

std::int64_t Align4(std::int64_t position) { return (position + 3) & ~std::int64_t{3}; }

// One block of the version information: length, value length, type, key, value, children; all 32-bit aligned.
struct TVersionBlock {
  std::string Key;
  std::int64_t ValueStart = 0, ValueEnd = 0, ChildrenStart = 0, End = 0;
};

// The block at At that must end by Limit; false when it does not fit.
bool ReadVersionBlock(TMetaStream& data, std::int64_t at, std::int64_t limit, TVersionBlock& block) {
  if (at < 0 || limit - at < 6) return false;
  data.Seek(at);
  const std::uint16_t length = data.ReadU16LE();
  const std::uint16_t valueLength = data.ReadU16LE();
  const std::uint16_t type = data.ReadU16LE();
  if (length < 6 || length > limit - at) return false;
  block.End = at + length;
  std::string key;
  while (data.Position() + 2 <= block.End) {
    const std::string unit = data.ReadBytes(2);
    if (unit == std::string_view("\0\0", 2)) break;
    key += unit;
  }
  block.Key = DecodeUTF16(key, false);
  block.ValueStart = std::min(Align4(data.Position()), block.End);
  // A text value counts UTF-16 units, a binary one bytes.
  const std::int64_t valueBytes = type == 1 ? 2 * std::int64_t{valueLength} : valueLength;
  block.ValueEnd = std::min(block.ValueStart + valueBytes, block.End);
  block.ChildrenStart = std::min(Align4(block.ValueEnd), block.End);
  return true;
}

// Calls Visit for each child block of Parent, in order.
template <class F>
void ForEachChild(TMetaStream& data, const TVersionBlock& parent, F&& visit) {
  std::int64_t at = parent.ChildrenStart;
  TVersionBlock child;
  while (ReadVersionBlock(data, at, parent.End, child)) {
    visit(child);
    at = Align4(child.End);
  }
}

// The strings of the version resource's chosen string table: the first translation's, else the first table's.
std::vector<std::pair<std::string, std::string>> ReadVersionStrings(TMetaStream& data) {
  TVersionBlock root;
  if (!ReadVersionBlock(data, 0, data.Size(), root) || root.Key != "VS_VERSION_INFO") return {};
  std::vector<TVersionBlock> tables;
  std::string translation;
  ForEachChild(data, root, [&](const TVersionBlock& group) {
    if (group.Key == "StringFileInfo") {
      ForEachChild(data, group, [&](const TVersionBlock& table) { tables.push_back(table); });
    } else if (group.Key == "VarFileInfo") {
      ForEachChild(data, group, [&](const TVersionBlock& var) {
        if (var.Key != "Translation" || !translation.empty() || var.ValueEnd - var.ValueStart < 4) return;
        data.Seek(var.ValueStart);
        const std::uint16_t language = data.ReadU16LE();
        const std::uint16_t codePage = data.ReadU16LE();
        translation = fmt::format("{:04X}{:04X}", language, codePage);
      });
    }
  });
  if (tables.empty()) return {};
  const TVersionBlock* chosen = &tables.front();
  for (const TVersionBlock& table : tables)
    if (SameTextAscii(table.Key, translation)) {
      chosen = &table;
      break;
    }
  std::vector<std::pair<std::string, std::string>> strings;
  ForEachChild(data, *chosen, [&](const TVersionBlock& entry) {
    // The stated value length is often wrong (bytes, or without the terminator): the text runs to its 0.
    data.Seek(entry.ValueStart);
    std::string text = ReadUTF16LEString(data, (entry.End - entry.ValueStart) & ~std::int64_t{1});
    strings.emplace_back(entry.Key, text.substr(0, text.find('\0')));
  });
  return strings;
}

}  // namespace

void TExeMeta::LoadFromStream(TMetaStream& stream) {
  TMetaData::LoadFromStream(stream);
  const std::int64_t start = stream.Position();
  TMetaStream file = stream.View(start, stream.BytesLeft());
  if (file.ReadAvailable(2) != "MZ") return;
  file.Seek(0x3C);
  const std::uint32_t peOffset = file.ReadU32LE();
  file.Seek(peOffset);
  if (file.Position() != peOffset || file.ReadAvailable(4) != std::string_view("PE\0\0", 4)) return;
  file.Skip(2);  // machine
  const std::uint16_t sectionCount = file.ReadU16LE();
  file.Skip(12);  // time stamp, symbol table
  const std::uint16_t optionalSize = file.ReadU16LE();
  file.Skip(2);  // characteristics
  const std::int64_t optional = file.Position();
  const std::uint16_t magic = file.ReadU16LE();
  std::int64_t directories = 0;
  if (magic == 0x10B) {
    directories = 96;  // PE32
  } else if (magic == 0x20B) {
    directories = 112;  // PE32+: 64-bit image base and stack sizes
  } else {
    return;
  }
  constexpr int kResourceDirectory = 2;
  constexpr std::int64_t kDirectoryEnd = 8 * (kResourceDirectory + 1);
  if (optionalSize < directories + kDirectoryEnd) return;
  file.Seek(optional + directories - 4);
  if (file.ReadU32LE() <= kResourceDirectory) return;
  file.Skip(8 * kResourceDirectory);
  const std::uint32_t resourceRva = file.ReadU32LE();
  const std::uint32_t resourceSize = file.ReadU32LE();
  if (resourceRva == 0) return;

  file.Seek(optional + optionalSize);
  std::vector<TSection> sections;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    file.Skip(12);  // name, virtual size
    TSection section;
    section.VirtualAddress = file.ReadU32LE();
    section.RawSize = file.ReadU32LE();
    section.RawOffset = file.ReadU32LE();
    file.Skip(16);
    sections.push_back(section);
  }
  // The resource directory's stated size may be wrong; its section's data bounds it.
  std::optional<TMetaStream> resources = MapRva(file, sections, resourceRva, resourceSize, true);
  if (!resources) return;
  std::optional<TMetaStream> version = FindVersionResource(*resources, file, sections);
  if (!version) return;

  std::vector<std::pair<std::string, std::string>> strings = ReadVersionStrings(*version);
  const auto get = [&strings](std::string_view name) -> std::string {
    for (const auto& [key, value] : strings)
      if (key == name) return value;
    return {};
  };
  const std::string productVersion = get("ProductVersion");
  AddValue("Product", get("ProductName"));
  AddValue("Version", productVersion);
  const std::size_t firstDot = productVersion.find('.');
  AddValue("VersionMajor", productVersion.substr(0, firstDot));
  if (firstDot != std::string::npos) {
    const std::string rest = productVersion.substr(firstDot + 1);
    AddValue("VersionMinor", rest.substr(0, rest.find('.')));
  }
  AddValue("FileVersion", get("FileVersion"));
  AddValue("Company", get("CompanyName"));
  AddValue("Description", get("FileDescription"));
}

}  // namespace qorv
