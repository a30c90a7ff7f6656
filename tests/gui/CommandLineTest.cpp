/*
 * Follows a command line from the dialog's state to the arguments qorvc receives. The first tests
 * compare the text of ShellQuote and BuildCommand, the next ones edit the dialog and read the
 * command it shows. The last ones save the command as a script, run it with the real shell and
 * read back what a stub qorvc was given. For these the stub has to be in the program folder before
 * the script runs, and the file name has to be queued in the services before the save button is
 * clicked.
 */
#include <sys/stat.h>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <cstdlib>
#include <filesystem>

#include "GuiTestSupport.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/CommandLineU.h"
#include "support/FakeExifTool.h"
#include "support/MoFileWriter.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using CommandLineTest = GuiTest;

TEST(ShellQuote, KeepsSafeWordsAndQuotesTheRest) {
  // Within single quotes the shell leaves everything as it is except the quote itself. That one
  // closes the quoting, follows as \' and opens it again: it's becomes 'it'\''s'. An empty value
  // turns into '' because it would otherwise vanish as an argument, and a leading ~ is quoted
  // because the shell would replace it with the home folder.
  const std::pair<const char*, const char*> cases[] = {
      {"/home/user/list.qorv", "/home/user/list.qorv"},
      {"a-b_c%d+e,f.g:h=i@j", "a-b_c%d+e,f.g:h=i@j"},
      {"", "''"},
      {"my list.qorv", "'my list.qorv'"},
      {"*.jpg", "'*.jpg'"},
      {"a;b;c", "'a;b;c'"},
      {"$HOME", "'$HOME'"},
      {"it's", "'it'\\''s'"},
      {"~/x", "'~/x'"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ShellQuote(in), out) << in;
}

TEST(BuildCommand, OptionsInOrderEmptyOnesLeftOut) {
  // Each case starts from a default state and names just what it changes, so an expected command
  // also shows that the untouched fields add nothing beyond -t and -m.
  auto state = [](auto change) {
    TCommandLineState s;
    change(s);
    return s;
  };
  struct Case {
    TCommandLineState State;
    const char* Folder;
    const char* Command;
  };
  // Items are joined with ";" whatever their line ends: "a\r\nb\rc\n" gives a;b;c; because CRLF
  // counts as one break and the break at the end leaves its own ";". The joined value has to be
  // quoted, since the shell would end the command at the first ";".
  const Case cases[] = {
      {{}, "/opt/q/", "/opt/q/qorvc -t files -m rename"},
      {{}, "/opt/my apps/", "'/opt/my apps/qorvc' -t files -m rename"},
      {state([](auto& s) { s.MethodListFile = "/m/my list.qorv"; }), "/q/",
       "/q/qorvc -e '/m/my list.qorv' -t files -m rename"},
      {state([](auto& s) { s.MethodListFile = "/m/list.qorv"; }), "/q/", "/q/qorvc -e /m/list.qorv -t files -m rename"},
      {state([](auto& s) { s.Source = TItemSource::List; s.Items = "a\nb\nc"; }), "/q/",
       "/q/qorvc -t files -f 'a;b;c' -m rename"},
      {state([](auto& s) { s.Source = TItemSource::List; s.Items = "a\r\nb\rc\n"; }), "/q/",
       "/q/qorvc -t files -f 'a;b;c;' -m rename"},
      // -s and -od appear once, without a value.
      {state([](auto& s) {
         // No source is set here, yet the path and its controls are used: the path is the default
         // source.
         s.Path = "/p";
         s.AlsoAddSubs = true;
         s.ItemMask = "*.jpg";
         s.OrderKey = "filename";
         s.OrderReverse = true;
         s.Folders = true;
       }),
       "/q/", "/q/qorvc -t folders -p /p -s -msk '*.jpg' -o filename -od -m rename"},
      // The path's controls count only with the path source; a reverse order needs an order.
      {state([](auto& s) {
         // The path is still filled in but belongs to another source, so -p is missing.
         // OrderReverse without an OrderKey gives no -od.
         s.Source = TItemSource::File;
         s.Path = "/p";
         s.FileContainingItems = "/i.txt";
         s.OrderReverse = true;
       }),
       "/q/", "/q/qorvc -t files -i /i.txt -m rename"},
      {state([](auto& s) {
         // Copying takes the destination along. The last case sets the same folder while renaming,
         // and there -d is left out.
         s.Mode = TBatchMode::Copy;
         s.DestinationFolder = "/d";
         s.LogFile = "/l.log";
       }),
       "/q/", "/q/qorvc -t files -m copy -d /d -l /l.log"},
      {state([](auto& s) { s.DestinationFolder = "/d"; }), "/q/", "/q/qorvc -t files -m rename"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildCommand(c.State, c.Folder), c.Command) << c.Command;
}

TEST_F(CommandLineTest, DialogBuildsAsItIsEdited) {
  TfrmCommandLine form;
  // The dialog takes qorvc from the program folder. The expected text goes through ShellQuote too,
  // as the folder's name may need quoting.
  const std::string program = GetAppFilePath(TAppFileKind::ProgramFolder) + "qorvc";
  // The text is read anew on each call, so every check sees the command as it stands after the
  // last edit, without a button having been pressed.
  auto command = [&form] { return form.edtCommand->toPlainText().toStdString(); };
  // No order is preselected, which is why the first command has no -o.
  EXPECT_EQ(form.cbItemOrder->currentIndex(), -1);
  EXPECT_EQ(command(), ShellQuote(program) + " -t files -m rename");
  EXPECT_FALSE(form.edtItems->isEnabled());

  form.rbListOfItems->setChecked(true);
  form.edtItems->setPlainText("a\nb\nc\n");
  EXPECT_TRUE(form.edtItems->isEnabled());
  EXPECT_FALSE(form.edtPath->isEnabled());
  EXPECT_EQ(command(), ShellQuote(program) + " -t files -f 'a;b;c;' -m rename");

  EXPECT_FALSE(form.edtDestinationFolder->isEnabled());
  form.cbBatchMode->setCurrentIndex(1);
  form.edtDestinationFolder->setText("/dest");
  EXPECT_TRUE(form.edtDestinationFolder->isEnabled());
  EXPECT_NE(command().find(" -m move -d /dest"), std::string::npos);
  // The typed "/dest" stays in the box when the mode goes back to renaming. The command has to
  // drop it because of the mode, not because the box is empty.
  form.cbBatchMode->setCurrentIndex(0);
  EXPECT_FALSE(form.edtDestinationFolder->isEnabled());
  EXPECT_EQ(command().find("-d"), std::string::npos);

  form.btnCopyCommand->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), command());
}

