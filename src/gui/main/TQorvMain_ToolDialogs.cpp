// The main window's commands that open the tool dialogs.
#include <QAction>

#include "gui/app/QorvApplication.h"
#include "gui/main/TQorvMain.h"
#include "gui/main/ToolDialogs.h"

namespace qorv {

void TQorvMain::ConnectToolDialogs() {
  auto command = [this](const char* name) {
    auto* action = findChild<QAction*>(name);
    action->setEnabled(true);
    return action;
  };
  connect(command("mniJSConsole"), &QAction::triggered, this, Guarded([this] { OpenJSConsole(this, *CurrentList, preview_->LastScriptRun); }));
  connect(command("mniGPSValues"), &QAction::triggered, this, Guarded([this] {
            // Every item read again with a test run, as the list menu's Refresh does.
            OpenGPSValues(this, *CurrentList, [this] { ReadItemsAgain(); });
          }));
  connect(command("mniCommandLine"), &QAction::triggered, this, Guarded([this] { OpenCommandLine(this); }));
  // Hidden in the menu band; enabled for when it is shown.
  connect(command("mniMetadata"), &QAction::triggered, this, Guarded([this] {
            WaitForExifTool();
            OpenMetadataBatch(this, *CurrentList);
          }));
}

}  // namespace qorv
