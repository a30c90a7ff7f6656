/*
 * Registers and unregisters the .qorv type for one user and checks what lands on disk: a MIME
 * package, a desktop entry and a default in mimeapps.list. The fixture points the XDG data and
 * configuration folders at temporary ones, so each test starts with nothing registered. The
 * registration lives in those files and not in the TFileAssociation object, which is why many
 * tests write with one temporary and ask another.
 */
#include "platform/FileAssociation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "platform/Stuff_AppFiles.h"
#include "platform/MimeTypes.h"
#include "platform/Process.h"
#include "platform/ShellRegistration.h"
#include "support/TestSupport.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

class FileAssociation : public testing::Test {
 protected:
  // Declared before the scoped variables: members are initialized in this order, and the variables
  // take their values from these two paths.
  const fs::path data_ = test::NewTempDir("data");
  const fs::path config_ = test::NewTempDir("config");
  const test::TScopedEnv dataEnv_{"XDG_DATA_HOME", data_.string()};
  const test::TScopedEnv configEnv_{"XDG_CONFIG_HOME", config_.string()};

  fs::path Package() const { return data_ / "mime/packages/QorvaneFile.xml"; }
  fs::path DesktopFile() const { return data_ / "applications/QorvaneFile.desktop"; }
  fs::path MimeApps() const { return config_ / "mimeapps.list"; }

  // Returns the raw value, still escaped, or "" without an Exec line. The leading newline in the
  // search keeps a key such as TryExec from matching, and 6 is the length of the searched text. If
  // no newline ends the value, substr stops at the end of the file.
  std::string ExecValue() const {
    const std::string text = test::ReadFileBytes(DesktopFile());
    const std::size_t at = text.find("\nExec=");
    if (at == std::string::npos) return {};
    const std::size_t start = at + 6;
    return text.substr(start, text.find('\n', start) - start);
  }
};

// The arguments that a desktop runs for an Exec value: the value's escapes first, then its quoting.
std::vector<std::string> ExecArguments(std::string_view value) {
  // First pass: \s, \n, \t and \r become their characters, another escaped character stands for
  // itself, and a lone backslash at the end is kept. So "\\$HOME" in the file, quotes included,
  // becomes "\$HOME", which the second pass reads as $HOME.
  std::string unescaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      unescaped += value[i];
      continue;
    }
    const char c = value[++i];
    unescaped += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  // Second pass: unquoted spaces separate arguments. Only quoted text is decoded further, so a
  // bare %f comes out as the two characters that the test expects.
  std::vector<std::string> args;
  for (std::size_t i = 0; i < unescaped.size();) {
    if (unescaped[i] == ' ') {
      ++i;
      continue;
    }
    std::string arg;
    if (unescaped[i] == '"') {
      for (++i; i < unescaped.size() && unescaped[i] != '"'; ++i) {
        if (unescaped[i] == '\\') ++i;
        else if (unescaped[i] == '%') ++i;  // "%%" inside quotes is one "%"
        arg += unescaped[i];
      }
      ++i;
    } else {
      while (i < unescaped.size() && unescaped[i] != ' ') arg += unescaped[i++];
    }
    args.push_back(arg);
  }
  return args;
}

TEST_F(FileAssociation, AssociateWritesTypeEntryAndDefault) {
  TFileAssociation association("/opt/qorvane/Qorvane");
  EXPECT_FALSE(association.IsAssociated());
  association.Associate();
  EXPECT_TRUE(association.IsAssociated());

  const std::string package = test::ReadFileBytes(Package());
  EXPECT_NE(package.find("<mime-type type=\"application/x-qorvane\">"), std::string::npos);
  EXPECT_NE(package.find("<glob pattern=\"*.qorv\"/>"), std::string::npos);
  EXPECT_NE(package.find("<sub-class-of type=\"application/json\"/>"), std::string::npos);
  const std::string entry = test::ReadFileBytes(DesktopFile());
  EXPECT_NE(entry.find("\nMimeType=application/x-qorvane;\n"), std::string::npos);
  EXPECT_NE(entry.find("Qorvane.svg\n"), std::string::npos);
  // There was no list before, so the whole file is the section and its one line.
  EXPECT_EQ(test::ReadFileBytes(MimeApps()), "[Default Applications]\napplication/x-qorvane=QorvaneFile.desktop;\n");

  // The desktop's own tools accept the package: the type's name reaches the MIME database.
  if (!FindProgramOnPath("update-mime-database").empty()) {
    EXPECT_EQ(TMimeDatabase({(data_ / "mime").string()}).FileTypeName("list.qorv"), "Qorvane file");
  }
}

