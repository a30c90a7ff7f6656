// The main window's keys, the texts of its menus and buttons, and help that says when it cannot open.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GuiTestSupport.h"
#include "engine/MethodRegistry.h"
#include "gui/app/GuiHelper.h"
#include "gui/main/ItemsListHelper.h"
#include "gui/main/TQorvMain.h"
#include "platform/Stuff_AppFiles.h"

namespace qorv {
namespace {

namespace fs = std::filesystem;

class KeysTest : public GuiTest {
 protected:
  KeysTest() : window(Options()) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  static TQorvMainOptions Options() {
    TQorvMainOptions options;
    options.QueryExifTool = false;
    return options;
  }
  void Press(QKeySequence key) {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keySequence(focus, key);
  }

  TQorvMain window;
};

TEST_F(KeysTest, EachShortcutRunsItsCommandAndShowsInTheTooltip) {
  window.Methods().AddMethodClick("replace");  // something to save
  const fs::path file = test::NewTempDir("keys") / "a.txt";
  test::WriteFileBytes(file, "");
  window.Adder().AddItems({file.string()});
  Control<QAction>(window, "AutoRefresh").setChecked(false);  // so that Refresh runs its test at once
  struct Case {
    const char* Action;
    QKeySequence Key;
    QString Call;  // the services call it makes: kind and text
  };
  const Case cases[] = {
      {"mniAddFiles", QKeySequence("Ctrl+O"), "open"},
      {"mniAddFolders", QKeySequence("Ctrl+Shift+O"), "dialog AddDir"},
      {"mniBatchMethodsLoad", QKeySequence("Ctrl+L"), "open Open method list"},
      {"mniBatchMethodsSave", QKeySequence("Ctrl+S"), "save Save method list"},
      {"mniSettings", Control<QAction>(window, "mniSettings").shortcut(), "dialog Settings"},
      {"mniUndoBatch", QKeySequence("Ctrl+H"), "dialog UndoBatchForm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Action);
    auto& action = Control<QAction>(window, c.Action);
    ASSERT_FALSE(action.shortcut().isEmpty());
    EXPECT_EQ(action.shortcut(), c.Key);
    EXPECT_TRUE(action.toolTip().endsWith("(" + c.Key.toString(QKeySequence::NativeText) + ")"))
        << action.toolTip().toStdString();
    services.Calls.clear();
    Control<QWidget>(window, "lstItems").setFocus();
    Press(c.Key);
    ASSERT_FALSE(services.Calls.empty());
    const QString kind = c.Call.section(' ', 0, 0), text = c.Call.section(' ', 1);
    EXPECT_EQ(services.Calls.front().Kind, kind);
    if (!text.isEmpty()) {
      EXPECT_EQ(services.Calls.front().Text, text);
    }
  }

  const int runs = window.Preview().RunCount();
  Press(Control<QAction>(window, "Refresh1").shortcut());  // every item read again, then a test
  EXPECT_EQ(window.Preview().RunCount(), runs + 1);

  Press(Control<QAction>(window, "mniQuit").shortcut());
  EXPECT_FALSE(window.isVisible());
}

TEST_F(KeysTest, TextFieldsKeepTheirEditingKeys) {
  window.Methods().AddMethodClick("replace");
  auto& field = Control<QLineEdit>(window, "edtReplace");
  field.setFocus();
  QTest::keyClicks(&field, "abc");
  QTest::keySequence(&field, QKeySequence::Undo);
  EXPECT_EQ(field.text(), "");
  QTest::keyClicks(&field, "xyz");
  QTest::keySequence(&field, QKeySequence::SelectAll);
  EXPECT_EQ(field.selectedText(), "xyz");
  EXPECT_EQ(services.Count("dialog"), 0);

  // No window-wide key is one that a text field claims for itself.
  QLineEdit edit;
  for (QAction* action : window.actions())
    for (const QKeySequence& key : action->shortcuts()) {
      QKeyEvent override(QEvent::ShortcutOverride, key[0].key(), key[0].keyboardModifiers());
      override.ignore();
      QApplication::sendEvent(&edit, &override);
      EXPECT_FALSE(override.isAccepted()) << action->objectName().toStdString() << " "
                                          << key.toString().toStdString();
    }
}

// The guide's table of keys names every key of the window, as the window has them.
TEST_F(KeysTest, TheGuideListsEveryKey) {
  std::ifstream in(fs::path(QORV_TEST_SOURCE_DIR) / ".." / "docs" / "index.html");
  const std::string guide{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(guide.empty());
  std::vector<std::string> keys{"F1", "F2", "F9", "Del", "Ctrl+A"};
  for (const QAction* action : window.actions())
    if (!action->shortcut().isEmpty()) keys.push_back(action->shortcut().toString().toStdString());
  for (const std::string& key : keys) EXPECT_NE(guide.find("<kbd>" + key), std::string::npos) << key;
}

TEST_F(KeysTest, SelectAllKeySelectsTheListOnlyWhileItHasTheFocus) {
  const fs::path folder = test::NewTempDir("keys");
  std::vector<std::string> paths;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    test::WriteFileBytes(folder / name, "");
    paths.push_back((folder / name).string());
  }
  window.Adder().AddItems(paths);
  auto& grid = Control<QWidget>(window, "lstItems");
  grid.setFocus();
  Press(QKeySequence::SelectAll);
  EXPECT_EQ(window.ListHelper().SelectedRanges(), (std::vector<std::pair<int, int>>{{0, 2}}));
}

// Every row of every menu has a text, and every button that shows no word has a tooltip; with a frame of each
// method kind, so that their buttons count too.
TEST_F(KeysTest, MenuRowsHaveTextsAndIconButtonsHaveTooltips) {
  for (const TMethodClass* methodClass : MethodMenu())
    if (methodClass) window.Methods().AddMethodClick(methodClass->Id);
  for (const QMenu* menu : window.findChildren<QMenu*>())
    for (const QAction* action : menu->actions())
      if (!action->isSeparator()) {
        EXPECT_FALSE(action->text().trimmed().isEmpty()) << menu->objectName().toStdString();
      }
  int buttons = 0;
  for (const QToolButton* button : window.findChildren<QToolButton*>()) {
    // The step arrows of number fields are part of the field, as a spin box's are; Qt's own buttons are Qt's.
    if (button->arrowType() != Qt::NoArrow || button->objectName().startsWith("qt_")) continue;
    const bool showsText = button->toolButtonStyle() != Qt::ToolButtonIconOnly || button->icon().isNull();
    if (showsText && button->text().count(QRegularExpression("\\p{L}")) >= 2) continue;
    ++buttons;
    EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString() << " \""
                                              << button->text().toStdString() << "\"";
  }
  EXPECT_GT(buttons, 10);
}

TEST_F(KeysTest, HelpButtonPopsUpItsMenu) {
  auto& help = Control<QToolButton>(window, "btnHelp");
  const QMenu* shown = nullptr;
  QTimer::singleShot(0, [&] {
    shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (shown) const_cast<QMenu*>(shown)->close();
  });
  help.click();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->objectName(), "PopupHelp");
  QStringList rows;
  for (const QAction* action : shown->actions())
    if (!action->isSeparator()) rows << action->text();
  EXPECT_EQ(rows, (QStringList{"&User guide...", "Visit the online &forum...", "Check for &new version...",
                               "&About..."}));
}

TEST_F(KeysTest, AFailedOpenSaysSo) {
  services.OpenFails = true;
  Control<QAction>(window, "mniUserGuide").trigger();  // no browser
  EXPECT_EQ(services.Count("url"), 1);
  EXPECT_TRUE(services.Last("error").startsWith("Could not open \"" + TAppGuiHelper::HelpUrl("gettingstarted").toLocalFile()))
      << services.Last("error").toStdString();

  Control<QAction>(window, "mniForum").trigger();
  EXPECT_TRUE(services.Last("error").contains("/forum_show")) << services.Last("error").toStdString();

  // F1 on the window, where the help page is missing: said without asking the desktop.
  services.Calls.clear();
  services.OpenFails = false;
  fs::remove(fs::path(GetAppFilePath(TAppFileKind::UserGuideFolder)).parent_path());
  Control<QWidget>(window, "lstItems").setFocus();
  Press(QKeySequence(Qt::Key_F1));
  EXPECT_EQ(services.Count("url"), 0);
  EXPECT_TRUE(services.Last("error").endsWith("it does not exist.")) << services.Last("error").toStdString();

  OpenOrReport(QString::fromStdString((test::NewTempDir("gone") / "missing.txt").string()));
  EXPECT_EQ(services.Count("document"), 0);
  EXPECT_EQ(services.Count("error"), 2);
}

}  // namespace
}  // namespace qorv
