/*
 * Turns the plural expression of a catalogue header into a flat list of nodes and computes from it
 * which form a count takes. FromHeader cuts the fields out of the first "Plural-Forms:" line, and
 * the parser appends the nodes to the vector inside the new rule, the root last. FormOf walks the
 * tree from that root for each count. A header that cannot be used yields a default rule without
 * nodes, which answers as English does.
 */
#include "base/PluralForms.h"

#include <cctype>
#include <optional>

namespace qorv {

namespace {

// Parentheses, unary operators and the branches of "?:" each pass depth + 1, so this bounds the
// parser's own recursion.
constexpr int kMaxDepth = 64;
// Evaluation recurses along the nodes, so a long chain such as "n+n+...+n" must stay short as well.
constexpr std::size_t kMaxNodes = 256;
constexpr int kMaxForms = 16;

// A recursive-descent parser of gettext's C-like plural expressions, in C's order of precedence.
class TParser {
 public:
  TParser(std::string_view text, std::vector<TPluralRule::TNode>& nodes) : text_(text), nodes_(nodes) {}

  std::optional<int> ParseAll() {
    const int root = Ternary(0);
    Skip();
    // Text left over is a failure too: "n 1" gives a valid node for "n" but stops before the "1".
    if (failed_ || pos_ != text_.size()) return std::nullopt;
    return root;
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool Take(std::string_view token) {
    Skip();
    if (text_.substr(pos_, token.size()) != token) return false;
    // "<" must not take the first half of "<=", nor "!" of "!=".
    if (token.size() == 1 && pos_ + 1 < text_.size() && text_[pos_ + 1] == '=' &&
        std::string_view("<>!").find(token[0]) != std::string_view::npos)
      return false;
    pos_ += token.size();
    return true;
  }
  // Operands are added before their operator, so a node refers only to lower indexes and Evaluate
  // comes to an end: "n != 1" becomes n at 0, the number at 1 and '!' with A = 0, B = 1 at 2.
  // Indexes also stay right when the vector grows.
  int Add(char op, int a, int b = -1, int c = -1, std::uint64_t value = 0) {
    if (nodes_.size() >= kMaxNodes) return Fail();
    nodes_.push_back({op, value, a, b, c});
    return static_cast<int>(nodes_.size()) - 1;
  }
  int Fail() {
    failed_ = true;
    return -1;
  }

  int Ternary(int depth) {
    if (depth > kMaxDepth) return Fail();
    const int condition = Binary(0, depth);
    if (failed_ || !Take("?")) return condition;
    // Both branches return to Ternary, so "n==1 ? 0 : n==2 ? 1 : 2" groups to the right, as in C.
    const int yes = Ternary(depth + 1);
    if (failed_ || !Take(":")) return Fail();
    const int no = Ternary(depth + 1);
    return failed_ ? -1 : Add('?', condition, yes, no);
  }

  // Levels from the loosest: || && (== !=) (< > <= >=) (+ -) (* / %).
  int Binary(int level, int depth) {
    struct TOp {
      std::string_view Token;
      char Code;
    };
    static const std::vector<std::vector<TOp>> levels = {
        {{"||", '|'}}, {{"&&", '&'}}, {{"==", '='}, {"!=", '!'}},
        {{"<=", '<'}, {">=", '>'}, {"<", 'l'}, {">", 'g'}}, {{"+", '+'}, {"-", '-'}},
        {{"*", '*'}, {"/", '/'}, {"%", '%'}}};
    if (level == static_cast<int>(levels.size())) return Unary(depth);
    int left = Binary(level + 1, depth);
    while (!failed_) {
      const TOp* found = nullptr;
      for (const TOp& op : levels[static_cast<std::size_t>(level)])
        if (Take(op.Token)) {
          found = &op;
          break;
        }
      if (!found) break;
      const int right = Binary(level + 1, depth);
      if (failed_) break;
      // Folding into left groups operators of one level to the left: "9-3-2" is (9-3)-2 = 4, not
      // 8.
      left = Add(found->Code, left, right);
    }
    return failed_ ? -1 : left;
  }

  int Unary(int depth) {
    if (depth > kMaxDepth) return Fail();
    if (Take("!")) {
      const int operand = Unary(depth + 1);
      return failed_ ? -1 : Add('~', operand);
    }
    if (Take("-")) {
      const int operand = Unary(depth + 1);
      return failed_ ? -1 : Add('u', operand);
    }
    return Primary(depth);
  }

  int Primary(int depth) {
    Skip();
    if (Take("(")) {
      const int inner = Ternary(depth + 1);
      if (failed_ || !Take(")")) return Fail();
      return inner;
    }
    if (Take("n")) return Add('n', -1);
    if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      std::uint64_t value = 0;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
        // Tested before the multiplication can wrap: the largest value let through gives
        // 1844674407370955160 * 10 + 9, which still fits. The next digit is not looked at, so the
        // few highest 64-bit numbers are refused as well.
        if (value > (UINT64_MAX - 9) / 10) return Fail();
        value = value * 10 + static_cast<std::uint64_t>(text_[pos_++] - '0');
      }
      return Add('#', -1, -1, -1, value);
    }
    return Fail();
  }