// The user's MIME package is the one that the installation ships, byte for byte, and it names the type that the
// desktop entry and the default application name.
TEST_F(FileAssociation, UsersPackageIsTheShippedOne) {
  TFileAssociation("/opt/qorvane/Qorvane").Associate();
  const std::string shipped = test::ReadFileBytes(fs::path(QORV_TEST_SOURCE_DIR) / ".." / "resources" / "desktop" /
                                                  (std::string(kDesktopEntryId) + ".xml"));
  EXPECT_EQ(test::ReadFileBytes(Package()), shipped);
  EXPECT_NE(shipped.find("<mime-type type=\"" + std::string(kQorvMimeType) + "\">"), std::string::npos);
}

TEST_F(FileAssociation, IsAssociatedOnlyForTheSameProgramInAnyLetterCase) {
  TFileAssociation("/opt/qorvane/Qorvane").Associate();
  EXPECT_TRUE(TFileAssociation("/OPT/Qorvane/QORVANE").IsAssociated());
  EXPECT_FALSE(TFileAssociation("/home/me/qorvane/Qorvane").IsAssociated());
  // The settings ask for the running program.
  EXPECT_FALSE(TShellRegistration::IsFileAssociationRegistered());
  // A user has a single desktop entry, so registering the running program replaces the one from
  // /opt.
  TFileAssociation(GetExeFileName()).Associate();
  EXPECT_TRUE(TShellRegistration::IsFileAssociationRegistered());
  TFileAssociation("/opt/qorvane/Qorvane").Associate();

  // The entry names the right program again, so the missing package alone must make the answer
  // false.
  fs::remove(Package());
  EXPECT_FALSE(TFileAssociation("/opt/qorvane/Qorvane").IsAssociated());
}

// An installation whose share folder the desktop reads registers the type for every user: a second, per-user copy
// would only outlive the package.
TEST_F(FileAssociation, InstallationThatRegistersTheTypeWritesNothing) {
  // A prefix as an installation lays it out. Only share gets files: the program and its bin folder
  // exist just as a path.
  const fs::path root = test::NewTempDir("prefix");
  const std::string id = kDesktopEntryId;
  test::WriteFileBytes(root / "share/mime/packages" / (id + ".xml"), "<mime-info/>");
  const std::string exe = (root / "bin/Qorvane").string();
  struct Case {
    std::string DataDirs;
    bool WithEntry;
    bool Registered;
  };
  // The first row has a relative folder ahead of the right one and a trailing slash. The second
  // reaches share through a bin folder that is not on disk, so the path has to be normalized
  // before it can match.
  const Case cases[] = {
      {"relative/share:" + (root / "share").string() + "/", true, true},
      {(root / "bin/../share").string(), true, true},
      {"/usr/share", true, false},   // not a folder the desktop reads
      {(root / "share").string(), false, false},  // the type without the program's entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.DataDirs);
    const test::TScopedEnv dirs("XDG_DATA_DIRS", c.DataDirs);
    if (c.WithEntry)
      test::WriteFileBytes(root / "share/applications" / (id + ".desktop"), "[Desktop Entry]\n");
    else
      fs::remove(root / "share/applications" / (id + ".desktop"));
    // Made anew for each row, after the variable and the entry are in place, so that nothing
    // carries over from the row before.
    TFileAssociation association(exe);
    EXPECT_EQ(association.IsRegisteredByInstallation(), c.Registered);
    EXPECT_EQ(association.IsAssociated(), c.Registered);
    association.Associate();
    EXPECT_EQ(fs::exists(Package()), !c.Registered);
    EXPECT_EQ(fs::exists(DesktopFile()), !c.Registered);
    EXPECT_EQ(fs::exists(MimeApps()), !c.Registered);
    association.Unassociate();
    // Unassociate takes out the default but may leave the list itself, which would upset the check
    // for MimeApps() in a later row.
    fs::remove(MimeApps());
  }
}

TEST_F(FileAssociation, ExecReadsBackAsTheProgramPath) {
  // The paths cover each layer of escaping: a space, characters special inside quotes (quote,
  // dollar, backslash, backtick), the percent of field codes, tab and newline, and a leading
  // space.
  for (const std::string exe : {"/opt/my apps/Qorvane", "/opt/say \"hi\"/$HOME/Qorvane",
                                "/opt/back\\slash/100%/`x`/Qorvane", "/opt/odd\tname\n/Qorvane", " /lead"}) {
    TFileAssociation association(exe);
    association.Associate();
    EXPECT_EQ(ExecArguments(ExecValue()), (std::vector<std::string>{exe, "%f"})) << ExecValue();
    // IsAssociated has to undo the same escaping to recognize the path.
    EXPECT_TRUE(association.IsAssociated()) << exe;
  }
}

