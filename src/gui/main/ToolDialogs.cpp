/*
 * Runs the tool dialogs modally for the main window and handles the offer to import old settings.
 * Each dialog lives on the stack of its function and is shown through GuiServices, so it is gone
 * when the call returns. The lists are borrowed from the caller and must outlive the call.
 * Conditions are checked before a dialog is built, and what follows, such as refreshing the items,
 * is left to the caller.
 */
#include "gui/main/ToolDialogs.h"

#include <fmt/printf.h>

#include <string>
#include <vector>

#include "items/BatchList.h"
#include "items/ExifToolUtil.h"
#include "items/RenInfo.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/app/VersionConvert.h"
#include "gui/dialogs/CommandLineU.h"
#include "gui/dialogs/GPSValuesU.h"
#include "gui/dialogs/JSConsoleU.h"
#include "gui/dialogs/MetaDataBatchFormU.h"

namespace qorv {

namespace {

const TResourceString rsListIsEmpty("lang.msg_error_listisempty", "List is empty");
const TResourceString rsSingleExtension("lang.msg_error_musthavesingleextension",
                                        "All items in the list must have the same file extension");
const TResourceString rsUnsupportedFormat("lang.msg_error_metadatawriteunsupportedformat",
                                          "File format \"%s\" is not supported");
const TResourceString rsImportOldSettings(
    "lang.msg_confirm_importoldsettings",
    "Settings from version %s have been found.\n\nDo you want to import these settings?");

}  // namespace

void OpenJSConsole(QWidget* parent, const TBatchList& list, const TScriptRunResult& script) {
  TfrmJSConsole form(list, script, parent);
  GuiServices().ExecDialog(form);
}

// The refresh callback runs only after OK; closing the dialog in another way leaves the shown
// items unread.
void OpenGPSValues(QWidget* parent, TBatchList& list, const std::function<void()>& refresh) {
  TGPSValuesForm form(list, parent);
  if (GuiServices().ExecDialog(form) == QDialog::Accepted) refresh();
}

void OpenCommandLine(QWidget* parent) {
  TfrmCommandLine form(parent);
  GuiServices().ExecDialog(form);
}

void OpenMetadataBatch(QWidget* parent, TBatchList& list) {
  // Must come first: the extension check further down takes item 0, which an empty list does not
  // have.
  if (list.GetCount() == 0) {
    GuiServices().ShowError(parent, Tr(rsListIsEmpty));
    return;
  }
  if (!list.AllSameExtension()) {
    GuiServices().ShowError(parent, Tr(rsSingleExtension));
    return;
  }
  // All extensions are known to be equal here, so the first item's answers for the whole list.
  const std::string ext(list.GetItem(0).Extension());
  if (!TExifToolUtil::IsWritableExtension(ext)) {
    GuiServices().ShowError(parent, QString::fromStdString(fmt::sprintf(ResStr(rsUnsupportedFormat), ext)));
    return;
  }
  // Only the pointers are copied; the form works on the list's own items.
  TMetaDataBatchForm form(std::vector<TRenInfo*>(list.Items().begin(), list.Items().end()), parent);
  GuiServices().ExecDialog(form);
}

// False means nothing was found or the user declined; true also covers an attempt that failed.
bool OfferImportOldSettings(QWidget* parent) {
  // Old files that cannot be read are reported; the window is made all the same.
  try {
    std::string version;
    if (!TVersionConvert::HasOldVersion(version)) return false;
    // If no version text was filled in, the question names "3.xx" instead.
    const std::string text = fmt::sprintf(ResStr(rsImportOldSettings), version.empty() ? "3.xx" : version);
    if (!GuiServices().AskYesNo(parent, QString::fromStdString(text))) return false;
    TVersionConvert::ConvertAll();
  } catch (...) {
    ShowCurrentException();
  }
  // Even a failed import may have written part of the settings.
  return true;
}

}  // namespace qorv
