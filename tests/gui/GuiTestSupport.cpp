#include "GuiTestSupport.h"

#include <QApplication>
#include <QUrl>
#include <filesystem>

#include "settings/Config.h"
#include "base/Errors.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/DebounceTimer.h"
#include "gui/widgets/TimeSlice.h"

namespace qorv {

TQorvApplication& GuiApp() {
  // Qt keeps references to argc and argv for as long as the application lives, so these are
  // static. The application is never deleted and therefore outlives all fixtures.
  static int argc = 1;
  static char name[] = "qorv_test_gui";
  static char* argv[] = {name, nullptr};
  static TQorvApplication* app = new TQorvApplication(argc, argv);
  return *app;
}

int TFakeGuiServices::Count(const QString& kind) const {
  return static_cast<int>(std::count_if(Calls.begin(), Calls.end(), [&](const TCall& c) { return c.Kind == kind; }));
}

QString TFakeGuiServices::Last(const QString& kind) const {
  for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
    if (it->Kind == kind) return it->Text;
  return {};
}

template <typename T>
std::optional<T> TFakeGuiServices::Next() {
  // The type must match exactly and nothing is converted: an int 1 at the front is no answer for a
  // yes/no question. On a mismatch the answer stays at the front, so it also holds back those
  // behind it until a fitting call comes.
  if (Answers.empty() || Answers.front().metaType() != QMetaType::fromType<T>()) return std::nullopt;
  T answer = Answers.front().value<T>();
  Answers.pop_front();
  return answer;
}

void TFakeGuiServices::ShowInfo(QWidget*, const QString& text) { Calls.push_back({"info", text}); }

void TFakeGuiServices::ShowError(QWidget*, const QString& text) { Calls.push_back({"error", text}); }

bool TFakeGuiServices::AskYesNo(QWidget*, const QString& text) {
  Calls.push_back({"yesno", text});
  return Next<bool>().value_or(false);
}

bool TFakeGuiServices::AskOkCancel(QWidget*, const QString& text) {
  Calls.push_back({"okcancel", text});
  return Next<bool>().value_or(false);
}

std::optional<QString> TFakeGuiServices::InputBox(QWidget*, const QString&, const QString& prompt, const QString&) {
  Calls.push_back({"input", prompt});
  return Next<QString>();
}

QStringList TFakeGuiServices::ChooseOpenFiles(QWidget*, const QString& caption, const QString&, const QString&) {
  Calls.push_back({"open", caption});
  return Next<QStringList>().value_or(QStringList{});
}

QString TFakeGuiServices::ChooseSaveFile(QWidget*, const QString& caption, const QString&, const QString&,
                                         const QString&, bool) {
  Calls.push_back({"save", caption});
  return Next<QString>().value_or(QString{});
}

bool TFakeGuiServices::OpenUrl(const QUrl& url) {
  Calls.push_back({"url", url.toString()});
  return !OpenFails;
}

bool TFakeGuiServices::OpenDocument(const QString& path) {
  Calls.push_back({"document", path});
  return !OpenFails;
}

void TFakeGuiServices::StartProgram(const std::string& exe, const std::string& arg) {
  // Recorded before the throw, so a test can check the attempted command even when the start
  // fails.
  Calls.push_back({"start", QString::fromStdString(exe + " " + arg)});
  if (!StartError.empty()) throw Exception(StartError);
}

int TFakeGuiServices::ExecDialog(QDialog& dialog) {
  Calls.push_back({"dialog", dialog.objectName()});
  return OnDialog ? OnDialog(dialog) : QDialog::Rejected;
}

GuiTest::GuiTest() {
  // The application must exist before the palette is read, and the palette is saved before
  // InitColors below can change it.
  GuiApp();
  palette_ = QApplication::palette();
  configHome_ = std::make_unique<test::TScopedEnv>("XDG_CONFIG_HOME", test::NewTempDir("config").string());
  const std::filesystem::path exe = test::NewTempDir("exe");
  appfiles::testing::ResetAppFolders(exe.string() + "/");
  // The user guide beside the program, as a build tree has it: help opens only pages that exist.
  std::filesystem::create_directory_symlink(std::filesystem::path(QORV_TEST_SOURCE_DIR) / ".." / "docs", exe / "doc");
  Config() = TConfig();
  // As a settings file without the key gives: else every main window would ask for a language first.
  Config().Language = "en";
  lang::testing::ForgetLanguages();
  SetSaveSettingsAtExit(true);
  AppColorMode = kColorModeLight;
  InitColors();
}

// This body runs before the members are destroyed, so the fake services and the test's
// XDG_CONFIG_HOME are still in place while the language and the probes are reset.
GuiTest::~GuiTest() {
  QApplication::setPalette(palette_);
  SetScreenLayoutProbe({});
  SetDarkModeProbe({});
  TDebounceTimer::SetIntervalOverride(std::nullopt);
  if (!CurrentLanguage().empty()) SetGuiLanguage("");
  lang::testing::ForgetLanguages();
  TTimeSlice::SetIntervalOverride(std::nullopt);
  appfiles::testing::ResetAppFolders("");
}

}  // namespace qorv
