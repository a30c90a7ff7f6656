/*
 * Drives the update check against loopback HTTP servers, with the clock frozen at kNow. Two plain
 * tests cover the decision table and the request address, and the fixture's tests run the whole
 * path. An automatic check reads the stored state, decides whether to ask, sends the request,
 * records the result and calls back when a notice is due. The tests share the state file and
 * Config().VendorHost, which has to point at the server before a check starts. The check on demand
 * reports through the recorded services and leaves the state file alone.
 */
#include <QApplication>
#include <QRegularExpression>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "GuiTestSupport.h"
#include "settings/Config.h"
#include "platform/IniFile.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/Updater.h"
#include "support/LoopbackServer.h"
#include "support/MoFileWriter.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;
using test::HttpOk;
using test::LoopbackServer;

// Times count in days, so kHour is a 24th of one and kNow - 2 is two days back. A clock fixed at
// kNow makes the ages in the tables exact.
constexpr TDateTime kNow = 46000.5;
constexpr double kHour = 1.0 / 24;

// A result is valid for a day and for the version that stored it. At kNow - 1 (45999.5) the age is
// exactly one day and the step is still Stop; at kNow - 2 it is Check. Another version, older or
// newer, forces a Check even an hour after a find.
TEST(DecideUpdateStep, ByTimeVersionAndLastResult) {
  const int v = ProgramVersion;
  struct Case {
    const char* what;
    TUpdateState state;
    TUpdateStep step;
  } cases[] = {
      {"no check yet", {false, v, 0, ""}, TUpdateStep::Check},
      {"found an hour ago", {true, v, kNow - kHour, ""}, TUpdateStep::ShowNotice},
      {"found two days ago", {true, v, kNow - 2, ""}, TUpdateStep::Check},
      {"nothing an hour ago", {false, v, kNow - kHour, ""}, TUpdateStep::Stop},
      {"nothing exactly a day ago", {false, v, kNow - 1, ""}, TUpdateStep::Stop},
      {"nothing two days ago", {false, v, kNow - 2, ""}, TUpdateStep::Check},
      {"another version an hour ago", {false, v - 1, kNow - kHour, ""}, TUpdateStep::Check},
      {"another version found an hour ago", {true, v + 1, kNow - kHour, ""}, TUpdateStep::Check},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideUpdateStep(c.state, kNow, v), c.step) << c.what;
}

// The address carries the version as a plain number and the client id last. Without a host it is
// empty rather than a relative path.
TEST(UpdaterRequest, TargetAndClientId) {
  EXPECT_EQ(TUpdater({"https://h.example/", "ABC"}).RequestUrl(),
            "https://h.example/softwareupdate.php?obj=16&ver=4110000&cli=ABC");
  EXPECT_EQ(TUpdater({"", "ABC"}).RequestUrl(), "");
  const std::string id = NewClientId();
  EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(QString::fromStdString(id)).hasMatch()) << id;
  // A second call has to give another id, so ids cannot be derived from something fixed such as
  // the machine.
  EXPECT_NE(NewClientId(), id);
}

class UpdaterTest : public GuiTest {
 protected:
  // The clock is set outside the fixture object, so the destructor passes an empty one; otherwise
  // the frozen time would carry over into tests that run later.
  UpdaterTest() { SetUpdateClock([] { return kNow; }); }
  ~UpdaterTest() override { SetUpdateClock({}); }

  void UseServer(const LoopbackServer& server) { Config().VendorHost = server.Url(""); }
  std::filesystem::path StateFile() { return GetAppFilePath(TAppFileKind::UpdateStateFile); }
  // The default client is the id that the tests expect back in the request, which shows that a
  // stored id is reused and not replaced.
  void WriteState(bool hasUpdate, int version, TDateTime time, const std::string& client = "C0FFEE") {
    TIniFile ini(StateFile());
    ini.WriteBool("update", "has_update", hasUpdate);
    ini.WriteInteger("update", "currentversion", version);
    ini.WriteFloat("update", "time", time);
    ini.WriteString("update", "client", client);
    ini.UpdateFile();
  }
  // Reads the file anew at each call, so the tests see what a check has stored and not what it
  // holds in memory.
  TUpdateState State() { return ReadUpdateState(TIniFile(StateFile()), 0); }
  // Runs the automatic check to its end; the number of notices shown.
  int RunCheck() {
    int notices = 0;
    TUpdateCheck check([&] { ++notices; });
    check.Start();
    // The check finishes through the event loop, so events have to be pumped while waiting. The
    // deadline turns a check that hangs into a failed expectation instead of a test run that never
    // ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (check.Running() && std::chrono::steady_clock::now() < deadline) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(check.Running());
    return notices;
  }

