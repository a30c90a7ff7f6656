// Every text a user reads comes from the text tables: the GUI's sources hand no English words to a widget's
// caption, tooltip, list or message box directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qorv {
namespace {

namespace fs = std::filesystem;

// Calls whose arguments a user reads: captions, tooltips, list entries, titles and the message boxes.
const std::regex kTextCall(
    R"(\b(setText|setWindowTitle|setToolTip|setStatusTip|setWhatsThis|setPlaceholderText|setTitle|setLabelText|)"
    R"(addItem|addItems|insertItem|addTab|insertTab|setTabText|setHeaderLabels|setHeaderLabel|setSpecialValueText|)"
    R"(setSuffix|setPrefix|addAction|addMenu|showMessage|ShowInfo|ShowError|AskYesNo|AskOkCancel|InputBox|)"
    R"(new\s+Q(?:Label|PushButton|CheckBox|RadioButton|GroupBox|ToolButton|Action|Menu)|TLinkLabel)\s*\()");

// Literals that are no words of any language: names of formats and programs, code shown as code.
const std::set<std::string> kNotProse = {"UTF-8", "UTF-16", "ANSI", "ASCII", "CSV", "ExifTool", "{if}",
                                         "function(index, item) {"};

// The arguments of the call whose "(" is at Open, up to its ")", with literals kept whole.
std::string Arguments(const std::string& source, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '"' || c == '\'') {
      for (++i; i < source.size() && source[i] != c; ++i)
        if (source[i] == '\\') ++i;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return source.substr(open + 1, i - open - 1);
    }
  }
  return {};
}

// Source without its comments, so that a quoted word in a comment does not count.
std::string WithoutComments(const std::string& source) {
  static const std::regex comments(R"(("(?:[^"\\\n]|\\.)*")|//[^\n]*|/\*[\s\S]*?\*/)");
  return std::regex_replace(source, comments, "$1");
}

std::vector<std::string> ProseLiterals(const std::string& arguments) {
  static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  static const std::regex word("[A-Za-z]{2,}");
  // An object name given along, as in addAction(action(item, "mniMethodHelp", rsMethodHelp)): one identifier with
  // a digit or a capital inside.
  static const std::regex objectName("[A-Za-z_]\\w*(?:\\d|[a-z][A-Z])\\w*");
  std::vector<std::string> found;
  for (std::sregex_iterator it(arguments.begin(), arguments.end(), literal), end; it != end; ++it) {
    const std::string text = (*it)[1].str();
    if (std::regex_search(text, word) && !std::regex_match(text, objectName) && !kNotProse.count(text))
      found.push_back(text);
  }
  return found;
}

TEST(SourceTexts, NoCaptionOrMessageIsALiteral) {
  const fs::path sources = fs::path(QORV_TEST_SOURCE_DIR) / ".." / "src" / "gui";
  std::vector<std::string> faults;
  std::size_t calls = 0;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string source = WithoutComments(buffer.str());
    for (std::sregex_iterator it(source.begin(), source.end(), kTextCall), end; it != end; ++it) {
      ++calls;
      const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
      for (const std::string& text : ProseLiterals(Arguments(source, open))) {
        const auto line = std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(open), '\n') + 1;
        faults.push_back(fs::relative(entry.path(), sources).string() + ":" + std::to_string(line) + ": \"" + text +
                         "\"");
      }
    }
  }
  EXPECT_GT(calls, 200u) << "the scan found too few calls to be looking at the sources";
  EXPECT_EQ(faults, std::vector<std::string>()) << "declare these as TResourceString texts";
}

}  // namespace
}  // namespace qorv
