// The translations that ship: the template and de.po against the texts the program declares, the compiled de.mo as
// the program loads it, and a language switch with windows open.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "GuiTestSupport.h"
#include "items/Lang.h"
#include "base/ResourceStrings.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/SettingsU.h"
#include "gui/main/MethodHeaderFrameU.h"
#include "gui/main/TQorvMain.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

const fs::path kLangSources = fs::path(QORV_TEST_SOURCE_DIR) / ".." / "resources" / "Lang";
const fs::path kLangBuilt = fs::path(QORV_BUILD_DIR) / "Lang";

struct TPoMessage {
  std::string Id;
  std::string Plural;       // msgid_plural
  std::string Translation;  // msgstr, or msgstr[0] of a plural message
  std::vector<std::string> Forms;  // msgstr[0], msgstr[1], ... of a plural message
  bool Fuzzy = false;
};

// The messages of a .po file by context; enough of the format for the files we write and msgmerge rewrites.
std::map<std::string, TPoMessage> ReadPo(const fs::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::map<std::string, TPoMessage> messages;
  std::string context;
  TPoMessage message;
  std::string* field = nullptr;
  auto flush = [&] {
    if (!context.empty()) messages[context] = message;
    context.clear();
    message = {};
    field = nullptr;
  };
  auto unquote = [](const std::string& quoted) {
    std::string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
      if (quoted[i] != '\\') {
        text += quoted[i];
        continue;
      }
      const char c = quoted[++i];
      text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return text;
  };
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      flush();
    } else if (line.rfind("#,", 0) == 0) {
      message.Fuzzy = line.find("fuzzy") != std::string::npos;
    } else if (line.rfind("msgctxt ", 0) == 0) {
      field = &context;
      *field = unquote(line.substr(8));
    } else if (line.rfind("msgid ", 0) == 0) {
      field = &message.Id;
      *field = unquote(line.substr(6));
    } else if (line.rfind("msgid_plural ", 0) == 0) {
      field = &message.Plural;
      *field = unquote(line.substr(13));
    } else if (line.rfind("msgstr ", 0) == 0) {
      field = &message.Translation;
      *field = unquote(line.substr(7));
    } else if (line.rfind("msgstr[", 0) == 0) {
      const std::size_t value = line.find("] ");
      message.Forms.push_back(unquote(line.substr(value + 2)));
      field = &message.Forms.back();
    } else if (line[0] == '"' && field) {
      *field += unquote(line);
    }
  }
  flush();
  for (auto& [context, message] : messages)
    if (!message.Forms.empty()) message.Translation = message.Forms[0];
  return messages;
}

// What the code relies on in a text: printf and Qt arguments, fmt fields, tags, bracketed parts, line breaks, one
// keyboard mnemonic and the blanks at either end.
std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex token(R"(%[-+ 0#]*\d*(?:\.\d+)?[sdiuxXfgc%]|%\d|\{[^{}]*\}|<[^<>]*>|\[[^\[\]]*\])"
                                 R"(|\n|&[^&\s])");
  std::multiset<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it)
    found.insert(it->str()[0] == '&' ? "&" : it->str());
  const auto first = text.find_first_not_of(' ');
  found.insert("lead:" + std::to_string(first == std::string::npos ? text.size() : first));
  found.insert("trail:" + std::to_string(text.size() - 1 - std::min(text.size() - 1, text.find_last_not_of(' '))));
  return found;
}

// The program's own texts (the tests declare a few of their own).
std::vector<const TResourceString*> ProgramTexts() {
  std::vector<const TResourceString*> texts = AllResourceStrings();
  std::erase_if(texts, [](const TResourceString* text) { return text->Id().starts_with("test."); });
  return texts;
}

TEST(Translations, TemplateListsEveryDeclaredText) {
  const auto pot = ReadPo(kLangSources / "qorvane.pot");
  const auto texts = ProgramTexts();
  for (const TResourceString* text : texts) {
    auto it = pot.find(std::string(text->Id()));
    if (it == pot.end()) {
      ADD_FAILURE() << text->Id() << " is missing: run python3 scripts/make-pot.py";
      continue;
    }
    EXPECT_EQ(it->second.Id, text->English()) << text->Id() << " changed: run python3 scripts/make-pot.py";
    EXPECT_EQ(it->second.Plural, text->EnglishPlural()) << text->Id() << ": run python3 scripts/make-pot.py";
  }
  EXPECT_EQ(pot.size(), texts.size()) << "the template holds texts that nobody declares";
}

TEST(Translations, GermanTranslatesEveryTextAndKeepsWhatTheCodeNeeds) {
  const auto po = ReadPo(kLangSources / "de.po");
  for (const TResourceString* text : ProgramTexts()) {
    auto it = po.find(std::string(text->Id()));
    if (it == po.end()) {
      ADD_FAILURE() << text->Id() << " has no German text";
      continue;
    }
    const TPoMessage& message = it->second;
    EXPECT_EQ(message.Id, text->English()) << text->Id() << ": update de.po from the template";
    EXPECT_FALSE(message.Fuzzy || message.Translation.empty()) << text->Id();
    EXPECT_EQ(Placeholders(message.Translation), Placeholders(std::string(text->English())))
        << text->Id() << ": \"" << message.Translation << "\"";
    // German has two forms: one, and all other counts.
    EXPECT_EQ(message.Plural, text->EnglishPlural()) << text->Id() << ": update de.po from the template";
    if (text->HasPlural()) {
      ASSERT_EQ(message.Forms.size(), 2u) << text->Id();
      EXPECT_EQ(Placeholders(message.Forms[1]), Placeholders(std::string(text->EnglishPlural())))
          << text->Id() << ": \"" << message.Forms[1] << "\"";
    }
  }
}