// The list shows each column's caption in the language in use; the command gets the English key that qorvc knows.
TEST_F(CommandLineTest, ItemOrderShowsTranslatedCaptionsAndSendsEnglishKeys) {
  const fs::path lang = GetAppFilePath(TAppFileKind::LangFolder);
  fs::create_directories(lang);
  // The catalogue has to be there before SetGuiLanguage loads it. In a .mo file the byte 4
  // separates the context from the text. The literals are split after some hex escapes because a
  // following hex digit, such as the F of "Filename" or the "e" after \x9F, would be read as part
  // of the escape.
  test::WriteFileBytes(lang / "de.mo", test::MoFile({{"column.columnnamename\x04" "Filename", "Dateiname"},
                                                     {"column.columnnamesize\x04" "Size", "Gr\xC3\xB6\xC3\x9F" "e"},
                                                     {"column.columnnamemodifieddate\x04" "Modified Date",
                                                      "\xC3\x84nderungsdatum"}}));
  SetGuiLanguage("de");
  TfrmCommandLine form;
  const int name = form.cbItemOrder->findText("Dateiname");
  ASSERT_GE(name, 0);
  EXPECT_GE(form.cbItemOrder->findText("Gr\xC3\xB6\xC3\x9F" "e"), 0);
  EXPECT_GE(form.cbItemOrder->findText("\xC3\x84nderungsdatum"), 0);
  // The entry is chosen by its translated caption, so the test does not depend on its place in the
  // list.
  form.cbItemOrder->setCurrentIndex(name);
  form.chkItemOrderReverse->setChecked(true);
  // The command is read while the captions are German, as that is when a caption could slip in
  // where the key belongs. The language is switched with the dialog still alive, so that its list
  // has to be filled again around the chosen entry.
  const std::string command = form.edtCommand->toPlainText().toStdString();
  SetGuiLanguage("en");
  EXPECT_NE(command.find(" -o filename -od "), std::string::npos) << command;
  // The chosen entry survives a switch of the language.
  EXPECT_EQ(form.cbItemOrder->currentText(), "Filename");
}

