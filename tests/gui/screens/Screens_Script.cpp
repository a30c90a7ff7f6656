// The script window and the JS console after a run that logged and failed.
#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "items/BatchList.h"
#include "items/RenInfo.h"
#include "engine/BatchMethod_Script.h"
#include "engine/BatchRunContext.h"
#include "gui/dialogs/JSConsoleU.h"
#include "gui/dialogs/JSScriptU.h"
#include "Screens.h"

namespace qorv::screens {

namespace {

// Four photos after a run that logged each of them and stopped at the last.
struct TLoggedRun {
  TBatchList Items;
  TBatchRunContext Context;
};

const TLoggedRun& LoggedRun() {
  static std::unique_ptr<TLoggedRun> run;
  run = std::make_unique<TLoggedRun>();
  for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "beach.png", "IMG_0003.jpg"})
    run->Items.Add(std::make_unique<TRenInfo>(std::string("/home/user/Pictures/") + name, true, false));
  TBatchMethodScript method;
  method.PreScript = "var count = 0;\nlog('start: ' + app.itemCount + ' items');";
  method.Script = "count++;\nlog({index: index, name: item.name});\nif (index == 3) undefinedFunction();\n"
                  "return count + ' ' + item.name;";
  method.Apply(run->Items.Items(), run->Context);
  return *run;
}

}  // namespace

QORV_SCREEN("script-window") {
  auto window = std::make_unique<TfrmJSScript>();
  window->EditScript(
      "// The date part of the name, then a counter\nvar date = item.mediaDate || item.modifiedDate;\n"
      "if (!date) {\n  log('no date: ' + item.filename);\n  return item.newBasename;\n}\n"
      "return date.substring(0, 10) + ' ' + (index + 1);\n",
      "function(index, item) {", "}");
  return window;
}

QORV_SCREEN("js-console") {
  const TLoggedRun& run = LoggedRun();
  auto console = std::make_unique<TfrmJSConsole>(run.Items, run.Context.Script);
  console->cbFilter->setCurrentIndex(TfrmJSConsole::Everything);
  return console;
}

QORV_SCREEN("js-console-match") {
  const TLoggedRun& run = LoggedRun();
  auto console = std::make_unique<TfrmJSConsole>(run.Items, run.Context.Script);
  console->cbFilter->setCurrentIndex(TfrmJSConsole::FilenameMatch);
  console->edtMatch->setText("img_");
  return console;
}

// The note of a regular expression that does not compile wraps beside the fields.
QORV_SCREEN("js-console-regex-error") {
  const TLoggedRun& run = LoggedRun();
  auto console = std::make_unique<TfrmJSConsole>(run.Items, run.Context.Script);
  console->cbFilter->setCurrentIndex(TfrmJSConsole::FilenameRegexMatch);
  console->edtMatch->setText("(img_[0-9");
  return console;
}

}  // namespace qorv::screens
