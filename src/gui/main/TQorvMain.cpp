#include "gui/main/TQorvMain.h"

#include <QCloseEvent>
#include <QStatusBar>

#include "core/Config.h"
#include "core/Stuff_AppFiles.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/ToolDialogs.h"

namespace qorv {

TQorvMain::TQorvMain(QStringList args, QWidget* parent) : QMainWindow(parent), args_(std::move(args)) {
  setObjectName("QorvMain");
  TAppGuiHelper::SetHelpKeyword(*this, "gettingstarted");
  TAppGuiHelper::InstallHelpKey(*this);
  setMinimumSize(878, 465);
  statusBar();
  const int maxWidth = static_cast<int>(0.8 * CurrentScreenLayout().VirtualDesktop.width() + 0.5);
  resize(maxWidth > 0 ? std::min(1237, maxWidth) : 1237, 772);
  OnLanguageChanged(this, [this] { retranslate(); });
  OfferImportOldSettings(this);
  TAppGuiHelper::RestoreFormPlacement(*this);
}

void TQorvMain::retranslate() { setWindowTitle(QString::fromUtf8(ProgramTitle)); }

void TQorvMain::closeEvent(QCloseEvent* event) {
  if (SaveSettingsAtExit()) {
    try {
      TAppGuiHelper::SaveFormPlacement(*this);
      Config().Save();
    } catch (...) {
      ShowCurrentException();
    }
  }
  event->accept();
}

}  // namespace qorv
