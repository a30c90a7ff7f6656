#include "gui/app/QorvApplication.h"

#include <QWidget>
#include <cstdio>

#include "items/Lang.h"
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

void ShowException(const std::string& message) {
  static bool showing = false;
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

void SetGuiLanguage(const std::string& code) {
  TLang::SetLanguage(code);
  if (auto* app = TQorvApplication::Instance()) emit app->languageChanged();
}

void SetTranslatedToolTip(QWidget& widget, const TResourceString& text) {
  QWidget* target = &widget;
  OnLanguageChanged(target, [target, &text] { target->setToolTip(Tr(text)); });
}

namespace {
bool g_saveSettingsAtExit = true;
}

bool SaveSettingsAtExit() { return g_saveSettingsAtExit; }

void SetSaveSettingsAtExit(bool save) { g_saveSettingsAtExit = save; }

}  // namespace qorv
