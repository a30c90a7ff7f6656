#pragma once
// INI files with the semantics of the Windows profile functions: section and key names compare without regard to
// ASCII letter case, whitespace around names and values is trimmed, a value in one pair of matching single or double
// quotes loses them, and the first of repeated keys is the one read (also across repeated sections). Writing keeps
// every other line as it was (comments, blank lines, layout, line breaks) and the encoding the file was read in.
//
// Changes stay in memory until UpdateFile, which replaces the file atomically.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qorv {

enum class TIniEncoding {
  Utf8,        // no byte-order mark; also what a new file gets
  Utf8Bom,
  Utf16Le,     // no byte-order mark, recognised by its zero high bytes
  Utf16LeBom,
};

// Bytes in any of the encodings above as UTF-8 text (the encoding recognised as LoadFromBytes does).
std::string IniBytesToText(std::string_view bytes);

class TIniFile {
 public:
  // An empty INI that belongs to no file.
  TIniFile() = default;
  // Reads FileName when it exists; a missing file gives an empty INI. Raises Exception when an existing file
  // cannot be read or is unreasonably large.
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }

  // Replaces the content with Bytes in any of the encodings above; never fails.
  void LoadFromBytes(std::string_view bytes);
  // The content encoded as Encoding says.
  std::string SaveToBytes() const;
  // Writes SaveToBytes to FileName through an atomic replace; raises Exception on failure.
  void UpdateFile() const;

  TIniEncoding Encoding() const { return encoding_; }
  void SetEncoding(TIniEncoding encoding) { encoding_ = encoding; }

  // The value, or Default when the key is missing (an existing key with an empty value gives "").
  std::string ReadString(std::string_view section, std::string_view ident, std::string_view defaultValue) const;
  // Decimal, or hexadecimal after "$" or "0x", with an optional sign; Default for anything else.
  int ReadInteger(std::string_view section, std::string_view ident, int defaultValue) const;
  // "1"/"0" (any integer: non-zero is true) and "true"/"false" in any letter case; Default for anything else.
  bool ReadBool(std::string_view section, std::string_view ident, bool defaultValue) const;
  // A number with "." as the decimal separator, whatever the user's locale; Default for anything else.
  double ReadFloat(std::string_view section, std::string_view ident, double defaultValue) const;

  // Replaces the value of the first occurrence of the key, else adds the key at the end of the section, else adds
  // the section at the end of the file. Raises Exception for names or values that would break the file's lines:
  // line breaks anywhere, "=" or a leading "[" or ";" in a key, "]" in a section name, empty names.
  void WriteString(std::string_view section, std::string_view ident, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view ident, int value);
  // Written as "1" or "0".
  void WriteBool(std::string_view section, std::string_view ident, bool value);
  // Written with "." and as few digits as read back to the same value.
  void WriteFloat(std::string_view section, std::string_view ident, double value);

  bool SectionExists(std::string_view section) const;
  // Key names in file order, each once.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // Key names with their values, in file order, each key once with its first value.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;
  // Removes every occurrence of the section with all its lines.
  void EraseSection(std::string_view section);
  // Removes every occurrence of the key in the section.
  void DeleteKey(std::string_view section, std::string_view ident);

 private:
  // Calls Visit(lineIndex, key, value) for each key line of Section, in file order, until it returns false.
  template <typename F>
  void ForEachEntry(std::string_view section, F visit) const;
  void RemoveLines(const std::vector<bool>& drop);

  std::string fileName_;
  std::vector<std::string> lines_;  // without line breaks
  std::string lineBreak_ = "\n";
  TIniEncoding encoding_ = TIniEncoding::Utf8;
};

}  // namespace qorv
