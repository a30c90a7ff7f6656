/*
 * Checks the fake services themselves through the same GuiServices() access the program uses:
 * answers are taken in order and by type, dialogs go to OnDialog, and a failing program start is
 * still recorded.
 */
#include <QDialog>

#include "GuiTestSupport.h"
#include "base/Errors.h"

namespace qorv {
namespace {

using FakeServicesTest = GuiTest;

TEST_F(FakeServicesTest, AnswersFromTheQueueElseNoAndCancel) {
  TGuiServices& gui = GuiServices();
  ASSERT_EQ(&gui, &services);
  services.Answers = {true, QString("new name"), QStringList{"/a.txt", "/b.txt"}};
  // A bool is no answer for an input box: it stays for the question.
  EXPECT_EQ(gui.InputBox(nullptr, "Rename", "New name:", "old"), std::nullopt);
  // The input box found a bool at the front and took nothing, so all three answers remain and the
  // yes/no question gets the first.
  EXPECT_EQ(services.Answers.size(), 3u);
  EXPECT_TRUE(gui.AskYesNo(nullptr, "Overwrite?"));
  EXPECT_EQ(gui.InputBox(nullptr, "Rename", "New name:", "old"), QString("new name"));
  EXPECT_EQ(gui.ChooseOpenFiles(nullptr, "Add files", "/", "All|*.*"), (QStringList{"/a.txt", "/b.txt"}));
  // The queue is empty by now, so the answer falls back to Cancel.
  EXPECT_FALSE(gui.AskOkCancel(nullptr, "Go on?"));
  EXPECT_EQ(services.Count("input"), 2);
  EXPECT_EQ(services.Last("yesno"), "Overwrite?");

  QDialog dialog;
  dialog.setObjectName("TfrmSample");
  EXPECT_EQ(gui.ExecDialog(dialog), QDialog::Rejected);
  services.OnDialog = [](QDialog& d) { return d.objectName() == "TfrmSample" ? QDialog::Accepted : QDialog::Rejected; };
  EXPECT_EQ(gui.ExecDialog(dialog), QDialog::Accepted);
  EXPECT_EQ(services.Count("dialog"), 2);

  services.StartError = "Failed to open: /bin/x";
  EXPECT_THROW(gui.StartProgram("/bin/x", "clearsettings"), Exception);
  // The call was noted although it threw.
  EXPECT_EQ(services.Last("start"), "/bin/x clearsettings");
}

}  // namespace
}  // namespace qorv
