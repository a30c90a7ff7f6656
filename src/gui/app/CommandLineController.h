#pragma once
// The maintenance words of the GUI program's command line, performed before any window or display exists.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace qorv {

// What each word does; tests put recorders in their place.
struct TCommandLineActions {
  std::function<void()> RegisterContextMenu;
  std::function<void()> UnregisterContextMenu;
  std::function<void()> AddFileAssociation;
  std::function<void()> RemoveFileAssociation;
  std::function<void()> ClearSettings;
};

// The words' real bodies.
TCommandLineActions DefaultCommandLineActions();

// The body of "clearsettings": Wait 3000 ms so that the instance that asked can end first, delete the settings file
// and the last run's method list (a failed delete is ignored), then Start the program's own executable again with
// no argument.
void ClearSettings(const std::function<void(std::chrono::milliseconds)>& wait,
                   const std::function<void(const std::string& exe, const std::string& arg)>& start);

class TCommandLineController {
 public:
  explicit TCommandLineController(TCommandLineActions actions = DefaultCommandLineActions());

  // Performs every argument that is exactly one of the words, in order and as often as it occurs; other arguments
  // are skipped. True when every argument was a word. A word's exception ends the walk and goes to the caller.
  bool Process(const std::vector<std::string>& args) const;

 private:
  TCommandLineActions actions_;
};

}  // namespace qorv
