// The editor frames of Add, Move, Remove, New Case, Replace, Remove pattern, Trim and Swap, each with a sample
// method loaded.
#include <QVBoxLayout>
#include <memory>

#include "items/Json.h"
#include "engine/BatchMethod.h"
#include "engine/MethodRegistry.h"
#include "gui/frames/MethodFrame.h"
#include "gui/main/MethodList.h"
#include "gui/widgets/TagWindow.h"
#include "Screens.h"

namespace qorv::screens {

namespace {

// Holds a method together with its editor frame, because CreateMethodFrame gets the method by
// reference and does not keep it alive.
class TFrameScreen : public QWidget {
 public:
  TFrameScreen(const char* id, const char* settings) : method_(FindMethodClass(id)->Create()) {
    TJson json = method_->SaveToJSON();
    // A merge patch replaces just the keys it names, so {"separator":" - ","occurrence":2} leaves
    // the other defaults of swap as they are. A null value would remove its key.
    json.merge_patch(ParseJson(settings, id));
    method_->LoadFromJSON(json);
    auto* layout = new QVBoxLayout(this);
    // The layout makes this widget the frame's parent, and Qt then deletes the frame with it,
    // hence the release.
    layout->addWidget(CreateMethodFrame(*method_).release());
    resize(560, sizeHint().height());
  }

 private:
  std::unique_ptr<TBatchMethod> method_;
};

}  // namespace

std::unique_ptr<QWidget> FrameScreen(const char* id, const char* settings) {
  // The real program installs the tag window; the screens show the buttons as a user sees them.
  if (!HasTagWindow())
    SetTagWindow([](QWidget&, QWidget&, bool, QCheckBox*) { return false; });
  return std::make_unique<TFrameScreen>(id, settings);
}

QORV_SCREEN("frame-add") {
  return FrameScreen("add", R"({"position":"<Counter>","add":"_final","backwards":true})");
}

QORV_SCREEN("frame-move") {
  return FrameScreen("move", R"({"movefrom":"1","movecount":"4","moveto":"-","regularexpressions":true})");
}

QORV_SCREEN("frame-remove") {
  // Start and count are strings even when numeric, so that a tag such as <Len> fits in the same
  // place.
  return FrameScreen("remove", R"({"removetype":"position","start":"3","count":"<Len>","backwards":true})");
}

QORV_SCREEN("frame-newcase") {
  return FrameScreen("newcase", R"({"newcasetype":"title","newcaselocation":"pattern","pattern":"[a-z]+",
                                    "regularexpressions":true})");
}

QORV_SCREEN("frame-replace") {
  return FrameScreen("replace", R"({"replace":" ","replacewith":"_","occurrence":2,"applyto":"nameandextension"})");
}

QORV_SCREEN("frame-removepattern") {
  return FrameScreen("removepattern", R"({"pattern":"(copy)/ - Copy","casesensitive":true})");
}

QORV_SCREEN("frame-trim") {
  return FrameScreen("trim", R"({"characters":" ._-","location":"end","inversematch":true})");
}

QORV_SCREEN("frame-swap") {
  return FrameScreen("swap", R"({"separator":" - ","occurrence":2})");
}

}  // namespace qorv::screens