// The saved script, run by the shell, hands every value to qorvc unchanged as one argument.
TEST_F(CommandLineTest, SavedScriptPassesEveryValueAsOneArgument) {
  const fs::path program = GetAppFilePath(TAppFileKind::ProgramFolder);
  // A stub qorvc that records its arguments as the fake ExifTool does.
  test::WriteFileBytes(program / "qorvc",
                       "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$(dirname \"$0\")/argv\"\n");
  // The saved script calls the stub by its path, as it would the real qorvc, so the file needs the
  // execute permission. The stub ends each argument with a zero byte, which no argument can
  // contain, so spaces and line breaks in the values cannot blur where one ends.
  fs::permissions(program / "qorvc", fs::perms::owner_all);
  TfrmCommandLine form;
  // Between them the values hold what the shell would act on if unquoted: quotes of both kinds,
  // spaces, a variable, backticks, a wildcard, a semicolon and a backslash.
  form.edtMethodListFile->setText("/home/u/it's my list.qorv");
  form.edtPath->setText("/photos/$HOME `x`");
  form.chkAlsoAddSubs->setChecked(true);
  form.edtItemKask->setText("*.jpg");
  form.edtRegexItemMask->setText("^a;b\\d$");
  form.edtOutputToLog->setText("/tmp/\"log\" 1.log");

  const fs::path script = test::NewTempDir("out") / "run.sh";
  // The fake services hand out the queued answer in place of a file dialog, so it has to be there
  // before the click.
  services.Answers.push_back(QString::fromStdString(script.string()));
  form.btnSaveToBatFile->click();
  ASSERT_EQ(services.Count("save"), 1);
  const std::string text = test::ReadFileBytes(script);
  EXPECT_EQ(text, "#!/bin/sh\n" + form.edtCommand->toPlainText().toStdString() + "\n");
  struct stat info {};
  ASSERT_EQ(stat(script.c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR);

  // A status of 0 means that the shell ran the script to its end. Without this check, the
  // arguments read below could be missing for a reason the comparison would not show.
  ASSERT_EQ(std::system(("/bin/sh '" + script.string() + "'").c_str()), 0);
  // The order is that of BuildCommand, not that in which the boxes were filled, and -s stands
  // alone without a value.
  EXPECT_EQ(test::FakeExifToolArgv(program),
            (std::vector<std::string>{"-e", "/home/u/it's my list.qorv", "-t", "files", "-p", "/photos/$HOME `x`",
                                      "-s", "-msk", "*.jpg", "-r", "^a;b\\d$", "-m", "rename", "-l",
                                      "/tmp/\"log\" 1.log"}));
}

// Characters that the text box turns into a line break or a space reach qorvc, the clipboard and the script as
// they are: otherwise the script would rename another path.
TEST_F(CommandLineTest, HostileCharactersReachQorvcUnchanged) {
  const fs::path program = GetAppFilePath(TAppFileKind::ProgramFolder);
  test::WriteFileBytes(program / "qorvc",
                       "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$(dirname \"$0\")/argv\"\n");
  fs::permissions(program / "qorvc", fs::perms::owner_all);
  const fs::path script = test::NewTempDir("out") / "run.sh";
  const std::pair<const char*, std::string> cases[] = {
      {"no-break space", "\xC2\xA0"}, {"CR", "\r"},   {"CRLF", "\r\n"}, {"LF", "\n"},
      {"U+2028", "\xE2\x80\xA8"},     {"U+2029", "\xE2\x80\xA9"}, {"U+FDD0", "\xEF\xB7\x90"},
  };
  for (const auto& [what, hostile] : cases) {
    SCOPED_TRACE(what);
    TfrmCommandLine form;
    const std::string path = "/photos/a" + hostile + "b";
    // The log name has single quotes next to the hostile character, so the quoting and the keeping
    // of the character are tested on one value.
    const std::string log = "/logs/" + hostile + "'x'.log";
    form.edtPath->setText(QString::fromStdString(path));
    form.edtOutputToLog->setText(QString::fromStdString(log));
    form.btnCopyCommand->click();
    services.Answers.push_back(QString::fromStdString(script.string()));
    form.btnSaveToBatFile->click();
    const std::string text = test::ReadFileBytes(script);
    // The script is compared with the clipboard and not with edtCommand: toPlainText turns
    // no-break spaces into spaces and U+2028 or U+2029 into line feeds, so the box cannot show the
    // command faithfully.
    EXPECT_EQ("#!/bin/sh\n" + QGuiApplication::clipboard()->text().toStdString() + "\n", text);
    ASSERT_EQ(std::system(("/bin/sh '" + script.string() + "'").c_str()), 0);
    // The value has to come back byte for byte as a single argument, even where it spans two lines
    // of the script.
    EXPECT_EQ(test::FakeExifToolArgv(program),
              (std::vector<std::string>{"-t", "files", "-p", path, "-m", "rename", "-l", log}));
  }

  // A line of the items list keeps its no-break space.
  TfrmCommandLine form;
  form.rbListOfItems->setChecked(true);
  // The literal is split because the "b" would otherwise count as a hex digit of \xA0. The line
  // feed between the items becomes ";", while the no-break space within the first one has to stay.
  form.edtItems->setPlainText(QString::fromStdString("/a\xC2\xA0" "b\n/c"));
  services.Answers.push_back(QString::fromStdString(script.string()));
  form.btnSaveToBatFile->click();
  ASSERT_EQ(std::system(("/bin/sh '" + script.string() + "'").c_str()), 0);
  EXPECT_EQ(test::FakeExifToolArgv(program),
            (std::vector<std::string>{"-t", "files", "-f", "/a\xC2\xA0" "b;/c", "-m", "rename"}));
}

}  // namespace
}  // namespace qorv
