/*
 * Runs command-line words at three levels: the walk over the words with recording actions,
 * ClearSettings with its wait and restart passed in as functions, and the built Qorvane as a child
 * process. The child runs without display variables and with configuration and data folders made
 * afresh for each test. The test process holds the same environment, so its own calls to
 * TShellRegistration and handover look at the files the child has written. Values set through
 * TScopedEnv must therefore stay alive until the last check.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Stuff_AppFiles.h"
#include "gui/app/CommandLineController.h"
#include "platform/HandOver.h"
#include "platform/ShellRegistration.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

// Each word records its name instead of acting.
struct TRecordingActions {
  std::vector<std::string> Done;
  // The lambdas keep a pointer to this recorder, so it must outlive the actions and stay where it
  // is. The list is positional: its order has to match the order in which TCommandLineActions
  // takes its words, or a word would record another one's name.
  TCommandLineActions Actions() {
    auto record = [this](const char* word) { return [this, word] { Done.emplace_back(word); }; };
    return {record("registercontextmenu"), record("unregistercontextmenu"), record("addfileassociation"),
            record("removefileassociation"), record("clearsettings")};
  }
};

// The result tells whether all words were known, not whether something was done. An unknown word
// does not stop the walk: in the case starting with "x" both later words still run, yet Process
// returns false. Words match exactly, so "ClearSettings" and a word with a trailing space do
// nothing, and a repeated word runs once for each time it is given.
TEST(CommandLineController, PerformsExactWordsInOrder) {
  struct Case {
    std::vector<std::string> Args;
    bool AllWords;
    std::vector<std::string> Done;
  };
  const Case cases[] = {
      {{"registercontextmenu", "addfileassociation"}, true, {"registercontextmenu", "addfileassociation"}},
      {{"addfileassociation", "/tmp/photo.jpg"}, false, {"addfileassociation"}},
      {{"ClearSettings"}, false, {}},
      {{"clearsettings", "clearsettings"}, true, {"clearsettings", "clearsettings"}},
      {{"x", "removefileassociation", "unregistercontextmenu"}, false, {"removefileassociation", "unregistercontextmenu"}},
      {{"addfileassociation "}, false, {}},
  };
  for (const Case& c : cases) {
    TRecordingActions recorder;
    // The failure message names the case by its first word, so each case needs at least one
    // argument.
    EXPECT_EQ(TCommandLineController(recorder.Actions()).Process(c.Args), c.AllWords) << c.Args.front();
    EXPECT_EQ(recorder.Done, c.Done) << c.Args.front();
  }
}

TEST(CommandLineController, FailingWordEndsTheWalk) {
  TRecordingActions recorder;
  TCommandLineActions actions = recorder.Actions();
  // This replaces the recording action, so the failing word leaves no trace in Done. An empty Done
  // at the end therefore proves that "clearsettings", which still records, was not reached after
  // the throw.
  actions.AddFileAssociation = [] { throw std::runtime_error("no"); };
  EXPECT_THROW(TCommandLineController(actions).Process({"addfileassociation", "clearsettings"}), std::runtime_error);
  EXPECT_TRUE(recorder.Done.empty());
}

TEST(CommandLineController, ClearSettingsWaitsDeletesAndRestarts) {
  test::TScopedEnv config("XDG_CONFIG_HOME", test::NewTempDir("config").string());
  // The folders are set up again after XDG_CONFIG_HOME has changed, so that the paths asked for
  // below lie in this test's temporary folders and the deletion cannot reach a user's real
  // settings.
  appfiles::testing::ResetAppFolders(test::NewTempDir("exe").string() + "/");
  // The second round writes neither file, and the first round has deleted both, so it covers a
  // start where there is nothing to delete.
  for (bool filesExist : {true, false}) {
    const fs::path settings = GetAppFilePath(TAppFileKind::SettingsFile);
    const fs::path methods = GetAppFilePath(TAppFileKind::LastMethodsFile);
    const fs::path other = GetAppFilePath(TAppFileKind::UpdateStateFile);
    // The update state is written in both rounds to show that the deletion takes the settings and
    // last methods files and leaves other files of the program alone.
    test::WriteFileBytes(other, "[update]");
    if (filesExist) {
      test::WriteFileBytes(settings, "{}");
      test::WriteFileBytes(methods, "{}");
    }
    std::vector<std::string> events;
    // The wait is recorded instead of slept, so the three seconds cost the test no time. Both
    // functions append to one vector, which makes the order of the two steps visible as well.
    ClearSettings([&](std::chrono::milliseconds ms) { events.push_back("wait " + std::to_string(ms.count())); },
                  [&](const std::string& exe, const std::string& arg) {
                    events.push_back("start " + exe + "|" + arg);
                    // The files are gone before the new instance starts.
                    EXPECT_FALSE(fs::exists(settings));
                    EXPECT_FALSE(fs::exists(methods));
                  });
    // The text ends in "|" because the new instance gets an empty argument: passing
    // "clearsettings" on would make it clear and restart again.
    EXPECT_EQ(events, (std::vector<std::string>{"wait 3000", "start " + GetExeFileName() + "|"}));
    EXPECT_TRUE(fs::exists(other));
  }
  appfiles::testing::ResetAppFolders("");
}

// The built program, without a display: its words need none.
class QorvaneWords : public testing::Test {
 protected:
  // The shell takes the program's path as $0 and the words as $@, so each word arrives as one
  // argument without being split or expanded. With exec the program takes the shell's place, and
  // the exit status is its own. 2>&1 puts its error output into the same text, which the tests
  // search and print on failure.
  ProcessResult Run(const std::vector<std::string>& words, std::string& output) {
    std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" 2>&1", QORV_BUILD_DIR "/Qorvane"};
    args.insert(args.end(), words.begin(), words.end());
    return RunProcess("/bin/sh", args, std::chrono::seconds(60), output);
  }
  // An empty optional removes the variable rather than setting it to nothing. As members these
  // overrides cover the whole test body and are undone when the fixture goes, which googletest
  // builds anew for each test.
  test::TScopedEnv display_{"DISPLAY", std::nullopt};
  test::TScopedEnv wayland_{"WAYLAND_DISPLAY", std::nullopt};
  test::TScopedEnv platform_{"QT_QPA_PLATFORM", std::nullopt};
  test::TScopedEnv config_{"XDG_CONFIG_HOME", test::NewTempDir("config").string()};
  test::TScopedEnv data_{"XDG_DATA_HOME", test::NewTempDir("data").string()};
};

TEST_F(QorvaneWords, FailingWordPrintsErrorAndExitsOne) {
  // A data folder that is a file: no entry can be written.
  const fs::path blocked = test::NewTempDir("blocked") / "file";
  test::WriteFileBytes(blocked, "");
  // This override lies on top of the fixture's data_ and ends before it, so the variables are put
  // back in reverse order.
  test::TScopedEnv data("XDG_DATA_HOME", blocked.string());
  std::string output;
  ProcessResult result = Run({"registercontextmenu"}, output);
  // The way the process ended is checked apart from its status, so that a crash or a timeout is
  // not taken for an orderly exit with 1.
  EXPECT_EQ(result.Ending, ProcessResult::End::Exited);
  EXPECT_EQ(result.ExitStatus, 1);
  // Searching backwards from position 0 can match at the very start and nowhere else, so this asks
  // whether the output begins with "Error: ".
  EXPECT_EQ(output.rfind("Error: ", 0), 0u) << output;
}

TEST_F(QorvaneWords, FileAssociationIsAddedThenRemoved) {
  const fs::path data = std::getenv("XDG_DATA_HOME");
  const fs::path config = std::getenv("XDG_CONFIG_HOME");
  const fs::path package = data / "mime/packages/QorvaneFile.xml";
  const fs::path entry = data / "applications/QorvaneFile.desktop";
  const fs::path defaults = config / "mimeapps.list";
  // Another program's association is there beforehand. It has to survive both the adding and the
  // removing, which shows that the file is edited and not replaced.
  test::WriteFileBytes(defaults, "[Default Applications]\ntext/plain=editor.desktop;\n");

  std::string output;
  ProcessResult added = Run({"addfileassociation"}, output);
  EXPECT_TRUE(added.Succeeded()) << output;
  EXPECT_TRUE(fs::exists(package));
  EXPECT_TRUE(fs::exists(entry));
  const std::string defaultsText = test::ReadFileBytes(defaults);
  EXPECT_NE(defaultsText.find("application/x-qorvane=QorvaneFile.desktop;"), std::string::npos) << defaultsText;
  EXPECT_NE(defaultsText.find("text/plain=editor.desktop;"), std::string::npos) << defaultsText;

  ProcessResult removed = Run({"removefileassociation"}, output);
  EXPECT_TRUE(removed.Succeeded()) << output;
  EXPECT_FALSE(fs::exists(package));
  EXPECT_FALSE(fs::exists(entry));
  const std::string after = test::ReadFileBytes(defaults);
  // The search is for the type without "=", so a key left behind with an empty value would fail
  // too.
  EXPECT_EQ(after.find("application/x-qorvane"), std::string::npos) << after;
  EXPECT_NE(after.find("text/plain=editor.desktop;"), std::string::npos) << after;
}

TEST_F(QorvaneWords, ContextMenuEntriesAreWrittenThenRemovedAndThePathStays) {
  const fs::path data = std::getenv("XDG_DATA_HOME");
  const fs::path config = std::getenv("XDG_CONFIG_HOME");
  std::string output;
  ASSERT_TRUE(Run({"registercontextmenu"}, output).Succeeded()) << output;
  // This asks in the test process, not in the child: it finds the entries because both resolve the
  // same XDG folders.
  EXPECT_TRUE(TShellRegistration::IsContextMenuRegistered());
  const std::string kio = test::ReadFileBytes(data / "kio/servicemenus/QorvGUID_ContextMenuEntry64.desktop");
  // QORV_BUILD_DIR is a string literal that the compiler joins with its neighbours. The desktop
  // entry puts the program in double quotes, while the Caja script below uses the shell's single
  // quotes.
  EXPECT_NE(kio.find("Exec=\"" QORV_BUILD_DIR "/qorvcm64\" %F\n"), std::string::npos) << kio;
  EXPECT_NE(kio.find("Name=Add to Qorvane\n"), std::string::npos);
  EXPECT_NE(kio.find("Name[de]=Zu Qorvane hinzuf\xC3\xBCgen\n"), std::string::npos) << kio;
  const std::string nemo = test::ReadFileBytes(data / "nemo/actions/QorvGUID_ContextMenuEntry64.nemo_action");
  EXPECT_NE(nemo.find("Comment[de]=Ausgew\xC3\xA4hlte Elemente zu Qorvane hinzuf\xC3\xBCgen\n"), std::string::npos)
      << nemo;
  // The mask leaves the owner's execute bit alone, so the comparison with none fails if the
  // service menu file was written without it.
  EXPECT_NE(fs::status(data / "kio/servicemenus/QorvGUID_ContextMenuEntry64.desktop").permissions() &
              fs::perms::owner_exec, fs::perms::none);
  EXPECT_TRUE(fs::exists(data / "nemo/actions/QorvGUID_ContextMenuEntry64.nemo_action"));
  const std::string script = test::ReadFileBytes(config / "caja/scripts/Add to Qorvane");
  EXPECT_NE(script.find("exec '" QORV_BUILD_DIR "/qorvcm64' \"$@\""), std::string::npos) << script;
  EXPECT_TRUE(fs::exists(data / "nautilus/scripts/Add to Qorvane"));
  EXPECT_EQ(handover::ReadProgramPath(), QORV_BUILD_DIR "/Qorvane");

  ASSERT_TRUE(Run({"unregistercontextmenu"}, output).Succeeded()) << output;
  EXPECT_FALSE(TShellRegistration::IsContextMenuRegistered());
  for (const std::string& file : TShellRegistration::ContextMenuFiles()) EXPECT_FALSE(fs::exists(file)) << file;
  // Unregistering removes the menu files but not the recorded program path, which still reads the
  // same as after registering.
  EXPECT_EQ(handover::ReadProgramPath(), QORV_BUILD_DIR "/Qorvane");
}

// A script's name is its menu entry: a German desktop gets German scripts, and registering again on an English one
// leaves only the English ones.
TEST_F(QorvaneWords, ScriptEntriesAreNamedInTheDesktopsLanguage) {
  const fs::path data = std::getenv("XDG_DATA_HOME");
  const fs::path config = std::getenv("XDG_CONFIG_HOME");
  const fs::path german = "Zu Qorvane hinzuf\xC3\xBCgen";
  std::string output;
  {
    // The override ends with the block, so the next registration runs under the surrounding locale
    // again, which has to give the English names.
    test::TScopedEnv locale("LC_ALL", "de_DE.UTF-8");
    ASSERT_TRUE(Run({"registercontextmenu"}, output).Succeeded()) << output;
    EXPECT_TRUE(TShellRegistration::IsContextMenuRegistered());
  }
  EXPECT_TRUE(fs::exists(data / "nautilus/scripts" / german));
  EXPECT_TRUE(fs::exists(config / "caja/scripts" / german));
  EXPECT_FALSE(fs::exists(data / "nautilus/scripts/Add to Qorvane"));

  ASSERT_TRUE(Run({"registercontextmenu"}, output).Succeeded()) << output;
  EXPECT_TRUE(fs::exists(data / "nautilus/scripts/Add to Qorvane"));
  EXPECT_FALSE(fs::exists(data / "nautilus/scripts" / german));
  EXPECT_FALSE(fs::exists(config / "caja/scripts" / german));

  {
    test::TScopedEnv locale("LC_ALL", "de_DE.UTF-8");
    ASSERT_TRUE(Run({"registercontextmenu"}, output).Succeeded()) << output;
  }
  // The entries were registered in German and are removed outside the German block, so the removal
  // has to find scripts whose names differ from those of the current language.
  ASSERT_TRUE(Run({"unregistercontextmenu"}, output).Succeeded()) << output;
  // is_empty throws for a path that does not exist, so this also requires that the script folders
  // themselves stay.
  EXPECT_TRUE(fs::is_empty(data / "nautilus/scripts"));
  EXPECT_TRUE(fs::is_empty(config / "caja/scripts"));
}

}  // namespace
}  // namespace qorv
