#pragma once
// The kit of every GUI test: one offscreen application for the process, and a fixture whose services object
// records every box, chooser, URL, program start and dialog and answers from a queue, so that nothing blocks.
//
//   TEST_F(GuiTest, AsksFirst) {
//     services.Answers.push_back(true);          // the next yes/no question gets Yes
//     ...
//     EXPECT_EQ(services.Count("yesno"), 1);
//   }

#include <gtest/gtest.h>

#include <QDialog>
#include <QPalette>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FindControl.h"
#include "gui/app/GuiServices.h"
#include "support/TestSupport.h"

namespace qorv {

class TQorvApplication;

// The process's application object, made on first use (offscreen).
TQorvApplication& GuiApp();

class TFakeGuiServices : public TGuiServices {
 public:
  struct TCall {
    QString Kind;  // "info", "error", "yesno", "okcancel", "input", "open", "save", "url", "document",
                   // "start", "dialog"
    QString Text;  // the message, caption, URL, path, "exe arg" or the dialog's objectName
  };
  std::vector<TCall> Calls;
  // Answers in order: a bool for yesno/okcancel, a QString for input/save, a QStringList for open. A call
  // whose answer is missing or of another type gets No / Cancel / nothing, and the queue stays as it was.
  std::deque<QVariant> Answers;
  // Runs each dialog instead of exec() and gives its result; without it every dialog is rejected.
  std::function<int(QDialog&)> OnDialog;
  // Makes StartProgram raise this message.
  std::string StartError;
  // Makes OpenUrl and OpenDocument answer that nothing could take the target (no browser, no program).
  bool OpenFails = false;

  int Count(const QString& kind) const;
  // The Text of the last call of Kind ("" when none).
  QString Last(const QString& kind) const;

  void ShowInfo(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  bool AskYesNo(QWidget* parent, const QString& text) override;
  bool AskOkCancel(QWidget* parent, const QString& text) override;
  std::optional<QString> InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                  const QString& value) override;
  QStringList ChooseOpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                              const QString& filter) override;
  QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& fileName, const QString& filter,
                         const QString& defaultSuffix, bool confirmOverwrite = true) override;
  bool OpenUrl(const QUrl& url) override;
  bool OpenDocument(const QString& path) override;
  void StartProgram(const std::string& exe, const std::string& arg) override;
  int ExecDialog(QDialog& dialog) override;

 private:
  template <typename T>
  std::optional<T> Next();
};

// Fresh settings, a data folder and program folder of its own (with the user guide), the fake services installed.
class GuiTest : public testing::Test {
 protected:
  GuiTest();
  ~GuiTest() override;

  TFakeGuiServices services;

 private:
  std::unique_ptr<test::TScopedEnv> configHome_;
  QPalette palette_;  // a colour-mode change in a test does not reach the next one
  TScopedGuiServices scope_{services};
};

}  // namespace qorv
