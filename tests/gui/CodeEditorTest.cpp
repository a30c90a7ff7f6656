#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <fstream>
#include <sstream>
#include <string>

#include "GuiTestSupport.h"
#include "gui/app/FirstPaintExit.h"
#include "gui/dialogs/JSScriptU.h"
#include "gui/widgets/TagWindow.h"
#include "gui/widgets/CodeEditor.h"
#include "gui/widgets/EditPopup.h"
#include "platform/LazyLibrary.h"
#include "platform/Process.h"

namespace qorv {
namespace {

std::string LoadedObjects() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str();
}

// The editor component and all it pulls in are neither linked into the program nor opened before its window shows.
TEST(QorvaneStart, LoadsNoEditorComponentUpToTheFirstPaint) {
  std::string output;
  ASSERT_TRUE(RunProcess("/usr/bin/env",
                         {"LD_DEBUG=files", "QORV_EXIT_AT_FIRST_PAINT=1", "/bin/sh", "-c", "exec \"$0\" 2>&1",
                          QORV_BUILD_DIR "/Qorvane"},
                         std::chrono::seconds(60), output)
                  .Succeeded());
  ASSERT_NE(output.find(kFirstPaintMarker), std::string::npos) << output;
  ASSERT_NE(output.find("libQt6Widgets.so"), std::string::npos) << output;
  for (const char* library : {kCodeEditorModule, "libqscintilla2", "libQt6PrintSupport"})
    EXPECT_EQ(output.find(library), std::string::npos) << library;
}

TEST_F(GuiTest, TheFirstEditorOpensTheModule) {
  TCodeEditor editor(TCodeEditor::Plain);
  EXPECT_NE(LoadedObjects().find(kCodeEditorModule), std::string::npos);
  EXPECT_FALSE(editor.findChild<QLabel*>("lblEditorMissing"));
  QSignalSpy changed(&editor, &TCodeEditor::textChanged);
  editor.setText("a\nbé");
  EXPECT_EQ(editor.text(), "a\nbé");
  EXPECT_EQ(changed.count(), 1);
}

class MissingEditorModuleTest : public GuiTest {
 protected:
  MissingEditorModuleTest() { gui::testing::UseEditorModule("libqorv-absent.so"); }
  ~MissingEditorModuleTest() override { gui::testing::UseEditorModule(ProgramLibraryPath(kCodeEditorModule)); }
};

// The window opens with the reason where the editor would be, and the text it is given comes back unchanged.
TEST_F(MissingEditorModuleTest, TheEditorSaysWhyAndKeepsItsText) {
  TfrmJSScript window;
  window.EditScript("return item.name;", "function(index, item) {", "}");
  window.show();
  auto* message = qobject_cast<QLabel*>(window.Editor->view());
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->isVisible());
  EXPECT_TRUE(message->text().startsWith("The editor could not be loaded:")) << message->text().toStdString();
  EXPECT_TRUE(message->text().contains("libqorv-absent.so")) << message->text().toStdString();
  window.Editor->selectAll();
  window.Editor->replaceSelectedText("lost");
  window.btnClose->click();
  EXPECT_EQ(window.Text(), "return item.name;");
}

// The message's menu offers no edit that would do nothing; the tag window, which sets the whole text, stays.
TEST_F(MissingEditorModuleTest, TheMenuOffersNoEditTheMessageCannotTake) {
  TCodeEditor editor(TCodeEditor::Plain);
  editor.setText("return 1;");
  QApplication::clipboard()->setText("pasted");
  const std::unique_ptr<QMenu> menu = TEditPopup::Make(editor);
  for (const char* name : {"mniUndo", "mniCut", "mniCopy", "mniPaste", "mniSelectAll"})
    EXPECT_FALSE(menu->findChild<QAction*>(name)->isEnabled()) << name;
  EXPECT_EQ(menu->findChild<QAction*>("mniInsertTag")->isEnabled(), HasTagWindow());
}

}  // namespace
}  // namespace qorv