  std::string_view text_;
  std::vector<TPluralRule::TNode>& nodes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// The value after "Name=" in Text up to the next ";" (or the end), or nullopt.
std::optional<std::string_view> Field(std::string_view text, std::string_view name) {
  for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    // "plural" also occurs inside "nplurals"; the 'n' before it rules that hit out.
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    std::size_t pos = at + name.size();
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size() || text[pos] != '=') continue;
    const std::size_t end = text.find(';', pos + 1);
    return text.substr(pos + 1, end == std::string_view::npos ? std::string_view::npos : end - pos - 1);
  }
  return std::nullopt;
}

}  // namespace

TPluralRule::TPluralRule() = default;

TPluralRule TPluralRule::FromHeader(std::string_view header) {
  for (std::size_t start = 0; start < header.size();) {
    std::size_t end = header.find('\n', start);
    if (end == std::string_view::npos) end = header.size();
    const std::string_view line = header.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with("Plural-Forms:")) continue;
    const auto count = Field(line, "nplurals");
    const auto expression = Field(line, "plural");
    if (!count || !expression) break;
    int forms = 0;
    for (char c : *count) {
      if (c == ' ') continue;
      // The limit is tested before each further digit, so forms reaches at most 16 * 10 + 9 = 169
      // and cannot overflow; the range check after the loop refuses anything above 16.
      if (!std::isdigit(static_cast<unsigned char>(c)) || forms > kMaxForms) return {};
      forms = forms * 10 + (c - '0');
    }
    if (forms < 1 || forms > kMaxForms) break;
    TPluralRule rule;
    const auto root = TParser(*expression, rule.nodes_).ParseAll();
    if (!root) break;
    rule.forms_ = forms;
    rule.root_ = *root;
    return rule;
  }
  return {};
}

// Comparisons give 0 or 1 and arithmetic wraps at 64 bits. The failed flag is set but not cleared
// on the way, so one division by zero in the evaluated part spoils the whole result.
std::uint64_t TPluralRule::Evaluate(int index, std::uint64_t n, bool& failed) const {
  const TNode& node = nodes_[static_cast<std::size_t>(index)];
  auto at = [&](int i) { return Evaluate(i, n, failed); };
  switch (node.Op) {
    case 'n': return n;
    case '#': return node.Value;
    // Only the chosen branch is evaluated, and || and && stop early too, so "n ? 10/n : 0" does
    // not fail for n = 0.
    case '?': return at(node.A) ? at(node.B) : at(node.C);
    case '~': return !at(node.A);
    // Minus 1 wraps to 2^64 - 1, which FormOf finds out of range and turns into form 0.
    case 'u': return 0 - at(node.A);
    case '|': return at(node.A) || at(node.B);
    case '&': return at(node.A) && at(node.B);
    default: break;
  }
  const std::uint64_t a = at(node.A), b = at(node.B);
  switch (node.Op) {
    case '=': return a == b;
    case '!': return a != b;
    case '<': return a <= b;
    case '>': return a >= b;
    case 'l': return a < b;
    case 'g': return a > b;
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/':
    case '%':
      if (b == 0) {
        failed = true;
        return 0;
      }
      return node.Op == '/' ? a / b : a % b;
    default: return 0;
  }
}

int TPluralRule::FormOf(std::uint64_t n) const {
  if (root_ < 0) return n == 1 ? 0 : 1;
  bool failed = false;
  const std::uint64_t form = Evaluate(root_, n, failed);
  return failed || form >= static_cast<std::uint64_t>(forms_) ? 0 : static_cast<int>(form);
}

}  // namespace qorv
