/*
 * Tests the helpers that the windows share: help and web links, file choosers, combo box filling,
 * window placement, the desktop identity and the set-up of the script editor. Links end in the
 * fixture's fake services, where the recorded URL is compared. Placement and editor options pass
 * through the shared Config(), so a test writes the setting first, calls the helper and then reads
 * the widget. PlacementTest also replaces the real screens by a probe, and ScriptEditorTest looks
 * at the QsciScintilla inside the editor.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QIcon>
#include <QMainWindow>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>
#include <filesystem>

#include "GuiTestSupport.h"
#include "items/BatchList.h"
#include "settings/Config.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/CodeEditor.h"

namespace qorv {
namespace {

using GuiHelperTest = GuiTest;

TEST_F(GuiHelperTest, WebPageGetsOneSlash) {
  TAppGuiHelper::OpenWebPage("download");
  TAppGuiHelper::OpenWebPage("/download");
  ASSERT_EQ(services.Count("url"), 2);
  const QString base = QString::fromUtf8(ProgramWebAddress);
  EXPECT_EQ(services.Calls[0].Text, base + "/download");
  EXPECT_EQ(services.Calls[1].Text, base + "/download");
}

TEST_F(GuiHelperTest, HelpOpensTheGuideThatShipsWithTheProgram) {
  // Page names are appended directly below, so the folder's URL must end in a slash.
  const QString guide = QUrl::fromLocalFile(QString::fromStdString(GetAppFilePath(TAppFileKind::UserGuideFolder))).toString();
  // A keyword may be a section of a shared page, which gives page plus fragment, or a page of its
  // own as with tags, which gives no fragment.
  TAppGuiHelper::OpenHelp("method_trim");
  EXPECT_EQ(services.Last("url"), guide + "methods.html#method_trim");
  TAppGuiHelper::OpenHelp("tags");
  EXPECT_EQ(services.Last("url"), guide + "tags.html");
  // A keyword without a page of its own still opens a page that exists.
  TAppGuiHelper::OpenHelp("no_such_topic");
  EXPECT_EQ(services.Last("url"), guide + "index.html");
  // A folder name with characters that mean something in a URL stays one local path.
  appfiles::testing::ResetAppFolders((test::SandboxDir() / "exe #1%").string());
  std::filesystem::create_directories(test::SandboxDir() / "exe #1%" / "doc");
  // Left unescaped, the # would start the fragment and cut the path off after "exe ". The page and
  // the fragment are therefore checked apart.
  EXPECT_EQ(TAppGuiHelper::HelpUrl("undo").toLocalFile().toStdString(),
            (test::SandboxDir() / "exe #1%" / "doc" / "index.html").string());
  EXPECT_EQ(TAppGuiHelper::HelpUrl("undo").fragment(), "undo");
}

TEST_F(GuiHelperTest, HelpKeywordIsFoundUpTheParents) {
  QWidget form;
  TAppGuiHelper::SetHelpKeyword(form, "gettingstarted");
  auto* panel = new QWidget(&form);
  TAppGuiHelper::SetHelpKeyword(*panel, "method_add");
  // This widget has no keyword, so the search from the button must pass over it and go on to the
  // panel.
  auto* inner = new QWidget(panel);
  auto* button = new QPushButton(inner);
  auto* outside = new QPushButton(&form);
  auto* own = new QPushButton(panel);
  TAppGuiHelper::SetHelpKeyword(*own, "own");
  EXPECT_EQ(TAppGuiHelper::FindHelpKeyword(form, button), "method_add");
  EXPECT_EQ(TAppGuiHelper::FindHelpKeyword(form, own), "own");
  EXPECT_EQ(TAppGuiHelper::FindHelpKeyword(form, outside), "gettingstarted");
  EXPECT_EQ(TAppGuiHelper::FindHelpKeyword(form, &form), "gettingstarted");
  // With no focused widget nothing opens, even though the form itself has a keyword.
  TAppGuiHelper::HandleHelpKey(form, nullptr);
  EXPECT_EQ(services.Count("url"), 0);
  TAppGuiHelper::HandleHelpKey(form, button);
  EXPECT_TRUE(services.Last("url").endsWith("methods.html#method_add"));
}

TEST_F(GuiHelperTest, F1OpensTheHelpOfTheFocusedWidget) {
  QWidget form;
  TAppGuiHelper::SetHelpKeyword(form, "gettingstarted");
  TAppGuiHelper::InstallHelpKey(form);
  auto* layout = new QVBoxLayout(&form);
  auto* button = new QPushButton("Add");
  TAppGuiHelper::SetHelpKeyword(*button, "addfolder");
  layout->addWidget(button);
  form.show();
  form.activateWindow();
  // A widget gets the keyboard focus only in an active window, so the test stops here if
  // activation fails; the key press would prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  button->setFocus();
  QTest::keyClick(button, Qt::Key_F1);
  EXPECT_TRUE(services.Last("url").endsWith("index.html#addfolder")) << services.Last("url").toStdString();
}

TEST_F(GuiHelperTest, FileFilterForQt) {
  // "*.*" becomes "*" because Qt would match it literally and hide names without a dot. The
  // pattern already in the CSV label is not written twice.
  EXPECT_EQ(QtFileFilter("CSV File (*.csv)|*.csv|All (*.*)|*.*"), "CSV File (*.csv);;All (*)");
  // Windows separates patterns by semicolons, Qt by spaces.
  EXPECT_EQ(QtFileFilter("Text|*.txt;*.lst"), "Text (*.txt *.lst)");
  EXPECT_EQ(QtFileFilter(""), "");
}

TEST_F(GuiHelperTest, ChoosersOpenInTheLastFolderChosenElseHome) {
  // The remembered folder outlives the call, so the test clears it first and again at the end;
  // otherwise the outcome would depend on which tests ran before.
  RememberChosenPath("", false);
  EXPECT_EQ(ChooserStartPath(""), QDir::homePath());
  EXPECT_EQ(ChooserStartPath("list.txt"), QDir::homePath() + "/list.txt");
  // The flag tells whether the path is itself a folder. With false the last part is taken as a
  // file name and /data/photos is kept; with true, as for /data/out below, the whole path is.
  RememberChosenPath("/data/photos/a.jpg", false);
  EXPECT_EQ(ChooserStartPath(""), "/data/photos");
  EXPECT_EQ(ChooserStartPath("list.txt"), "/data/photos/list.txt");
  EXPECT_EQ(ChooserStartPath("/given/folder"), "/given/folder");  // a caller's own folder wins
  RememberChosenPath("/data/out", true);
  EXPECT_EQ(ChooserStartPath(""), "/data/out");
  RememberChosenPath("", false);
}

// A long name fits its column once the folder is loaded, within two thirds of the view.
TEST_F(GuiHelperTest, ChooserNameColumnFitsTheNames) {
  const std::filesystem::path dir = test::NewTempDir("chooser");
  const std::string longName = std::string(60, 'n') + ".txt";
  test::WriteFileBytes(dir / longName, "x");
  QFileDialog dialog(nullptr, "pick", QString::fromStdString(dir.string()));
  // Only Qt's own dialog has the tree view that is looked up by name below; a native one has no
  // such child.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.resize(1200, 500);
  SizeChooserColumns(dialog);
  dialog.show();
  auto& view = *dialog.findChild<QTreeView*>("treeView");
  ASSERT_TRUE(view.isVisible());
  const int wanted = view.fontMetrics().horizontalAdvance(QString::fromStdString(longName));
  // The file model loads the folder in the background, so the column can widen only some time
  // after show(). The width is polled for up to three seconds instead of being read once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.columnWidth(0) >= wanted; }, 3000)) << view.columnWidth(0);
  EXPECT_LE(view.columnWidth(0), view.viewport()->width() * 2 / 3);
}

TEST_F(GuiHelperTest, RemoveItemsByStatusKeepsUnrunAndOkItems) {
  TBatchList list;
  const int codes[] = {0, 100, 101, 102, 105, 111, 112, 115, 117, 122, 124, 125, 127, 128, 129, 130};
  for (int code : codes) {
    TRenInfo& item = list.Add(std::make_unique<TRenInfo>("/photos/f" + std::to_string(code) + ".jpg", true));
    item.SetErrorCode(code);
  }
  TAppGuiHelper::RemoveItemsByStatus(list);
  std::vector<int> kept;
  for (TRenInfo* item : list.Items()) kept.push_back(item->ErrorCode());
  // Seven of the sixteen go: 101, 102, 105, 111, 112, 117 and 124. The others must also keep their
  // order, since the vectors are compared element by element.
  EXPECT_EQ(kept, (std::vector<int>{0, 100, 115, 122, 125, 127, 128, 129, 130}));
  TBatchList empty;
  // Nothing to compare: an empty list just has to pass through without a failure.
  TAppGuiHelper::RemoveItemsByStatus(empty);
}

TEST_F(GuiHelperTest, ComboItems) {
  QComboBox modes;
  TAppGuiHelper::FillBatchModeItems(modes);
  ASSERT_EQ(modes.count(), 3);
  EXPECT_EQ(modes.itemText(1), "Move");
  EXPECT_EQ(modes.currentIndex(), 0);
  modes.setCurrentIndex(2);
  // Filling a second time, as after a language change, must replace the texts rather than append
  // three more, and must keep the choice.
  TAppGuiHelper::FillBatchModeItems(modes);
  EXPECT_EQ(modes.count(), 3);
  EXPECT_EQ(modes.currentData().toInt(), 2);

  QComboBox applyTo;
  TAppGuiHelper::FillApplyToItems(applyTo);
  EXPECT_EQ(applyTo.itemText(2), "Name and extension");
  applyTo.setCurrentIndex(1);
  TAppGuiHelper::FillApplyToItems(applyTo);
  EXPECT_EQ(applyTo.count(), 3);
  EXPECT_EQ(applyTo.currentIndex(), 1);
}

// A window of its own, and a dialog owned by a window at (100, 50) sized 600 x 500 (on the offscreen screen of
// 800 x 600), on the screens the case gives.
class PlacementTest : public GuiTest {
 protected:
  // Placement records are keyed by objectName, so the names set here must match those given to
  // Record. The dialog is a child of owner_, which deletes it.
  void SetUp() override {
    owner_.setGeometry(100, 50, 600, 500);
    window_.setObjectName("Window");
    window_.resize(300, 200);
    dialog_ = new QDialog(&owner_);
    dialog_->setObjectName("Dialog");
    dialog_->resize(300, 200);
  }
  // The lambda copies both arguments because it is called after this function has returned. The
  // fixture's destructor removes the probe again.
  void Screens(QRect desk, int monitors) {
    SetScreenLayoutProbe([=] { return TScreenLayout{desk, monitors}; });
  }
  // Returns a reference into the settings, so assigning to it plants the stored placement that the
  // next restore reads.
  TWindowSize& Record(const char* name = "Window") { return Config().GetWindowSize(name); }

  // These widgets are members, and a QWidget needs an application object first. That holds because
  // the base class GuiTest is constructed before them and creates it.
  QMainWindow owner_;
  QWidget window_;
  QDialog* dialog_ = nullptr;
};

TEST_F(PlacementTest, StoredPositionIsUsedOnlyWhenOnTheDesktop) {
  struct Case {
    QRect Desk;
    int Left, Top;
    bool Placed;
  };
  const QRect one(0, 0, 1920, 1080), leftOfZero(-1920, 0, 3840, 1080);
  // On the desktop of 1920 x 1080 the last accepted corner is 1770, 930; one pixel more in either
  // direction is refused. The wide desktop runs from -1920 to 1919, so -1921 is just outside it.
  const Case cases[] = {
      {one, 100, 100, true},
      {one, -100, 100, false},            // 100 pixels left of the desktop
      {one, 1920 - 150, 1080 - 150, true}, // the last corner that leaves 150 pixels
      {one, 1920 - 149, 100, false},
      {one, 100, 1080 - 149, false},
      {leftOfZero, -1800, 40, true},       // a monitor left of the primary one
      {leftOfZero, -1921, 40, false},
      {leftOfZero, 1920 - 150, 40, true},
  };
  for (const Case& c : cases) {
    Screens(c.Desk, 1);
    Record() = TWindowSize{400, 300, c.Left, c.Top, 1, false};
    // The window is shared by the cases. Moving it back to the origin shows a refused position as
    // 0, 0 instead of the place left by the case before.
    window_.move(0, 0);
    TAppGuiHelper::RestoreFormPlacement(window_);
    EXPECT_EQ(window_.size(), QSize(400, 300));
    EXPECT_EQ(window_.pos(), c.Placed ? QPoint(c.Left, c.Top) : QPoint(0, 0)) << c.Left << "," << c.Top;
  }
}

TEST_F(PlacementTest, OtherMonitorCountKeepsTheSizeButNotThePosition) {
  Screens(QRect(0, 0, 1920, 1080), 1);
  // The position 50, 60 lies well on the desktop, so only the monitor count, 2 stored against 1
  // present, can be the reason it is not used.
  Record() = TWindowSize{500, 400, 50, 60, 2, false};
  TAppGuiHelper::RestoreFormPlacement(window_);
  EXPECT_EQ(window_.size(), QSize(500, 400));
  EXPECT_EQ(window_.pos(), QPoint(0, 0));

  // A record from before monitors were counted (0) counts as one monitor.
  Record() = TWindowSize{500, 400, 50, 60, 0, false};
  TAppGuiHelper::RestoreFormPlacement(window_);
  EXPECT_EQ(window_.pos(), QPoint(50, 60));
}

// A dialog gets its stored size, and opens centred on its window wherever that window is, at every showing: no
// stored position, and no size from before its layout.
TEST_F(PlacementTest, DialogOpensCentredOnItsWindow) {
  Screens(QRect(0, 0, 800, 600), 1);
  // The stored corner 5, 5 is valid here on purpose: a dialog that used it would open away from
  // the centre and fail below.
  Record("Dialog") = TWindowSize{320, 220, 5, 5, 1, false};
  TAppGuiHelper::RestoreFormPlacement(*dialog_);
  EXPECT_EQ(dialog_->size(), QSize(320, 220));
  owner_.show();
  // The owner moves between the two showings, so centring only once, at the restore or the first
  // show, would fail in the second round.
  for (const QPoint ownerAt : {QPoint(100, 50), QPoint(150, 80)}) {
    owner_.move(ownerAt);
    dialog_->show();
    QApplication::processEvents();
    EXPECT_EQ(dialog_->geometry().center(), owner_.geometry().center()) << ownerAt.x();
    dialog_->hide();
  }
}

TEST_F(PlacementTest, SaveAndRestoreRoundTrip) {
  Screens(QRect(0, 0, 2560, 1440), 2);
  window_.setGeometry(120, 130, 640, 480);
  // setGeometry places the area inside the frame and move the frame itself. Left and Top are
  // compared with pos(), which counts the frame, so the move settles the expected 120, 130.
  window_.move(120, 130);
  TAppGuiHelper::SaveFormPlacement(window_);
  const TWindowSize saved = Record();
  EXPECT_EQ(saved.Width, 640);
  EXPECT_EQ(saved.Height, 480);
  EXPECT_EQ(saved.Left, 120);
  EXPECT_EQ(saved.Top, 130);
  EXPECT_EQ(saved.Monitors, 2);
  EXPECT_FALSE(saved.Maximized);

  QWidget again;
  // The same objectName leads the new widget to the record that was just saved.
  again.setObjectName("Window");
  TAppGuiHelper::RestoreFormPlacement(again);
  EXPECT_EQ(again.geometry().size(), QSize(640, 480));
  EXPECT_EQ(again.pos(), QPoint(120, 130));

  // A fixed-size form keeps its own size and stores none.
  QDialog fixed(&owner_);
  fixed.setObjectName("Fixed");
  fixed.setFixedSize(200, 100);
  TAppGuiHelper::SaveFormPlacement(fixed);
  // The width -1 means that no size has been stored under this name.
  EXPECT_EQ(Config().GetWindowSize("Fixed").Width, -1);
}

TEST_F(PlacementTest, MaximisedMainWindowComesBackMaximised) {
  Screens(QRect(0, 0, 1920, 1080), 1);
  QMainWindow window;
  window.setObjectName("QorvMain");
  Config().GetWindowSize("QorvMain") = TWindowSize{1000, 700, 10, 10, 1, true};
  TAppGuiHelper::RestoreFormPlacement(window);
  // The window is never shown, so the restore has to set the state on the hidden window, to take
  // effect at the later show.
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

// The desktop knows the windows by the installed entry's id and shows their icon, in every size the theme has.
TEST_F(GuiHelperTest, DesktopIdentityNamesTheEntryAndSetsTheIcon) {
  // The fixture's program folder is fresh and has no icons, so the source tree's are linked in.
  // The folder's path ends in a slash, which is why the name is simply appended.
  std::filesystem::create_directory_symlink(std::filesystem::path(QORV_TEST_SOURCE_DIR) / ".." / "resources" / "icons",
                                            GetAppFilePath(TAppFileKind::ProgramFolder) + "icons");
  SetDesktopIdentity();
  EXPECT_EQ(QGuiApplication::desktopFileName(), "example.pemdrake.Qorvane");
  const QIcon icon = QApplication::windowIcon();
  EXPECT_EQ(icon.availableSizes(),
            (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
  EXPECT_FALSE(icon.pixmap(32, 32).isNull());
  // The icon and the desktop name belong to the whole process, so they are reset for the tests
  // that follow.
  QApplication::setWindowIcon(QIcon());
  QGuiApplication::setDesktopFileName(QString());
}

class ScriptEditorTest : public GuiTest {
 protected:
  // view_ refers to the widget inside editor_, so editor_ must be declared first: members are
  // initialised in the order of their declaration, not in that of this list.
  ScriptEditorTest() : view_(*qobject_cast<QsciScintilla*>(editor_.view())) {}
  TCodeEditor editor_{TCodeEditor::JavaScript};
  QsciScintilla& view_;
};

TEST_F(ScriptEditorTest, FontFallsBackToTheSystemFixedFont) {
  Config().ScriptEditorFontSize = 13;
  SetupScriptEditor(editor_);
  // None of the named fonts is installed where the tests run.
  for (const char* family : {"Menlo", "Andale Mono", "Consolas"}) ASSERT_FALSE(QFontDatabase::families().contains(family));
  // With a lexer set, the text is drawn in the lexer's fonts, not the widget's, so this is where
  // the fallback must have arrived.
  const QFont font = view_.lexer()->font(QsciLexerJavaScript::Default);
  EXPECT_EQ(editor_.textFont(), font);
  EXPECT_EQ(font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  EXPECT_EQ(font.pointSize(), 13);
}

TEST_F(ScriptEditorTest, TabWidthIsClamped) {
  // The allowed range is 1 to 256: 0 and -5 are raised to 1, 257 is lowered to 256, and both ends
  // pass unchanged.
  for (const auto& [setting, width] : {std::pair{0, 1}, std::pair{-5, 1}, std::pair{4, 4}, std::pair{256, 256},
                                       std::pair{257, 256}}) {
    Config().ScriptEditorTabSize = setting;
    SetupScriptEditor(editor_);
    EXPECT_EQ(view_.tabWidth(), width) << setting;
  }
}

TEST_F(ScriptEditorTest, OptionsBindingsAndColours) {
  for (bool pastEol : {true, false}) {
    Config().ScriptEditorScrollPastEol = pastEol;
    SetupScriptEditor(editor_);
    EXPECT_EQ(view_.SendScintilla(QsciScintillaBase::SCI_GETVIRTUALSPACEOPTIONS),
              pastEol ? QsciScintillaBase::SCVS_USERACCESSIBLE : QsciScintillaBase::SCVS_NONE);
  }
  EXPECT_FALSE(view_.autoIndent());
  EXPECT_TRUE(view_.tabIndents());
  // A QScintilla command can have two keys. Both are checked, because a Ctrl combination left on
  // the alternate one would still delete text.
  for (QsciCommand* command : view_.standardCommands()->commands()) {
    if (command->command() == QsciCommand::DeleteWordRight || command->command() == QsciCommand::DeleteLineRight ||
        command->command() == QsciCommand::LineDelete) {
      EXPECT_FALSE(command->key() & Qt::CTRL) << command->description().toStdString();
      EXPECT_FALSE(command->alternateKey() & Qt::CTRL) << command->description().toStdString();
    }
  }
  // Unbound: the key no longer reaches the command.
  EXPECT_EQ(view_.standardCommands()->boundTo((Qt::CTRL | Qt::Key_Delete).toCombined()), nullptr);

  auto* lexer = view_.lexer();
  EXPECT_EQ(lexer->color(QsciLexerJavaScript::Comment), ColorFromBgr(0x008000));
  EXPECT_EQ(lexer->color(QsciLexerJavaScript::Keyword), ColorFromBgr(0xFF0000));
  EXPECT_EQ(lexer->color(QsciLexerJavaScript::DoubleQuotedString), ColorFromBgr(0x000080));
  EXPECT_FALSE(lexer->font(QsciLexerJavaScript::Keyword).bold());
  // The mode is a global that InitColors reads, so it is set first, and the editor is coloured
  // last. The lexer pointer from above is used again, so the change must recolour that same lexer,
  // not install another. The next fixture sets the light mode back.
  AppColorMode = kColorModeDark;
  InitColors();
  ApplyEditorColors(editor_);
  EXPECT_EQ(lexer->color(QsciLexerJavaScript::Comment), ColorFromBgr(0xBFF0C6));
  EXPECT_EQ(lexer->color(QsciLexerJavaScript::Keyword), ColorFromBgr(0xDBB796));
  EXPECT_EQ(lexer->color(QsciLexerJavaScript::SingleQuotedString), ColorFromBgr(0xC1C2F0));
  EXPECT_EQ(lexer->paper(QsciLexerJavaScript::Default), QApplication::palette().color(QPalette::Base));
}

}  // namespace
}  // namespace qorv
