// The translations that ship: the template and de.po against the texts the program declares, the compiled de.mo as
// the program loads it, and a language switch with windows open.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <iterator>
#include <set>
#include <sstream>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "items/Lang.h"
#include "base/ResourceStrings.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/SelectLanguageU.h"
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
  std::string Plural;                     // msgid_plural; empty for a text without plural forms
  std::vector<std::string> Translations;  // msgstr, or msgstr[0], msgstr[1], ...
  std::vector<std::string> References;    // the files of the "#:" lines
  bool Fuzzy = false;
  // The translation, or its first plural form.
  const std::string& Translation() const {
    static const std::string none;
    return Translations.empty() ? none : Translations.front();
  }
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
  static const std::regex pluralForm(R"(msgstr\[(\d+)\] (.*))");
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      flush();
    } else if (line.rfind("#,", 0) == 0) {
      message.Fuzzy = line.find("fuzzy") != std::string::npos;
    } else if (line.rfind("#: ", 0) == 0) {
      std::istringstream references(line.substr(3));
      for (std::string reference; references >> reference;)
        message.References.push_back(reference.substr(0, reference.rfind(':')));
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
      field = &message.Translations.emplace_back(unquote(line.substr(7)));
    } else if (std::regex_match(line, match, pluralForm)) {
      const std::size_t form = std::stoul(match[1]);
      EXPECT_EQ(form, message.Translations.size()) << path << ": " << context << " numbers its forms out of order";
      field = &message.Translations.emplace_back(unquote(match[2]));
    } else if (line[0] == '"' && field) {
      *field += unquote(line);
    }
  }
  flush();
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
  for (const auto& [id, message] : pot)
    EXPECT_TRUE(FindResourceString(id)) << id << ": the template holds a text that nobody declares";
}

// The number of plural forms that a .po file's header declares.
std::size_t PluralForms(const fs::path& path) {
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::smatch match;
  if (!std::regex_search(text, match, std::regex(R"(Plural-Forms: nplurals=(\d+);)"))) return 0;
  return std::stoul(match[1]);
}

TEST(Translations, GermanTranslatesEveryTextAndKeepsWhatTheCodeNeeds) {
  const auto po = ReadPo(kLangSources / "de.po");
  const std::size_t pluralForms = PluralForms(kLangSources / "de.po");
  EXPECT_EQ(pluralForms, 2u);
  for (const TResourceString* text : ProgramTexts()) {
    auto it = po.find(std::string(text->Id()));
    if (it == po.end()) {
      ADD_FAILURE() << text->Id() << " has no German text";
      continue;
    }
    const TPoMessage& message = it->second;
    EXPECT_EQ(message.Id, text->English()) << text->Id() << ": update de.po from the template";
    EXPECT_EQ(message.Plural, text->EnglishPlural()) << text->Id() << ": update de.po from the template";
    EXPECT_FALSE(message.Fuzzy) << text->Id();
    // A text with plural forms has one translation per form of the language, each keeping what the code needs of
    // the singular or of the plural.
    EXPECT_EQ(message.Translations.size(), message.Plural.empty() ? 1 : pluralForms) << text->Id();
    for (const std::string& translation : message.Translations) {
      EXPECT_FALSE(translation.empty()) << text->Id();
      const auto kept = Placeholders(translation);
      EXPECT_TRUE(kept == Placeholders(message.Id) || (!message.Plural.empty() && kept == Placeholders(message.Plural)))
          << text->Id() << ": \"" << translation << "\"";
    }
  }
}

