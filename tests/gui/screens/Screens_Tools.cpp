// The settings dialog's five pages, the language dialog, the about box and the update notice, alone and in the main
// window; Qt's own file dialog and message box in German.
#include <QFileDialog>
#include <QMessageBox>
#include <QTabWidget>
#include <filesystem>

#include "settings/Config.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/QorvApplication.h"
#include "gui/main/Updater.h"
#include "gui/dialogs/AboutU.h"
#include "gui/dialogs/SelectLanguageU.h"
#include "gui/dialogs/SettingsU.h"
#include "gui/main/TQorvMain.h"
#include "Screens.h"
#include "support/TestSupport.h"

namespace qorv::screens {

namespace {

// A few more translation files, so that the language lists have several entries; their content does not matter
// here, and the shipped ones stay as they are.
void SampleLanguages() {
  const std::filesystem::path folder = GetAppFilePath(TAppFileKind::LangFolder);
  std::filesystem::create_directories(folder);
  for (const char* code : {"de", "en", "fr", "nl", "pt_BR"}) {
    const std::filesystem::path file = folder / (std::string(code) + ".mo");
    if (!std::filesystem::exists(file)) test::WriteFileBytes(file, "");
  }
  lang::testing::ForgetLanguages();
}

std::unique_ptr<QWidget> SettingsPage(int page) {
  SampleLanguages();
  auto dialog = std::make_unique<TSettings>();
  dialog->pages->setCurrentIndex(page);
  return dialog;
}

}  // namespace

QORV_SCREEN("settings-environment") { return SettingsPage(0); }
QORV_SCREEN("settings-program") { return SettingsPage(1); }
QORV_SCREEN("settings-renaming") { return SettingsPage(2); }
QORV_SCREEN("settings-mediafiles") { return SettingsPage(3); }
QORV_SCREEN("settings-scripteditor") { return SettingsPage(4); }

QORV_SCREEN("settings-program-de") { return German([] { return SettingsPage(1); }); }
QORV_SCREEN("settings-renaming-de") { return German([] { return SettingsPage(2); }); }

QORV_SCREEN("select-language") {
  SampleLanguages();
  return std::make_unique<TSelectLanguage>();
}

// Qt's widget-based dialogs, which the desktop's own replace where it offers them.
QORV_SCREEN("file-dialog-open-de") {
  return German([] {
    auto dialog = std::make_unique<QFileDialog>(nullptr, QString(),
                                                QString::fromStdString(GetAppFilePath(TAppFileKind::ProgramFolder)));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter("*.qorv");
    dialog->resize(760, 460);
    return dialog;
  });
}

QORV_SCREEN("file-dialog-save-de") {
  return German([] {
    auto dialog = std::make_unique<QFileDialog>(nullptr, QString(),
                                                QString::fromStdString(GetAppFilePath(TAppFileKind::ProgramFolder)));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->resize(760, 460);
    return dialog;
  });
}

QORV_SCREEN("message-box-de") {
  return German([] {
    return std::make_unique<QMessageBox>(QMessageBox::Question, "Qorvane",
                                         Tr(*FindResourceString("lang.msg_confirm_clearmethodlist")),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  });
}

QORV_SCREEN("about") { return std::make_unique<TAbout>(); }

QORV_SCREEN("update-notice") {
  auto notice = std::make_unique<TUpdateNotice>();
  notice->resize(640, notice->sizeHint().height());
  return notice;
}

QORV_SCREEN("main-update-notice") {
  Config().Language = LanguageInForce();
  auto window = std::make_unique<TQorvMain>(TQorvMainOptions{{}, false});
  window->ShowUpdateNotice();
  window->resize(1237, 772);
  return window;
}

}  // namespace qorv::screens
