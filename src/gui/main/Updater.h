#pragma once
// The update check: one request to the vendor's endpoint, the automatic check of each start (at most once a day and
// again after a version change) on the program's only worker thread with its state in the "update" INI file of
// the data folder, the check on demand, and the notice panel of the main window.

#include <QObject>
#include <QString>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/DateTime.h"
#include "items/HttpsDownload.h"

class QLabel;

namespace qorv {

class TIniFile;
class TLinkLabel;

// The "update" section of the state file.
struct TUpdateState {
  bool HasUpdate = false;  // has_update: the last check found a newer version
  int CurrentVersion = 0;  // currentversion: the version that made the last check
  TDateTime Time = 0;      // time: when the last check finished
  std::string Client;      // client: this installation's id
};
// Missing keys give False, RunningVersion, 0 and "".
TUpdateState ReadUpdateState(const TIniFile& ini, int runningVersion);

enum class TUpdateStep {
  ShowNotice,  // found within the last day by this version: the notice again, no request
  Stop,        // checked within the last day by this version, nothing found
  Check,       // the last check is older, was made by another version, or there was none
};
TUpdateStep DecideUpdateStep(const TUpdateState& state, TDateTime now, int runningVersion);

// A new GUID's 32 hexadecimal digits, upper case.
std::string NewClientId();

enum class TUpdateResult { Found, NotFound, NoServer, Failed, Cancelled };

struct TUpdateAnswer {
  TUpdateResult Result = TUpdateResult::Failed;
  TDownloadFailure Failure = TDownloadFailure::None;  // why, when Failed
  std::string Detail;                                 // the download's own words, when Failed
};

// One request. Holds copies of what it needs, so that it runs on any thread.
class TUpdater {
 public:
  std::string BaseUrl;   // Config().VendorBaseUrl(): ends in "/", empty without a host
  std::string ClientId;  // empty in the check on demand

  // BaseUrl + "softwareupdate.php?obj=16&ver=<version>&cli=<id>"; empty while BaseUrl is.
  std::string RequestUrl() const;
  // Found when the reply holds "[UPDATE]"; NoServer without a host; Failed without a reply.
  TUpdateAnswer CheckForUpdate(const std::atomic<bool>* cancel = nullptr) const;
};

// The reason of a check that did not get an answer, for the user: "" for an answer.
QString UpdateFailureReason(const TUpdateAnswer& answer);

// The worker: runs one TUpdater and posts whether it found an update to Receiver's thread by a queued call, unless
// it was cancelled or Receiver is gone. Destroying it cancels the request and joins the thread at once.
class TUpdaterThread {
 public:
  TUpdaterThread(TUpdater updater, QObject* receiver, std::function<void(bool updateFound)> onTerminate);
  ~TUpdaterThread();
  TUpdaterThread(const TUpdaterThread&) = delete;
  TUpdaterThread& operator=(const TUpdaterThread&) = delete;

 private:
  std::atomic<bool> cancel_ = false;
  std::thread thread_;
};

// Replaces the clock of the automatic check (for tests); an empty one goes back to Now.
void SetUpdateClock(std::function<TDateTime()> clock);

// The automatic check of one start, owned by the main window. Nothing happens while "main.checkforupdates" is off or
// no vendor host is set: no thread, no file. A check cut short by the owner's end writes nothing.
class TUpdateCheck : public QObject {
 public:
  explicit TUpdateCheck(std::function<void()> showNotice, QObject* parent = nullptr);
  ~TUpdateCheck() override;

  // Reads the state file (creating the client id once) and shows the notice, stops, or starts the worker.
  void Start();
  // In the GUI thread when the worker ends: the notice when found, then the state file records the check.
  void Finished(bool updateFound);
  bool Running() const { return thread_ != nullptr; }

 private:
  std::function<void()> showNotice_;
  std::unique_ptr<TUpdaterThread> thread_;
};

// "Check for new version...": a request in the GUI thread without client id, then one of three messages, the error
// with its reason; writes no state.
void CheckForUpdateOnDemand(QWidget* parent);

// The notice panel (pnlUpgrade), hidden until shown; "Upgrade now!" opens the download page, "close" hides it.
class TUpdateNotice : public QWidget {
  Q_OBJECT
 public:
  explicit TUpdateNotice(QWidget* parent = nullptr);
  void retranslate();

  QLabel* lblUpgradeText = nullptr;
  TLinkLabel* lblUpgradeNow = nullptr;
  TLinkLabel* lblUpdateCloseBtn = nullptr;
};

}  // namespace qorv
