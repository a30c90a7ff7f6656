// The Renumber, Timestamp, List replace, List, Script and New Name editor frames, each with a sample method loaded.
#include <QVBoxLayout>

#include "core/Json.h"
#include "engine/BatchMethod.h"
#include "engine/MethodRegistry.h"
#include "gui/frames/MethodFrame.h"
#include "gui/main/MethodList.h"
#include "Screens.h"

namespace qorv::screens {

namespace {

// A frame and the method it edits, which the frame does not own.
class TFrameScreen : public QWidget {
 public:
  TFrameScreen(const char* id, const char* settings) : method_(FindMethodClass(id)->Create()) {
    TJson json = method_->SaveToJSON();
    json.merge_patch(ParseJson(settings, id));
    method_->LoadFromJSON(json);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateMethodFrame(*method_).release());
    resize(560, sizeHint().height());
  }

 private:
  std::unique_ptr<TBatchMethod> method_;
};

}  // namespace

QORV_SCREEN("frame-renumber") {
  return std::make_unique<TFrameScreen>(
      "renumber", R"({"numberposition": 1, "change": "relative", "numberdifference": 10, "zeropad": "manual",
                      "numberlength": 4, "negativenumbers": true})");
}

QORV_SCREEN("frame-timestamp") {
  return std::make_unique<TFrameScreen>(
      "timestamp", R"({"applyto": "created,modified", "change": "absolute", "year": 2024, "month": 7, "day": 14,
                       "hour": 9, "minute": 30, "second": 0})");
}

QORV_SCREEN("frame-listreplace") {
  return std::make_unique<TFrameScreen>(
      "listreplace", R"({"replace": ["IMG_", "DSC", " "], "replacewith": ["Photo ", "Scan", "_"],
                         "casesensitive": true})");
}

QORV_SCREEN("frame-list") {
  return std::make_unique<TFrameScreen>(
      "list", R"({"newnames": "Beach 01.jpg\r\nBeach 02.jpg\r\nSunset.jpg\r\n", "applyto": "nameandextension"})");
}

QORV_SCREEN("frame-script") {
  return std::make_unique<TFrameScreen>(
      "script", R"({"script": "// The camera's date first\nvar date = item.mediaDate || item.modifiedDate;\nreturn date.substring(0, 10) + ' ' + item.name;"})");
}

QORV_SCREEN("frame-newname") {
  return std::make_unique<TFrameScreen>(
      "newname", R"({"mask": "<Img Year>-<Img Month> <Name> <Inc Nr:1>", "tagpage": 4, "applyto": "name"})");
}

}  // namespace qorv::screens
