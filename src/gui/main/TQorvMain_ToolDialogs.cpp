// The main window's commands that open the tool dialogs.
#include <QAction>

#include "gui/app/QorvApplication.h"
#include "gui/main/MenuBand.h"
#include "gui/main/TQorvMain.h"
#include "gui/main/ToolDialogs.h"

namespace qorv {

void TQorvMain::ConnectToolDialogs() {
  const TBandWidgets& band = menuBand_->Widgets();
  auto command = [](QAction* action) {
    action->setEnabled(true);
    return action;
  };
  connect(command(band.JSConsole), &QAction::triggered, this,
          Guarded([this] { OpenJSConsole(this, *currentList_, preview_->LastScriptRun()); }));
  preview_->OfferGpsValues();
  connect(mniGPSValues, &QAction::triggered, this, Guarded([this] {
            // Every item read again with a test run, as the list menu's Refresh does.
            OpenGPSValues(this, *currentList_, [this] { ReadItemsAgain(); });
          }));
  connect(command(band.CommandLine), &QAction::triggered, this, Guarded([this] { OpenCommandLine(this); }));
  // Hidden in the menu band; enabled for when it is shown.
  connect(command(band.Metadata), &QAction::triggered, this, Guarded([this] {
            WaitForExifTool();
            OpenMetadataBatch(this, *currentList_);
          }));
}

}  // namespace qorv