class TranslationGuiTest : public GuiTest {
 protected:
  TranslationGuiTest() {
    const fs::path folder = GetAppFilePath(TAppFileKind::LangFolder);
    fs::create_directories(folder);
    for (const char* file : {"de.mo", "en.mo"}) fs::copy_file(kLangBuilt / file, folder / file);
    lang::testing::ForgetLanguages();
  }
};

// Slips that crept into the English before: misspellings, a two-dot ellipsis, a Windows name for the file
// manager, a button that is not there, "has" after a plural subject.
TEST(Translations, EnglishTextsAvoidKnownSlips) {
  static const std::regex slips(R"(Successfull|[^.]\.\.$|Explorer|Rename button|(Errors|Settings.*) has been)");
  for (const TResourceString* text : ProgramTexts())
    EXPECT_FALSE(std::regex_search(std::string(text->English()), slips)) << text->Id() << ": " << text->English();
}

TEST_F(TranslationGuiTest, BuiltFilesListBothLanguagesAndLoadTheGermanTexts) {
  EXPECT_EQ(TLang::GetLanguages(), (std::vector<TLanguage>{{"en", "English"}, {"de", "German"}}));

  const auto po = ReadPo(kLangSources / "de.po");
  SetGuiLanguage("de");
  for (const TResourceString* text : ProgramTexts())
    EXPECT_EQ(ResStr(*text), po.at(std::string(text->Id())).Translation) << text->Id();
  EXPECT_EQ(GetStatusText(116), "Ungültiger Tag");
  const TFormatSettings names = TranslatedFormatSettings();
  EXPECT_EQ(names.LongDayNames[1], "Montag");
  EXPECT_EQ(names.ShortMonthNames[2], "Mär");

  SetGuiLanguage("en");
  EXPECT_EQ(GetStatusText(116), "Invalid tag");
  EXPECT_EQ(TranslatedFormatSettings().LongMonthNames[2], "March");
}

// Every text a window shows: captions, titles, tabs, list entries and actions.
std::vector<QString> ShownTexts(const QWidget& window) {
  std::vector<QString> texts{window.windowTitle()};
  for (const QWidget* widget : window.findChildren<QWidget*>()) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) texts.push_back(label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) texts.push_back(button->text());
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) texts.push_back(group->title());
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
      for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i));
    if (auto* tabs = qobject_cast<const QTabWidget*>(widget))
      for (int i = 0; i < tabs->count(); ++i) texts.push_back(tabs->tabText(i));
  }
  for (const QAction* action : window.findChildren<QAction*>()) texts.push_back(action->text());
  return texts;
}

struct TBothLanguages {
  std::set<QString> English, German;
  TBothLanguages() {
    const auto po = ReadPo(kLangSources / "de.po");
    for (const TResourceString* text : ProgramTexts()) {
      English.insert(QString::fromUtf8(text->English().data(), qsizetype(text->English().size())));
      German.insert(QString::fromStdString(po.at(std::string(text->Id())).Translation));
    }
  }
};

// The texts among Shown that belong to the other language only.
std::set<std::string> LeftOver(const std::vector<QString>& shown, const std::set<QString>& other,
                               const std::set<QString>& current) {
  std::set<std::string> left;
  for (const QString& text : shown)
    if (other.count(text) && !current.count(text)) left.insert(text.toStdString());
  return left;
}

TEST_F(TranslationGuiTest, SwitchingRetranslatesTheOpenWindowsAtOnce) {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  window.show();
  window.Methods().AddMethodClick("replace");
  TSettings settings(&window);
  settings.show();
  QApplication::processEvents();
  const QString englishTitle = settings.windowTitle();
  const TBothLanguages texts;
  const QWidget* const forms[] = {&window, &settings};

  SetGuiLanguage("de");
  EXPECT_EQ(settings.windowTitle(), "Einstellungen");
  EXPECT_EQ(window.Methods().MethodList[0].Header->TitleText().toStdString(), "1: Ersetzen");
  // A mode caption is one text, in the word order of its language.
  EXPECT_EQ(Control<QPushButton>(window, "btnFileMode").text(), "Dateien umbenennen");
  for (const QWidget* form : forms)
    EXPECT_EQ(LeftOver(ShownTexts(*form), texts.English, texts.German), std::set<std::string>())
        << form->objectName().toStdString();

  SetGuiLanguage("en");
  EXPECT_EQ(settings.windowTitle(), englishTitle);
  EXPECT_EQ(window.Methods().MethodList[0].Header->TitleText().toStdString(), "1: Replace");
  for (const QWidget* form : forms)
    EXPECT_EQ(LeftOver(ShownTexts(*form), texts.German, texts.English), std::set<std::string>())
        << form->objectName().toStdString();
}

}  // namespace
}  // namespace qorv
