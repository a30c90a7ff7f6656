/*
 * Asks the vendor's server whether a newer program version is out and tells the user about it.
 * TUpdateCheck::Start reads the stored state, lets DecideUpdateStep choose and, for a check,
 * starts a TUpdaterThread that runs TUpdater::CheckForUpdate away from the GUI. The worker posts
 * its result back to the GUI thread, where Finished drops the worker and writes the state that the
 * next start reads. CheckForUpdateOnDemand makes the same request directly, blocks until it ends
 * and also reports failures, which the automatic path keeps to itself.
 */
#include "gui/main/Updater.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QUuid>
#include <fmt/printf.h>

#include "settings/Config.h"
#include "platform/IniFile.h"
#include "platform/Stuff_AppFiles.h"
#include "items/HttpsDownload.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/LinkLabel.h"

namespace qorv {

namespace {

const TResourceString rsNoNewVersion("lang.msg_info_nonewversion", "There is no new version of Qorvane at this time.");
const TResourceString rsNewVersion("lang.msg_info_newversion",
                                   "A new version of Qorvane is available.\n\nWould you like to download the new version?");
const TResourceString rsCheckFailed("lang.msg_error_checkupdates", "Error\n\nCould not check for updates.");
const TResourceString rsNoUpdateServer("lang.msg_error_noupdateserver", "No update server is configured.");
const TResourceString rsNoDownloads("lang.msg_error_nodownloads", "Downloads are not available on this system: %s");
const TResourceString rsServerUnreachable("lang.msg_error_updateserverunreachable",
                                          "The update server could not be reached: %s");
const TResourceString rsSecureConnection("lang.msg_error_updateservertls",
                                         "The secure connection to the update server failed: %s");
const TResourceString rsBadAnswer("lang.msg_error_updateserveranswer", "The update server gave no usable answer: %s");
const TResourceString rsUpgradeText("tqorvmain.lblupgradetext.caption", "A new version of Qorvane is available. ");
const TResourceString rsUpgradeNow("tqorvmain.lblupgradenow.caption", "Upgrade now!");
const TResourceString rsUpgradeClose("tqorvmain.lblupdateclosebtn.caption", "close");

constexpr char kSection[] = "update";
constexpr int kProductNumber = 16;
constexpr char kDownloadPage[] = "/download";

// A static inside a function is built on first use, so the clock exists whatever the order in
// which static objects are initialised.
std::function<TDateTime()>& UpdateClock() {
  static std::function<TDateTime()> clock;
  return clock;
}

TDateTime UpdateNow() { return UpdateClock() ? UpdateClock()() : Now(); }

}  // namespace

TUpdateState ReadUpdateState(const TIniFile& ini, int runningVersion) {
  TUpdateState state;
  state.HasUpdate = ini.ReadBool(kSection, "has_update", false);
  state.CurrentVersion = ini.ReadInteger(kSection, "currentversion", runningVersion);
  state.Time = ini.ReadFloat(kSection, "time", 0);
  state.Client = ini.ReadString(kSection, "client", "");
  return state;
}

// Times count days. With now = 100.5, dayAgo is 99.5: a check at 100.0 by the same version gives
// ShowNotice if it found something, else Stop; one at 99.0, or one by another version, gives
// Check. A file without a time reads as 0, which is long past, so a first start checks although
// its version defaults to the running one.
TUpdateStep DecideUpdateStep(const TUpdateState& state, TDateTime now, int runningVersion) {
  const bool sameVersion = state.CurrentVersion == runningVersion;
  const TDateTime dayAgo = now - 1;
  if (state.HasUpdate && sameVersion && state.Time > dayAgo) return TUpdateStep::ShowNotice;
  if (!(state.Time < dayAgo) && sameVersion) return TUpdateStep::Stop;
  return TUpdateStep::Check;
}

// Id128 leaves out braces and hyphens, so RequestUrl can append the id without escaping.
std::string NewClientId() { return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString(); }

std::string TUpdater::RequestUrl() const {
  // CheckForUpdate takes the empty URL as the sign to answer NoServer without a request.
  if (BaseUrl.empty()) return {};
  return BaseUrl + "softwareupdate.php?obj=" + std::to_string(kProductNumber) +
         "&ver=" + std::to_string(ProgramVersion) + "&cli=" + ClientId;
}

TUpdateAnswer TUpdater::CheckForUpdate(const std::atomic<bool>* cancel) const {
  const std::string url = RequestUrl();
  if (url.empty()) return {TUpdateResult::NoServer};
  TDownloadResult reply = TWinDownloadFile::Fetch(url, kDownloadTimeoutMs, cancel);
  switch (reply.Outcome) {
    case TDownloadOutcome::Reply:
      // The marker may stand anywhere in the body; a reply without it means no update rather than
      // a failure.
      return {reply.Body.find("[UPDATE]") != std::string::npos ? TUpdateResult::Found : TUpdateResult::NotFound};
    case TDownloadOutcome::Cancelled:
      return {TUpdateResult::Cancelled};
    case TDownloadOutcome::Failed:
      break;
  }
  return {TUpdateResult::Failed, reply.Failure, std::move(reply.Detail)};
}

QString UpdateFailureReason(const TUpdateAnswer& answer) {
  if (answer.Result == TUpdateResult::NoServer) return Tr(rsNoUpdateServer);
  if (answer.Result != TUpdateResult::Failed) return {};
  // The starting choice serves None and Network, which leave the switch without changing it.
  const TResourceString* text = &rsServerUnreachable;
  switch (answer.Failure) {
    case TDownloadFailure::NoLibrary:
      text = &rsNoDownloads;
      break;
    case TDownloadFailure::Tls:
      text = &rsSecureConnection;
      break;
    case TDownloadFailure::BadAnswer:
      text = &rsBadAnswer;
      break;
    case TDownloadFailure::None:
    case TDownloadFailure::Network:
      break;
  }
  // The chosen text is a printf format whose single %s takes Detail, so a translation has to keep
  // that placeholder.
  return QString::fromStdString(fmt::sprintf(ResStr(*text), answer.Detail));
}

// The worker owns copies of the updater and the handler; what it shares with the GUI thread is
// cancel_ and the receiver. cancel_ is declared before thread_, and the thread starts in the
// constructor's body, so the flag is ready when the worker first reads it.
TUpdaterThread::TUpdaterThread(TUpdater updater, QObject* receiver, std::function<void(bool)> onTerminate) {
  thread_ = std::thread([this, updater = std::move(updater), receiver, onTerminate = std::move(onTerminate)] {
    bool found = false;
    try {
      const TUpdateResult result = updater.CheckForUpdate(&cancel_).Result;
      if (result == TUpdateResult::Cancelled) return;
      // NoServer and Failed both become false here, so Finished records them like a check without
      // news and the next request waits for a day to pass or the version to change.
      found = result == TUpdateResult::Found;
    } catch (...) {
      // The completion handler still runs, with nothing found.
    }
    // Cancelling can also come after the reply has arrived, so the flag is read once more before
    // posting.
    if (cancel_) return;
    // A receiver destroyed before the call runs takes the posted call with it.
    QMetaObject::invokeMethod(receiver, [onTerminate, found] { onTerminate(found); }, Qt::QueuedConnection);
  });
}

TUpdaterThread::~TUpdaterThread() {
  // The flag has to be set before the join, or the join would wait for the request to run its
  // course. The join itself is required: destroying a std::thread that is still joinable
  // terminates the program.
  cancel_ = true;
  thread_.join();
}

void SetUpdateClock(std::function<TDateTime()> clock) { UpdateClock() = std::move(clock); }

TUpdateCheck::TUpdateCheck(std::function<void()> showNotice, QObject* parent)
    : QObject(parent), showNotice_(std::move(showNotice)) {}

// The thread goes first: its posted call, if any, goes with this object's QObject part afterwards.
TUpdateCheck::~TUpdateCheck() { thread_.reset(); }

void TUpdateCheck::Start() {
  const std::string baseUrl = Config().VendorBaseUrl();
  // A worker that has not been dropped yet blocks a second one, so calling Start again during a
  // check does nothing.
  if (!Config().CheckForUpdates || baseUrl.empty() || thread_) return;
  TIniFile ini(GetAppFilePath(TAppFileKind::UpdateStateFile));
  TUpdateState state = ReadUpdateState(ini, ProgramVersion);
  // The id is saved before any request goes out, so a check that is cut short still leaves the
  // same id for the next start.
  if (state.Client.empty()) {
    state.Client = NewClientId();
    ini.WriteString(kSection, "client", state.Client);
    ini.UpdateFile();
  }
  switch (DecideUpdateStep(state, UpdateNow(), ProgramVersion)) {
    case TUpdateStep::ShowNotice:
      // The stored time is left alone, so the notice repeats for a day after the check and then a
      // new request decides.
      showNotice_();
      return;
    case TUpdateStep::Stop:
      return;
    case TUpdateStep::Check:
      thread_ = std::make_unique<TUpdaterThread>(TUpdater{baseUrl, state.Client}, this,
                                                 Guarded([this](bool found) { Finished(found); }));
      return;
  }
}

void TUpdateCheck::Finished(bool updateFound) {
  // Joins the worker, which has little left to do once it has posted this call, and makes Running
  // false.
  thread_.reset();
  TIniFile ini(GetAppFilePath(TAppFileKind::UpdateStateFile));
  if (updateFound) showNotice_();
  ini.WriteFloat(kSection, "time", UpdateNow());
  ini.WriteInteger(kSection, "currentversion", ProgramVersion);
  // False is written as well, which ends the notice of an earlier find. DecideUpdateStep weighs
  // the three values together, so they are saved together.
  ini.WriteBool(kSection, "has_update", updateFound);
  ini.UpdateFile();
}

void CheckForUpdateOnDemand(QWidget* parent) {
  const TUpdateAnswer answer = TUpdater{Config().VendorBaseUrl(), ""}.CheckForUpdate();
  switch (answer.Result) {
    case TUpdateResult::Found:
      if (GuiServices().AskYesNo(parent, Tr(rsNewVersion))) TAppGuiHelper::OpenWebPage(kDownloadPage);
      return;
    case TUpdateResult::NotFound:
      GuiServices().ShowInfo(parent, Tr(rsNoNewVersion));
      return;
    case TUpdateResult::NoServer:
    case TUpdateResult::Failed:
    // No cancel flag was passed, so this case is not expected; it would show the general message,
    // since UpdateFailureReason gives no text for it.
    case TUpdateResult::Cancelled:
      break;
  }
  const QString reason = UpdateFailureReason(answer);
  GuiServices().ShowError(parent, reason.isEmpty() ? Tr(rsCheckFailed) : Tr(rsCheckFailed) + "\n\n" + reason);
}

TUpdateNotice::TUpdateNotice(QWidget* parent) : QWidget(parent) {
  setObjectName("pnlUpgrade");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  lblUpgradeText = new QLabel;
  lblUpgradeText->setObjectName("lblUpgradeText");
  lblUpgradeNow = new TLinkLabel;
  lblUpgradeNow->setObjectName("lblUpgradeNow");
  QFont bold = lblUpgradeNow->font();
  bold.setBold(true);
  lblUpgradeNow->setFont(bold);
  lblUpdateCloseBtn = new TLinkLabel;
  lblUpdateCloseBtn->setObjectName("lblUpdateCloseBtn");
  // The text wraps in a narrow panel; the links keep their width.
  lblUpgradeText->setWordWrap(true);
  // The stretch of 1 hands the spare width to the text and keeps the links at the right edge.
  layout->addWidget(lblUpgradeText, 1);
  layout->addWidget(lblUpgradeNow);
  layout->addSpacing(8);
  layout->addWidget(lblUpdateCloseBtn);
  connect(lblUpgradeNow, &TLinkLabel::clicked, this, Guarded([] { TAppGuiHelper::OpenWebPage(kDownloadPage); }));
  connect(lblUpdateCloseBtn, &TLinkLabel::clicked, this, Guarded([this] { hide(); }));
  OnLanguageChanged(this, [this] { retranslate(); });
  // An explicit hide is needed, because Qt shows a child along with its parent unless it was
  // hidden by a call.
  hide();
}

void TUpdateNotice::retranslate() {
  lblUpgradeText->setText(Tr(rsUpgradeText));
  lblUpgradeNow->setText(Tr(rsUpgradeNow));
  lblUpdateCloseBtn->setText(Tr(rsUpgradeClose));
}

}  // namespace qorv
