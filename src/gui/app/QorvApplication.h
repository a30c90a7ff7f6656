#pragma once
// The GUI program's application object and what every form shares with it: the exception funnel (no exception
// reaches Qt's event loop), the translated texts and the "language changed" signal, and the flag that keeps the
// closing main window from writing its settings back.

#include <QApplication>
#include <QString>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "base/ResourceStrings.h"

namespace qorv {

class TQorvApplication : public QApplication {
  Q_OBJECT
 public:
  TQorvApplication(int& argc, char** argv);

  // Every event handler runs inside the funnel.
  bool notify(QObject* receiver, QEvent* event) override;

  // The running application object; null before it is made.
  static TQorvApplication* Instance();

 signals:
  // After SetGuiLanguage: every form's retranslate() runs on it.
  void languageChanged();
};

// Names the program to the desktop: the installed entry's id, by which Wayland compositors match its windows with
// the entry, and the windows' icon from the PNG sizes of the icon theme (no SVG reader needed).
void SetDesktopIdentity();

// Shows "Error\n\n" + Message in the services' error box. A second exception while the box is up goes to stderr
// instead of opening another box.
void ShowException(const std::string& message);
// The funnel's catch clauses for the exception in flight.
void ShowCurrentException();

// Fn wrapped for a slot or a timer body: every exception it raises goes to the funnel. Fn takes the signal's
// arguments, or none.
template <typename F>
auto Guarded(F fn) {
  return [fn = std::move(fn)](auto&&... args) mutable {
    try {
      if constexpr (std::is_invocable_v<F&, decltype(args)...>)
        fn(std::forward<decltype(args)>(args)...);
      else
        fn();
    } catch (...) {
      ShowCurrentException();
    }
  };
}

// The translation of Text for a widget.
QString Tr(const TResourceString& text);
// The form of a plural Text that the count N takes, with N put in for its one "%d".
QString TrCount(const TResourceString& text, std::uint64_t n);

// Switches the program's language (TLang::SetLanguage) and Qt's own texts (its file dialogs, key names, box
// buttons) with it, and tells every form.
void SetGuiLanguage(const std::string& code);
// Calls Fn now and after every language switch while Context lives: a form's retranslate().
template <typename F>
void OnLanguageChanged(QObject* context, F fn) {
  fn();
  if (auto* app = TQorvApplication::Instance()) QObject::connect(app, &TQorvApplication::languageChanged, context, fn);
}

// Widget's tooltip: Text now and after every language switch.
void SetTranslatedToolTip(QWidget& widget, const TResourceString& text);

// False once something (a "clearsettings" restart) asked that the settings on disk be left alone: the main window
// then closes without saving them.
bool SaveSettingsAtExit();
void SetSaveSettingsAtExit(bool save);

}  // namespace qorv
