#pragma once
// The main window's side of the JS console, the GPS values, command-line, metadata batch write and version-3 import
// dialogs: what each is handed, the checks before it opens, and what follows it.

#include <functional>

class QWidget;

namespace qorv {

class TBatchList;
struct TScriptRunResult;

// The last script run's log, and the log texts of List's items.
void OpenJSConsole(QWidget* parent, const TBatchList& list, const TScriptRunResult& script);
// The GPS values of List; OK is followed by Refresh (every item read again with a test run).
void OpenGPSValues(QWidget* parent, TBatchList& list, const std::function<void()>& refresh);
void OpenCommandLine(QWidget* parent);
// Refuses, with an error box, an empty list, a list of several extensions and an extension that ExifTool cannot
// write; otherwise writes metadata into List's files.
void OpenMetadataBatch(QWidget* parent, TBatchList& list);
// Asks whether to import the data of a version-3 installation when one is found, and imports it on Yes; an old
// file that cannot be read goes to the error box. True when it imported.
bool OfferImportOldSettings(QWidget* parent);

}  // namespace qorv