// The references follow the sources when folders move: the template's name files that exist, and de.po has been
// brought up to date with it (make-pot.py, then msgmerge, as the README says).
TEST(Translations, ReferencesNameTheSources) {
  const auto pot = ReadPo(kLangSources / "qorvane.pot");
  const auto po = ReadPo(kLangSources / "de.po");
  for (const auto& [id, message] : pot) {
    for (const std::string& reference : message.References)
      EXPECT_TRUE(fs::is_regular_file(kLangSources / ".." / ".." / reference)) << id << ": " << reference;
    if (auto it = po.find(id); it != po.end()) {
      EXPECT_EQ(it->second.References, message.References) << id;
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
  EXPECT_EQ(TLang::GetLanguages(), (std::vector<TLanguage>{{"de", "Deutsch"}, {"en", "English"}}));
  TSelectLanguage dialog;
  EXPECT_EQ(dialog.cbLanguage->itemText(0), "Deutsch");
  EXPECT_EQ(dialog.cbLanguage->itemText(1), "English");

  const auto po = ReadPo(kLangSources / "de.po");
  SetGuiLanguage("de");
  for (const TResourceString* text : ProgramTexts())
    EXPECT_EQ(ResStr(*text), po.at(std::string(text->Id())).Translation()) << text->Id();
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
      // A language's name reads the same in every language.
      if (text->Id() == "lang.languagename") continue;
      English.insert(QString::fromUtf8(text->English().data(), qsizetype(text->English().size())));
      German.insert(QString::fromStdString(po.at(std::string(text->Id())).Translation()));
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
  EXPECT_EQ(window.Methods().MethodList()[0].Header->TitleText().toStdString(), "1: Ersetzen");
  // A mode caption is one text, in the word order of its language.
  EXPECT_EQ(Control<QPushButton>(window, "btnFileMode").text(), "Dateien umbenennen");
  for (const QWidget* form : forms)
    EXPECT_EQ(LeftOver(ShownTexts(*form), texts.English, texts.German), std::set<std::string>())
        << form->objectName().toStdString();

  SetGuiLanguage("en");
  EXPECT_EQ(settings.windowTitle(), englishTitle);
  EXPECT_EQ(window.Methods().MethodList()[0].Header->TitleText().toStdString(), "1: Replace");
  for (const QWidget* form : forms)
    EXPECT_EQ(LeftOver(ShownTexts(*form), texts.German, texts.English), std::set<std::string>())
        << form->objectName().toStdString();
}

// Every text that Root and what it holds show, by where each sits (the chain of class, name and place among its
// like siblings): captions, titles, tooltips, placeholders, list entries, tabs, column headers, menus and actions.
void CollectTexts(const QObject& object, const std::string& place, std::map<std::string, QString>& texts) {
  auto put = [&](const char* what, const QString& text) {
    if (!text.isEmpty()) texts[place + " " + what] = text;
  };
  if (auto* widget = qobject_cast<const QWidget*>(&object)) {
    put("title", widget->windowTitle());
    put("tooltip", widget->toolTip());
    put("status", widget->statusTip());
  }
  if (auto* label = qobject_cast<const QLabel*>(&object)) put("text", label->text());
  if (auto* button = qobject_cast<const QAbstractButton*>(&object)) put("text", button->text());
  if (auto* group = qobject_cast<const QGroupBox*>(&object)) put("text", group->title());
  if (auto* menu = qobject_cast<const QMenu*>(&object)) put("text", menu->title());
  if (auto* edit = qobject_cast<const QLineEdit*>(&object)) {
    put("text", edit->text());
    put("placeholder", edit->placeholderText());
  }
  if (auto* edit = qobject_cast<const QPlainTextEdit*>(&object)) put("placeholder", edit->placeholderText());
  if (auto* edit = qobject_cast<const QTextEdit*>(&object)) put("placeholder", edit->placeholderText());
  if (auto* combo = qobject_cast<const QComboBox*>(&object))
    for (int i = 0; i < combo->count(); ++i) put(("entry " + std::to_string(i)).c_str(), combo->itemText(i));
  if (auto* tabs = qobject_cast<const QTabBar*>(&object))
    for (int i = 0; i < tabs->count(); ++i) put(("tab " + std::to_string(i)).c_str(), tabs->tabText(i));
  if (auto* view = qobject_cast<const QAbstractItemView*>(&object); view && view->model()) {
    const QAbstractItemModel& model = *view->model();
    for (int column = 0; column < model.columnCount(); ++column) {
      put(("header " + std::to_string(column)).c_str(), model.headerData(column, Qt::Horizontal).toString());
      for (int row = 0; row < std::min(model.rowCount(), 50); ++row)
        put(("cell " + std::to_string(row) + "," + std::to_string(column)).c_str(),
            model.index(row, column).data().toString());
    }
  }
  if (auto* action = qobject_cast<const QAction*>(&object)) {
    put("text", action->text());
    put("tooltip", action->toolTip());
  }
  std::map<std::string, int> seen;
  for (const QObject* child : object.children()) {
    const std::string kind = std::string(child->metaObject()->className()) + ":" + child->objectName().toStdString();
    CollectTexts(*child, place + "/" + kind + "#" + std::to_string(seen[kind]++), texts);
  }
}

std::map<std::string, QString> TextsByPlace(const QObject& root) {
  std::map<std::string, QString> texts;
  CollectTexts(root, root.objectName().toStdString(), texts);
  return texts;
}

// Forms fill their texts when they are made and again on a switch: a start in German must not leave the first
// ones English.
TEST_F(TranslationGuiTest, AStartInGermanShowsWhatASwitchToGermanShows) {
  TQorvMainOptions options;
  options.QueryExifTool = false;
  options.SettingsRead = true;
  std::map<std::string, QString> started;
  Config().Language = "de";
  {
    TQorvMain window(options);
    window.show();
    window.Methods().AddMethodClick("replace");
    QApplication::processEvents();
    started = TextsByPlace(window);
  }
  Config().Language = "en";
  TQorvMain window(options);
  window.show();
  window.Methods().AddMethodClick("replace");
  QApplication::processEvents();
  const std::map<std::string, QString> english = TextsByPlace(window);
  SetGuiLanguage("de");
  QApplication::processEvents();
  const std::map<std::string, QString> switched = TextsByPlace(window);

  EXPECT_NE(english, switched);
  std::set<std::string> places;
  for (const auto& [place, text] : started) places.insert(place);
  for (const auto& [place, text] : switched) places.insert(place);
  for (const std::string& place : places) {
    const QString a = started.count(place) ? started.at(place) : "(none)";
    const QString b = switched.count(place) ? switched.at(place) : "(none)";
    EXPECT_EQ(a.toStdString(), b.toStdString()) << place;
  }
}

// Qt's own file dialog, key names and box buttons follow the language, and follow a switch while open.
TEST_F(TranslationGuiTest, QtsOwnTextsFollowTheLanguage) {
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
    GTEST_SKIP() << "Qt's German texts (qtbase_de.qm, Debian package qt6-translations-l10n) are not installed";
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  auto& lookIn = Control<QLabel>(dialog, "lookInLabel");
  auto& fileName = Control<QLabel>(dialog, "fileNameLabel");
  auto& fileType = Control<QLabel>(dialog, "fileTypeLabel");
  auto& buttons = Control<QDialogButtonBox>(dialog, "buttonBox");
  EXPECT_EQ(lookIn.text(), "Look in:");

  SetGuiLanguage("de");
  EXPECT_EQ(lookIn.text(), "Suchen in:");
  EXPECT_EQ(fileName.text(), "Datei&name:");
  EXPECT_EQ(fileType.text(), "Dateien des Typs:");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
  EXPECT_EQ(QKeySequence("Ctrl+A").toString(QKeySequence::NativeText), "Strg+A");
  QFileDialog saving;
  saving.setOption(QFileDialog::DontUseNativeDialog);
  saving.setAcceptMode(QFileDialog::AcceptSave);
  EXPECT_EQ(Control<QDialogButtonBox>(saving, "buttonBox").button(QDialogButtonBox::Save)->text(), "S&peichern");

  SetGuiLanguage("en");
  EXPECT_EQ(lookIn.text(), "Look in:");
  EXPECT_EQ(QKeySequence("Ctrl+A").toString(QKeySequence::NativeText), "Ctrl+A");

  // A language that Qt has no texts for leaves them English, not in the language before it.
  SetGuiLanguage("de");
  SetGuiLanguage("xx");
  EXPECT_EQ(lookIn.text(), "Look in:");
  EXPECT_EQ(QKeySequence("Ctrl+A").toString(QKeySequence::NativeText), "Ctrl+A");
}

}  // namespace
}  // namespace qorv
