#pragma once
// Everything in the GUI that blocks on the user or leaves the process goes through one services object: message
// boxes, the input box, the file choosers, opening web pages and documents, starting programs and running
// our own modal dialogs. Forms call GuiServices(); tests install a fake that records and answers, so no test ever
// waits in a real box's exec().

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QDialog;
class QFileDialog;
class QMessageBox;
class QUrl;
class QWidget;

namespace qorv {

enum class TMessageKind { Info, Error, YesNo, OkCancel };

class TGuiServices {
 public:
  virtual ~TGuiServices() = default;

  virtual void ShowInfo(QWidget* parent, const QString& text) = 0;
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // True for Yes / OK.
  virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
  virtual bool AskOkCancel(QWidget* parent, const QString& text) = 0;
  // The edited value, nullopt when cancelled.
  virtual std::optional<QString> InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                          const QString& value) = 0;

  // Filters in our "Caption (*.x)|*.x|..." form (see QtFileFilter). Empty results mean cancelled. The production
  // choosers open where ChooserStartPath says and remember where the user chose.
  virtual QStringList ChooseOpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter) = 0;
  // ConfirmOverwrite false leaves the question about an existing file to the caller.
  virtual QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& fileName,
                                 const QString& filter, const QString& defaultSuffix,
                                 bool confirmOverwrite = true) = 0;

  // In the desktop's default program; false when nothing could take it.
  virtual bool OpenUrl(const QUrl& url) = 0;
  virtual bool OpenDocument(const QString& path) = 0;
  // Starts Exe with the single argument Arg (none when empty) without waiting; raises EFileLauncherException.
  virtual void StartProgram(const std::string& exe, const std::string& arg) = 0;

  // Runs one of our modal dialogs and returns its result code (QDialog::Accepted / Rejected).
  virtual int ExecDialog(QDialog& dialog) = 0;
};

// The box that ShowInfo and friends run, built but not shown (the screens tool draws it).
QMessageBox* MakeMessageBox(QWidget* parent, TMessageKind kind, const QString& text);

// The production services: Qt's boxes and choosers, the desktop services, the program launcher.
class TQtGuiServices : public TGuiServices {
 public:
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
};

// The services in use: the production ones unless a TScopedGuiServices is alive.
TGuiServices& GuiServices();

// Opens Url (a web page, the guide, a local file or folder) or a local Path in the desktop's program; when the
// local target is missing or nothing could take it, the error box says so, naming it.
void OpenOrReport(const QUrl& url);
void OpenOrReport(const QString& path);

// Installs Services for its lifetime; the previous ones come back afterwards.
class TScopedGuiServices {
 public:
  explicit TScopedGuiServices(TGuiServices& services);
  ~TScopedGuiServices();
  TScopedGuiServices(const TScopedGuiServices&) = delete;
  TScopedGuiServices& operator=(const TScopedGuiServices&) = delete;

 private:
  TGuiServices* previous_;
};

// Where a chooser opens: Given when it holds a folder part; a bare file name in the last folder chosen; else the
// last folder chosen in this session, else the home folder.
QString ChooserStartPath(const QString& given);
// Keeps the folder of a chosen file (or the chosen folder itself) for the next chooser; "" forgets it.
void RememberChosenPath(const QString& chosen, bool isFolder);
// A widget-based chooser shows its details, and fits its name column to the names of each folder it loads (at
// most two thirds of the view), so that long names are read whole.
void SizeChooserColumns(QFileDialog& dialog);

// "Text (*.txt)|*.txt|All (*.*)|*.*" to Qt's "Text (*.txt);;All (*)": each caption followed by its own patterns in
// brackets (in place of those the caption shows); "*.*" becomes "*", so that names without a dot are listed too.
QString QtFileFilter(const QString& filter);

}  // namespace qorv