TEST_F(FileAssociation, OtherMimeAppsLinesAreKept) {
  // The same type also stands under Added Associations with another program. That line belongs to
  // a different section and must survive both calls.
  const std::string others =
      "[Added Associations]\n"
      "application/x-qorvane=editor.desktop;\n"
      "\n"
      "[Default Applications]\n"
      "image/png=viewer.desktop;\n"
      "# a comment\n"
      "\n"
      "[Removed Associations]\n"
      "text/html=browser.desktop;\n";
  test::WriteFileBytes(MimeApps(), others);
  TFileAssociation association("/opt/qorvane/Qorvane");
  association.Associate();
  std::string expected = others;
  // The new line is expected after the section's last entry, before the comment and the blank
  // line.
  expected.insert(expected.find("# a comment\n"), "application/x-qorvane=QorvaneFile.desktop;\n");
  EXPECT_EQ(test::ReadFileBytes(MimeApps()), expected);
  // A second call must not add the line twice.
  association.Associate();
  EXPECT_EQ(test::ReadFileBytes(MimeApps()), expected);

  association.Unassociate();
  EXPECT_EQ(test::ReadFileBytes(MimeApps()), others);
  EXPECT_FALSE(fs::exists(Package()));
  EXPECT_FALSE(fs::exists(DesktopFile()));
  EXPECT_FALSE(association.IsAssociated());
}

TEST_F(FileAssociation, UnassociateDropsOnlyOurDefault) {
  // A default may list several programs: only ours is taken out, and the line goes when nothing is
  // left. Spaces around "=" and a missing final semicolon must not hide our entry.
  struct Case {
    const char* line;
    const char* after;  // the line that stays; "" when it goes
  } const cases[] = {
      {"application/x-qorvane=QorvaneFile.desktop;", ""},
      {"application/x-qorvane = QorvaneFile.desktop", ""},
      {"application/x-qorvane=other.desktop;", "application/x-qorvane=other.desktop;"},
      {"application/x-qorvane=QorvaneFile.desktop;other.desktop;", "application/x-qorvane=other.desktop;"},
      {"application/x-qorvane=other.desktop;QorvaneFile.desktop;", "application/x-qorvane=other.desktop;"},
  };
  for (const Case& c : cases) {
    const std::string head = "[Default Applications]\nimage/png=viewer.desktop;\n";
    test::WriteFileBytes(MimeApps(), head + c.line + "\ntext/plain=editor.desktop;\n");
    TFileAssociation("/opt/qorvane/Qorvane").Unassociate();
    // An empty "after" means that the line is gone together with its newline, not that a blank
    // line stays.
    const std::string kept = *c.after ? std::string(c.after) + "\n" : "";
    EXPECT_EQ(test::ReadFileBytes(MimeApps()), head + kept + "text/plain=editor.desktop;\n") << c.line;
  }
}

TEST_F(FileAssociation, UnassociateWithNothingRegistered) {
  TFileAssociation association("/opt/qorvane/Qorvane");
  EXPECT_NO_THROW(association.Unassociate());
  // Removing a default that was never set must not create the list.
  EXPECT_FALSE(fs::exists(MimeApps()));
  EXPECT_FALSE(association.IsAssociated());
}

TEST_F(FileAssociation, UnassociateRefreshesTheMimeDatabase) {
  if (FindProgramOnPath("update-mime-database").empty()) GTEST_SKIP() << "update-mime-database is not installed";
  TFileAssociation association("/opt/qorvane/Qorvane");
  association.Associate();
  // The tool builds its database from the packages, so deleting ours is not enough: until the tool
  // runs again, the type would still be found.
  association.Unassociate();
  EXPECT_EQ(TMimeDatabase({(data_ / "mime").string()}).FileTypeName("list.qorv"), "");
}

TEST_F(FileAssociation, AFileThatCannotBeWrittenRaisesNamingIt) {
  // A folder that is not empty in the entry's place can be neither opened for writing nor replaced
  // by a renamed file, even when the tests run as root.
  fs::create_directories(DesktopFile() / "in-the-way");
  try {
    TFileAssociation("/opt/qorvane/Qorvane").Associate();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find(DesktopFile().string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace qorv
