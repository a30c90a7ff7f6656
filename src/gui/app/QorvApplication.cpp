/*
 * Turns exceptions from event handlers into error boxes and switches the language of the running
 * program. notify() catches what a handler throws, ShowCurrentException gets its message and
 * ShowException displays it. SetGuiLanguage changes the program's texts and Qt's translator before
 * it emits languageChanged, so forms that fetch their texts again on that signal get the new
 * language.
 */
#include "gui/app/QorvApplication.h"

#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/GuiServices.h"

namespace qorv {

namespace {

const TResourceString rsErrorBox("lang.msg_error_box", "Error\n\n%1");
const TResourceString rsUnknownError("lang.msg_error_unknown", "Unknown error");

}  // namespace

TQorvApplication::TQorvApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQorvApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentException();
    return false;
  }
}

TQorvApplication* TQorvApplication::Instance() { return qobject_cast<TQorvApplication*>(QCoreApplication::instance()); }

void SetDesktopIdentity() {
  const QString id = QString::fromUtf8(kDesktopEntryId);
  QGuiApplication::setDesktopFileName(id);
  const QString theme = QString::fromStdString(GetAppFilePath(TAppFileKind::IconThemeFolder));
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    // One arg() call fills both places: size 32 gives "32x32/apps/". Sizes without a file are
    // skipped.
    const QString file = theme + QString("%1x%1/apps/").arg(size) + id + ".png";
    if (QFileInfo::exists(file)) icon.addFile(file, QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
}

void ShowException(const std::string& message) {
  static bool showing = false;
  // The box runs its own event loop, where another handler may throw and lead back here. The flag
  // is cleared on every way out, as the catch below lets nothing through.
  if (showing) {
    std::fprintf(stderr, "Error: %s\n", message.c_str());
    return;
  }
  showing = true;
  try {
    GuiServices().ShowError(QApplication::activeWindow(), Tr(rsErrorBox).arg(QString::fromStdString(message)));
  } catch (...) {
    std::fprintf(stderr, "Error: %s\n", message.c_str());
  }
  showing = false;
}

void ShowCurrentException() {
  try {
    // Rethrows the exception being handled, so this may be called only from within a catch block;
    // with none in flight, throw ends the program.
    throw;
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    ShowException(ResStr(rsUnknownError));
  }
}

QString Tr(const TResourceString& text) { return QString::fromStdString(ResStr(text)); }

QString TrCount(const TResourceString& text, std::uint64_t n) {
  return QString::fromStdString(ResStrN(text, n)).replace("%d", QString::number(n));
}

namespace {

// Qt's own texts (its dialogs, the names of keys in shortcuts, the buttons of its boxes) from the translations
// that the desktop installs beside Qt. Without a file for the language they stay English.
void SetQtLanguage(const std::string& code) {
  static std::unique_ptr<QTranslator> translator;
  // Its destructor takes it out of the application.
  translator.reset();
  // By now the former translator is gone, so an empty code leaves Qt's texts in English.
  if (code.empty()) return;
  auto loaded = std::make_unique<QTranslator>();
  if (!loaded->load(QLocale(QString::fromStdString(code).replace('-', '_')), "qtbase", "_",
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  // The static owner must keep the translator alive, because installTranslator does not take
  // ownership.
  translator = std::move(loaded);
  QCoreApplication::installTranslator(translator.get());
}

}  // namespace

void SetGuiLanguage(const std::string& code) {
  TLang::SetLanguage(code);
  SetQtLanguage(code);
  // Qt's widgets take the switch from a posted event: at once, as the forms below do.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  if (auto* app = TQorvApplication::Instance()) emit app->languageChanged();
}

void SetTranslatedToolTip(QWidget& widget, const TResourceString& text) {
  QWidget* target = &widget;
  // The lambda keeps a reference to the text, not a copy, so the text must live as long as the
  // widget, as a namespace-level constant does.
  OnLanguageChanged(target, [target, &text] { target->setToolTip(Tr(text)); });
}

namespace {
bool g_saveSettingsAtExit = true;
}

bool SaveSettingsAtExit() { return g_saveSettingsAtExit; }

void SetSaveSettingsAtExit(bool save) { g_saveSettingsAtExit = save; }

}  // namespace qorv
