#include <QCheckBox>
#include <QLocalSocket>
#include <QProcess>
#include <QRadioButton>
#include <QtTest/QTest>
#include <filesystem>

#include "GuiTestSupport.h"
#include "core/RenInfo.h"
#include "gui/dialogs/AddFolderChoice.h"
#include "gui/main/HandOverReceiver.h"
#include "gui/main/TQorvMain.h"
#include "platform/HandOver.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

struct THelperRun {
  int ExitCode = -1;
  QString Errors;
};

// The real helper, with a PATH that holds no notify-send; the event loop runs meanwhile, so a window can answer.
THelperRun RunHelper(const QStringList& args) {
  QProcess helper;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", QString::fromStdString(test::NewTempDir("emptypath").string()));
  helper.setProcessEnvironment(env);
  helper.start(QORV_BUILD_DIR "/qorvcm64", args);
  EXPECT_TRUE(helper.waitForStarted(5000));
  for (int waited = 0; helper.state() != QProcess::NotRunning && waited < 20'000; waited += 20) QTest::qWait(20);
  return {helper.exitCode(), QString::fromUtf8(helper.readAllStandardError())};
}

using HandOverTest = GuiTest;

TEST_F(HandOverTest, TheHelperHandsAFileAndAFolderToTheWindow) {
  const fs::path dir = test::NewTempDir("handed");
  test::WriteFileBytes(dir / "photo.jpg", "x");
  fs::create_directories(dir / "album");
  TQorvMainOptions options;
  options.QueryExifTool = false;
  TQorvMain window(options);
  window.show();
  ASSERT_TRUE(window.Adder().HandOver->IsListening());
  services.OnDialog = [](QDialog& dialog) {
    auto& choice = dynamic_cast<TfrmAddFolderChoice&>(dialog);
    choice.rbAddFolders->setChecked(true);
    choice.chkAddRootFolders->setChecked(true);
    return int(QDialog::Accepted);
  };
  const THelperRun run = RunHelper({QString::fromStdString((dir / "photo.jpg").string()),
                                    QString::fromStdString((dir / "album").string()), "no/such/thing"});
  EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
  ASSERT_EQ(window.FilesList.GetCount(), 1);
  EXPECT_EQ(window.FilesList.GetItem(0).Filename(), (dir / "photo.jpg").string());
  EXPECT_EQ(services.Count("dialog"), 1) << "the folder is offered through the choice";
  ASSERT_EQ(window.FoldersList.GetCount(), 1);
  EXPECT_EQ(window.FoldersList.GetItem(0).Filename(), (dir / "album").string());
}

TEST_F(HandOverTest, WithoutAWindowTheHelperStartsTheProgramOrSaysWhyNot) {
  THelperRun run = RunHelper({"/tmp"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains("Qorvane not found")) << run.Errors.toStdString();

  // A program that never listens: started once, then given up after the tries.
  const fs::path dir = test::NewTempDir("never");
  const fs::path program = dir / "Qorvane";
  test::WriteFileBytes(program, "#!/bin/sh\n: > '" + (dir / "started").string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  handover::WriteProgramPath(program.string());
  run = RunHelper({"/tmp"});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.Errors.contains("Could not open Qorvane")) << run.Errors.toStdString();
  EXPECT_TRUE(fs::exists(dir / "started"));
}

TEST_F(HandOverTest, BadFramesAreDroppedAndALaterWindowWaitsForTheFirst) {
  int runs = 0;
  THandOverReceiver first(nullptr, [] { return true; }, [&](const std::vector<std::string>&) { ++runs; });
  first.Start();
  ASSERT_TRUE(first.IsListening());
  THandOverReceiver second(nullptr, [] { return true; }, [](const std::vector<std::string>&) {});
  second.Start();
  EXPECT_FALSE(second.IsListening()) << "one window answers";

  QLocalSocket oversize;
  oversize.connectToServer(QString::fromStdString(handover::SocketPath()));
  ASSERT_TRUE(oversize.waitForConnected(1000));
  const std::string header = handover::EncodeFrame("").substr(0, 8) + std::string("\xff\xff\xff\x7f", 4);
  oversize.write(header.data(), 12);
  oversize.flush();
  for (int i = 0; i < 100 && oversize.state() == QLocalSocket::ConnectedState; ++i) QTest::qWait(10);
  EXPECT_NE(oversize.state(), QLocalSocket::ConnectedState) << "an oversize frame closes the connection";
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace qorv
