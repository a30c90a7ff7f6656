/*
 * Maps the maintenance words of the command line to actions and runs those that occur among the
 * arguments. The actions are injected, so the walk itself knows nothing of what they do; the
 * default set binds them to the shell registration, the file association and the clearing of the
 * settings.
 */
#include "gui/app/CommandLineController.h"

#include <thread>
#include <utility>
#include <unistd.h>

#include "base/Errors.h"
#include "items/FileLauncher.h"
#include "platform/Stuff_AppFiles.h"
#include "platform/FileAssociation.h"
#include "platform/ShellRegistration.h"

namespace qorv {

TCommandLineActions DefaultCommandLineActions() {
  TCommandLineActions actions;
  actions.RegisterContextMenu = [] { TShellRegistration::RegisterContextMenu(); };
  actions.UnregisterContextMenu = [] { TShellRegistration::UnregisterContextMenu(); };
  actions.AddFileAssociation = [] { TFileAssociation(GetExeFileName()).Associate(); };
  actions.RemoveFileAssociation = [] { TFileAssociation(GetExeFileName()).Unassociate(); };
  actions.ClearSettings = [] {
    ClearSettings([](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); },
                  [](const std::string& exe, const std::string& arg) { TFileLauncher::Execute(exe, arg); });
  };
  return actions;
}

void ClearSettings(const std::function<void(std::chrono::milliseconds)>& wait,
                   const std::function<void(const std::string& exe, const std::string& arg)>& start) {
  wait(std::chrono::milliseconds(3000));
  // Must follow the wait: an instance still ending could write these files again. The restart
  // comes last so that the new instance finds them gone.
  for (TAppFileKind kind : {TAppFileKind::SettingsFile, TAppFileKind::LastMethodsFile})
    ::unlink(GetAppFilePath(kind).c_str());
  start(GetExeFileName(), "");
}

TCommandLineController::TCommandLineController(TCommandLineActions actions) : actions_(std::move(actions)) {}

bool TCommandLineController::Process(const std::vector<std::string>& args) const {
  // The table points at the actions instead of copying the function objects.
  const std::pair<const char*, const std::function<void()>*> words[] = {
      {"registercontextmenu", &actions_.RegisterContextMenu},
      {"unregistercontextmenu", &actions_.UnregisterContextMenu},
      {"addfileassociation", &actions_.AddFileAssociation},
      {"removefileassociation", &actions_.RemoveFileAssociation},
      {"clearsettings", &actions_.ClearSettings},
  };
  // One unknown argument makes the result false but stops nothing: "clearsettings x" clears the
  // settings and still returns false, on which main goes on to open the window. No arguments at
  // all give true.
  bool allWords = true;
  for (const std::string& arg : args) {
    bool found = false;
    for (const auto& [word, action] : words) {
      if (arg == word) {
        (*action)();
        found = true;
        break;
      }
    }
    if (!found) allWords = false;
  }
  return allWords;
}

}  // namespace qorv
