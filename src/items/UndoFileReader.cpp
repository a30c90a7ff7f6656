#include "items/UndoFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "base/Errors.h"
#include "base/Utf8.h"
#include "platform/UniqueFd.h"

namespace qorv {

namespace {

constexpr std::size_t kBlockBytes = 1u << 20;

// The text is not JSON where it ends; the journal's end is told apart by the caller.
struct TSyntaxError {
  int Got;  // the byte that did not fit: -1 the end of the file, 0 a zero byte (a journal's reserve), -2 none
};
// The text is in another form than the programs write, or the file cannot be read whole.
struct TOtherForm {};

bool IsJsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Whether the eight bytes at P are ASCII that a string holds as it is: none a quote, a backslash or a control
// character. Each test sets the high bit of a byte that meets it, once the bytes are known to be below 0x80.
bool IsPlainAscii(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if (word & kHighs) return false;
  const auto zeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  return ((word - kOnes * 0x20) & ~word & kHighs) == 0 && zeroByte(word ^ (kOnes * '"')) == 0 &&
         zeroByte(word ^ (kOnes * '\\')) == 0;
}

// A pull reader of JSON over the blocks of a file.
class TScanner {
 public:
  TScanner(int fd, std::uint64_t maxBytes) : fd_(fd), maxBytes_(maxBytes), block_(new char[kBlockBytes]) {}

  int Peek() {
    if (p_ == end_ && !Fill()) return -1;
    return static_cast<unsigned char>(*p_);
  }
  int Next() {
    const int c = Peek();
    if (c >= 0) ++p_;
    return c;
  }
  void SkipSpace() {
    for (;;) {
      while (p_ < end_ && IsJsonSpace(*p_)) ++p_;
      if (p_ < end_ || !Fill()) return;
    }
  }
  // The next byte after white space, taken.
  int NextToken() {
    SkipSpace();
    return Next();
  }
  void Expect(char c) {
    const int got = NextToken();
    if (got != static_cast<unsigned char>(c)) Fail(got);
  }
  [[noreturn]] static void Fail(int got) { throw TSyntaxError{got}; }

  // The rest of a string whose opening quote was taken, unescaped, into Out.
  void String(std::string& out) {
    out.clear();
    bool ascii = true;
    for (;;) {
      if (p_ == end_ && !Fill()) Fail(-1);
      const char* start = p_;
      while (p_ < end_) {
        // Paths are mostly ASCII: eight bytes at a time while none of them ends the run or is other than ASCII.
        while (end_ - p_ >= 8 && IsPlainAscii(p_)) p_ += 8;
        if (p_ == end_) break;
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20) break;
        ascii = ascii && c < 0x80;
        ++p_;
      }
      out.append(start, p_);
      if (p_ == end_) continue;
      const auto c = static_cast<unsigned char>(*p_++);
      if (c == '"') break;
      if (c < 0x20) Fail(c);
      Escape(out);
    }
    // The escapes give UTF-8 of their own; the bytes taken as they are must be UTF-8 too.
    if (!ascii && !Utf8IsValid(out)) Fail(-2);
  }

  enum class TKind : std::uint8_t { String, Integer, Other, Container };
  // The next value after white space: a string into Text, an integer that 64 bits hold (a negative one as its
  // two's complement) into Number, any other number or literal as Other; a container only opened.
  TKind Value(std::string& text, std::uint64_t& number) {
    const int c = NextToken();
    if (c == '"') {
      String(text);
      return TKind::String;
    }
    if (c == '{' || c == '[') return TKind::Container;
    if (c == '-' || (c >= '0' && c <= '9')) return Number(c, number);
    for (const std::string_view literal : {"true", "false", "null"}) {
      if (c != literal[0]) continue;
      for (const char expected : literal.substr(1))
        if (const int got = Next(); got != expected) Fail(got);
      return TKind::Other;
    }
    Fail(c);
  }

  // After the end of the text: only zero bytes up to the end of the file.
  bool RestIsZero() {
    for (;;) {
      for (; p_ < end_; ++p_)
        if (*p_ != 0) return false;
      if (!Fill()) return true;
    }
  }

 private:
  bool Fill() {
    for (;;) {
      const ssize_t n = read(fd_, block_.get(), kBlockBytes);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw TOtherForm{};
      read_ += static_cast<std::uint64_t>(n);
      if (read_ > maxBytes_) throw TOtherForm{};
      p_ = block_.get();
      end_ = p_ + n;
      return n > 0;
    }
  }

