#pragma once
// The plural rule of a gettext catalogue, read from its header's "Plural-Forms: nplurals=2; plural=(n != 1);": which
// of a text's plural forms a count takes. The header comes from a translation file that anyone may drop into the
// language folder, so the expression is parsed with a depth limit and evaluated without traps: a division by zero
// or a form number out of range gives the first form.

#include <cstdint>
#include <string_view>
#include <vector>

namespace qorv {

class TPluralRule {
 public:
  // English's rule: the first form for 1, the second for every other count.
  TPluralRule();
  // The rule that Header (a catalogue's whole header text) names; English's rule when it names none or one that
  // does not parse.
  static TPluralRule FromHeader(std::string_view header);

  int Forms() const { return forms_; }
  // The form for N, from 0 to Forms() - 1.
  int FormOf(std::uint64_t n) const;

  struct TNode {
    char Op;  // 'n', '#' (number), '?' or an operator; two-letter operators as one letter: = ! < > & | for
              // == != <= >= && ||, 'l' 'g' for < >, '~' for logical not, 'u' for unary minus
    std::uint64_t Value;
    int A, B, C;  // operand nodes, -1 for none
  };

 private:
  std::uint64_t Evaluate(int node, std::uint64_t n, bool& failed) const;

  int forms_ = 2;
  std::vector<TNode> nodes_;  // empty: English's rule
  int root_ = -1;
};

}  // namespace qorv