  // Requests to the loopback server must not go through a proxy set in the environment of the
  // machine running the tests.
  test::TScopedEnv noProxy_{"no_proxy", "*"};
};

// There is no state file yet, and the server has no pages, so it answers 404. The id in the
// request must be the one stored, or the next check would present itself as another client.
TEST_F(UpdaterTest, FirstStartStoresAClientIdAndAsks) {
  LoopbackServer server(std::map<std::string, std::string>{});
  UseServer(server);
  EXPECT_EQ(RunCheck(), 0);
  const TUpdateState state = State();
  EXPECT_EQ(state.Client.size(), 32u);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0], "/softwareupdate.php?obj=16&ver=4110000&cli=" + state.Client);
  // The 404 is no answer: recorded as a check that found nothing, so the next start waits a day.
  EXPECT_FALSE(state.HasUpdate);
  EXPECT_EQ(state.CurrentVersion, ProgramVersion);
  EXPECT_DOUBLE_EQ(state.Time, kNow);
  // At the same frozen time the stored result has age zero, so the step is Stop and the request
  // count stays at 1.
  EXPECT_EQ(RunCheck(), 0);
  EXPECT_EQ(server.Requests().size(), 1u);
}

// The marker counts anywhere in the reply ("x [UPDATE] y") but only in capitals: "[update]" is
// stored as nothing found. A recent find shows its notice without a request, while an older one is
// asked about again and can be withdrawn.
TEST_F(UpdaterTest, StoredStateDecidesRequestAndNotice) {
  struct Case {
    const char* what;
    bool hasUpdate;
    int version;
    TDateTime time;
    const char* reply;
    // storedUpdate is compared only in the cases that make a request.
    bool request, notice, storedUpdate;
  } cases[] = {
      {"found an hour ago", true, ProgramVersion, kNow - kHour, "[UPDATE]", false, true, true},
      {"found two days ago, still there", true, ProgramVersion, kNow - 2, "x [UPDATE] y", true, true, true},
      {"found two days ago, gone", true, ProgramVersion, kNow - 2, "none", true, false, false},
      {"another version an hour ago", false, ProgramVersion - 10000, kNow - kHour, "[update]", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new server for each case starts the request count at zero.
    LoopbackServer server([&](const std::string&) { return HttpOk(c.reply); });
    UseServer(server);
    WriteState(c.hasUpdate, c.version, c.time);
    EXPECT_EQ(RunCheck(), c.notice ? 1 : 0);
    EXPECT_EQ(server.Requests().size(), c.request ? 1u : 0u);
    if (c.request) {
      EXPECT_EQ(server.Requests()[0], "/softwareupdate.php?obj=16&ver=4110000&cli=C0FFEE");
      EXPECT_EQ(State().HasUpdate, c.storedUpdate);
      EXPECT_EQ(State().CurrentVersion, ProgramVersion);
      EXPECT_DOUBLE_EQ(State().Time, kNow);
    }
  }
}

TEST_F(UpdaterTest, OffOrWithoutHostTouchesNothing) {
  LoopbackServer server(std::map<std::string, std::string>{});
  Config().CheckForUpdates = false;
  UseServer(server);
  EXPECT_EQ(RunCheck(), 0);
  Config().CheckForUpdates = true;
  // A host of blanks counts as no host.
  Config().VendorHost = " ";
  EXPECT_EQ(RunCheck(), 0);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(std::filesystem::exists(StateFile()));
}

// The owner ends while the server holds back its reply: it goes at once, and the state stays as it was, so that the
// next start checks again.
TEST_F(UpdaterTest, OwnerEndingDuringTheRequestWritesNothing) {
  test::HeldLoopbackServer server(HttpOk("[UPDATE]"));
  Config().VendorHost = server.Url("");
  // Three days old, so the check does send a request instead of stopping at the stored result.
  WriteState(false, ProgramVersion, kNow - 3);
  const std::string before = test::ReadFileBytes(StateFile());
  int notices = 0;
  {
    auto owner = std::make_unique<QObject>();
    // The check is a child of the owner, so the end of the block deletes it while its request is
    // open.
    auto* check = new TUpdateCheck([&] { ++notices; }, owner.get());
    check->Start();
    ASSERT_TRUE(check->Running());
    // Without this wait the owner could end before the request has reached the server, and the
    // test would not cover a reply that is pending.
    server.WaitForRequest();
  }
  // Gives calls still queued for the deleted check a chance to run, so a late notice or write
  // would show up below.
  QApplication::processEvents();
  server.Release();
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(test::ReadFileBytes(StateFile()), before);
}

TEST_F(UpdaterTest, OnDemandTellsFoundNothingAndFailure) {
  // The id after "cli=" is empty because there is no state file, and a check on demand neither
  // makes nor stores one.
  LoopbackServer server({
      {"/found/softwareupdate.php?obj=16&ver=4110000&cli=", HttpOk("[UPDATE]")},
      {"/none/softwareupdate.php?obj=16&ver=4110000&cli=", HttpOk("")},
  });
  // The temporary server is gone at the end of this statement, which leaves an address where
  // nothing listens.
  const std::string closedHost = LoopbackServer(std::map<std::string, std::string>{}).Url("");
  const LoopbackServer plainPort(LoopbackServer::AnswerAtOnce{}, HttpOk(""));
  // Turns "http" into "https", so the client starts a TLS handshake with a server that speaks
  // plain HTTP.
  std::string plainAsTls = plainPort.Url("");
  plainAsTls.replace(0, 4, "https");
  const QString failed = "Error\n\nCould not check for updates.\n\n";
  struct Case {
    std::string host;
    const char* kind;
    QString text;  // the whole text, or its start when it ends in ": "
  } cases[] = {
      {server.Url("/found"), "yesno", "A new version of Qorvane is available.\n\nWould you like to download the new version?"},
      {server.Url("/none"), "info", "There is no new version of Qorvane at this time."},
      {server.Url("/gone"), "error", failed + "The update server gave no usable answer: HTTP status 404"},
      {"", "error", failed + "No update server is configured."},
      {closedHost, "error", failed + "The update server could not be reached: "},
      {plainAsTls, "error", failed + "The secure connection to the update server failed: "},
  };
  for (const Case& c : cases) {
    services.Calls.clear();
    Config().VendorHost = c.host;
    // Yes is queued for every case, though only the yesno case asks. The list is cleared after
    // each case so that an unused answer cannot reach a later one.
    services.Answers.push_back(true);
    CheckForUpdateOnDemand(nullptr);
    // A find makes two calls, the question and then the opening of the download page; the other
    // outcomes make one.
    ASSERT_EQ(services.Calls.size(), c.kind == std::string("yesno") ? 2u : 1u) << c.host;
    EXPECT_EQ(services.Calls[0].Kind, c.kind);
    // The detail after the colon comes from the network layer and varies, so only its presence is
    // checked.
    if (c.text.endsWith(": ")) {
      EXPECT_TRUE(services.Calls[0].Text.startsWith(c.text)) << services.Calls[0].Text.toStdString();
      EXPECT_GT(services.Calls[0].Text.size(), c.text.size()) << "the reason's detail follows";
    } else {
      EXPECT_EQ(services.Calls[0].Text, c.text);
    }
    if (services.Calls.size() == 2) {
      EXPECT_EQ(services.Calls[1].Text, QString::fromUtf8(ProgramWebAddress) + "/download");
    }
    services.Answers.clear();
  }
  // Only /found, /none and /gone reach this server; the last three cases fail before or elsewhere.
  EXPECT_EQ(server.Requests().size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(StateFile()));
}

// The reasons are translated; the download's own words stay as they are.
TEST_F(UpdaterTest, FailureReasonIsTranslated) {
  const fs::path lang = GetAppFilePath(TAppFileKind::LangFolder);
  fs::create_directories(lang);
  // In a .mo file the context and the message are joined by the byte 4 to form the key. The %s
  // takes the untranslated detail.
  test::WriteFileBytes(lang / "de.mo", test::MoFile({{"lang.msg_error_updateserveranswer\x04"
                                                      "The update server gave no usable answer: %s",
                                                      "Keine brauchbare Antwort: %s"}}));
  SetGuiLanguage("de");
  const TUpdateAnswer answer{TUpdateResult::Failed, TDownloadFailure::BadAnswer, "HTTP status 500"};
  EXPECT_EQ(UpdateFailureReason(answer), "Keine brauchbare Antwort: HTTP status 500");
  SetGuiLanguage("en");
  // The same answer object now reads in English: the text is put together at the call, not kept in
  // the answer.
  EXPECT_EQ(UpdateFailureReason(answer), "The update server gave no usable answer: HTTP status 500");
  EXPECT_EQ(UpdateFailureReason({TUpdateResult::NotFound}), "");
}

}  // namespace
}  // namespace qorv