  int Hex() {
    const int c = Next();
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    Fail(c);
  }
  char32_t Hex4() {
    char32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 4 | static_cast<char32_t>(Hex());
    return value;
  }
  void Escape(std::string& out) {
    const int c = Next();
    switch (c) {
      case '"': out += '"'; return;
      case '\\': out += '\\'; return;
      case '/': out += '/'; return;
      case 'b': out += '\b'; return;
      case 'f': out += '\f'; return;
      case 'n': out += '\n'; return;
      case 'r': out += '\r'; return;
      case 't': out += '\t'; return;
      case 'u': break;
      default: Fail(c);
    }
    char32_t cp = Hex4();
    if (cp >= 0xDC00 && cp <= 0xDFFF) Fail(-2);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // Only as the first half of a pair.
      for (const char expected : {'\\', 'u'})
        if (const int got = Next(); got != expected) Fail(got);
      const char32_t low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) Fail(-2);
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    Utf8Append(out, cp);
  }

  TKind Number(int first, std::uint64_t& number) {
    const bool negative = first == '-';
    int c = negative ? Next() : first;
    if (c < '0' || c > '9') Fail(c);
    std::uint64_t value = static_cast<std::uint64_t>(c - '0');
    bool overflow = false;
    if (c != '0') {
      while ((c = Peek()) >= '0' && c <= '9') {
        ++p_;
        overflow = __builtin_mul_overflow(value, 10u, &value) ||
                   __builtin_add_overflow(value, static_cast<std::uint64_t>(c - '0'), &value) || overflow;
      }
    }
    bool integer = true;
    const auto digits = [&] {
      int d = Next();
      if (d < '0' || d > '9') Fail(d);
      while ((d = Peek()) >= '0' && d <= '9') ++p_;
    };
    if (Peek() == '.') {
      ++p_;
      digits();
      integer = false;
    }
    if (c = Peek(); c == 'e' || c == 'E') {
      ++p_;
      if (c = Peek(); c == '+' || c == '-') ++p_;
      digits();
      integer = false;
    }
    // As a document reads it: what 64 bits do not hold is a floating-point number.
    if (!integer || overflow || (negative && value > (1ull << 63))) return TKind::Other;
    number = negative ? ~value + 1 : value;
    return TKind::Integer;
  }

  int fd_;
  std::uint64_t maxBytes_;
  std::unique_ptr<char[]> block_;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  std::uint64_t read_ = 0;
};

class TUndoFileParser {
 public:
  TUndoFileParser(TScanner& in, TUndoFileRead what) : in_(in), what_(what) {}

  // Raises TSyntaxError and TOtherForm.
  void File() {
    // A byte-order mark, as a document reader passes over it.
    if (in_.Peek() == 0xEF) {
      for (const int expected : {0xEF, 0xBB, 0xBF})
        if (const int got = in_.Next(); got != expected) TScanner::Fail(got);
    }
    in_.Expect('{');
    if (Members([this](Key key) { return Header(key); })) return;
    in_.SkipSpace();
    if (const int c = in_.Next(); c >= 0) TScanner::Fail(c);
  }

  TUndoFileContent Content;
  bool InFiles = false;  // inside the last "files" array

 private:
  enum class Key : std::uint8_t {
    Other, UndoType, BatchMode, DateTime, Files, Old, New,
    Device, Inode, Size, Modified, SourceDevice, SourceInode, SourceSize, SourceModified,
  };

  Key KeyOf(const std::string& name, bool entry) const {
    static constexpr std::pair<std::string_view, Key> kHeader[] = {
        {"undotype", Key::UndoType}, {"batchmode", Key::BatchMode}, {"datetime", Key::DateTime}, {"files", Key::Files}};
    static constexpr std::pair<std::string_view, Key> kEntry[] = {
        {"oldfilename", Key::Old},          {"newfilename", Key::New},
        {"device", Key::Device},            {"inode", Key::Inode},
        {"size", Key::Size},                {"modified", Key::Modified},
        {"sourcedevice", Key::SourceDevice}, {"sourceinode", Key::SourceInode},
        {"sourcesize", Key::SourceSize},    {"sourcemodified", Key::SourceModified}};
    using TKeys = std::span<const std::pair<std::string_view, Key>>;
    for (const auto& [text, key] : entry ? TKeys(kEntry) : TKeys(kHeader))
      if (name == text) return key;
    return Key::Other;
  }

  // The members of an object whose "{" was taken, each handed to OnMember after its ":"; true when OnMember
  // stopped the read.
  template <typename F>
  bool Members(F onMember) {
    const bool entry = InFiles;
    in_.SkipSpace();
    if (in_.Peek() == '}') {
      in_.Next();
      return false;
    }
    for (;;) {
      in_.Expect('"');
      in_.String(key_);
      in_.Expect(':');
      if (onMember(KeyOf(key_, entry))) return true;
      const int c = in_.NextToken();
      if (c == '}') return false;
      if (c != ',') TScanner::Fail(c);
    }
  }

  bool Header(Key key) {
    if (key == Key::Files) return Files();
    const TScanner::TKind kind = in_.Value(text_, number_);
    if (kind == TScanner::TKind::Container) throw TOtherForm{};
    if (key == Key::Other) return false;
    if (kind != TScanner::TKind::String) throw TOtherForm{};
    (key == Key::UndoType ? Content.UndoType : key == Key::BatchMode ? Content.BatchMode : Content.DateTime) =
        std::move(text_);
    return false;
  }

  bool Files() {
    in_.Expect('[');
    // The last "files" counts, as in a document.
    Content.Count = 0;
    Content.Items.clear();
    Content.Error.clear();
    InFiles = true;
    in_.SkipSpace();
    if (in_.Peek() == ']') {
      in_.Next();
      InFiles = false;
      return false;
    }
    for (;;) {
      if (in_.NextToken() != '{') throw TOtherForm{};
      old_.clear();
      new_.clear();
      identity_ = {};
      Members([this](Key key) { return EntryMember(key); });
      AddEntry();
      if (what_ == TUndoFileRead::FirstEntry && !Content.DateTime.empty()) return true;
      const int c = in_.NextToken();
      if (c == ']') break;
      if (c != ',') TScanner::Fail(c);
    }
    InFiles = false;
    return false;
  }

  bool EntryMember(Key key) {
    const bool name = key == Key::Old || key == Key::New;
    std::string& text = key == Key::Old ? old_ : key == Key::New ? new_ : text_;
    const TScanner::TKind kind = in_.Value(text, number_);
    if (kind == TScanner::TKind::Container) throw TOtherForm{};
    if (name) {
      // Another kind reads as no name, as a document's getter gives it.
      if (kind != TScanner::TKind::String) text.clear();
    } else if (key >= Key::Device) {
      std::optional<std::uint64_t>& value = identity_[static_cast<std::size_t>(key) - static_cast<std::size_t>(Key::Device)];
      value.reset();
      if (kind == TScanner::TKind::Integer) value = number_;
    }
    return false;
  }

  void AddEntry() {
    ++Content.Count;
    if (what_ != TUndoFileRead::Items || !Content.Error.empty()) return;
    const auto identity = [&](std::size_t first) -> std::optional<TFileIdentity> {
      for (std::size_t i = first; i < first + 4; ++i)
        if (!identity_[i]) return std::nullopt;
      return TFileIdentity{*identity_[first], *identity_[first + 1], static_cast<std::int64_t>(*identity_[first + 2]),
                           static_cast<std::int64_t>(*identity_[first + 3])};
    };
    try {
      // Copies, so that each name takes no more room than it needs.
      Content.Items.emplace_back(std::string(old_), std::string(new_), identity(0), identity(4));
    } catch (const Exception& e) {
      Content.Error = e.what();
    }
  }

  TScanner& in_;
  TUndoFileRead what_;
  std::string key_, text_, old_, new_;
  std::uint64_t number_ = 0;
  // Device, inode, size, modified as written: of what was made, then of the source.
  std::array<std::optional<std::uint64_t>, 8> identity_;
};

}  // namespace

std::optional<TUndoFileContent> ReadUndoFileContent(const std::string& fileName, TUndoFileRead what,
                                                    std::uint64_t maxBytes) {
  // O_NONBLOCK: a FIFO must not hold the open; only a regular file is read.
  const TUniqueFd fd(open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st{};
  if (fd.Get() < 0 || fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  TScanner in(fd.Get(), maxBytes);
  TUndoFileParser parser(in, what);
  try {
    parser.File();
  } catch (const TSyntaxError& error) {
    // A journal ends inside its "files", where a kill cut it, before its reserve of zero bytes.
    if (!parser.InFiles || !(error.Got == -1 || (error.Got == 0 && in.RestIsZero()))) return std::nullopt;
    parser.Content.Complete = false;
  } catch (const TOtherForm&) {
    return std::nullopt;
  }
  return std::move(parser.Content);
}

}  // namespace qorv
