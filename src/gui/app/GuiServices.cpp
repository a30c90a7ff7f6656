/*
 * Runs the message boxes, file choosers and external programs behind one replaceable object.
 * GuiServices() hands out whatever a live TScopedGuiServices has installed, or else a static
 * production object. Both choosers go through RunChooser, which fits the columns, runs the dialog
 * and stores the chosen folder in a static that ChooserStartPath reads for the next chooser.
 * OpenOrReport tests for a missing local target itself, then both opens and reports through the
 * current services, so a fake receives either call.
 */
#include "gui/app/GuiServices.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>
#include <fmt/printf.h>
#include <memory>

#include "items/FileLauncher.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

// The caller takes over the box. RunBox deletes it right after exec(); left to its parent, each
// box shown would stay in memory until that parent is destroyed.
QMessageBox* MakeMessageBox(QWidget* parent, TMessageKind kind, const QString& text) {
  auto* box = new QMessageBox(parent);
  box->setWindowTitle(QString::fromUtf8(ProgramName));
  box->setText(text);
  switch (kind) {
    case TMessageKind::Info:
      box->setIcon(QMessageBox::Information);
      box->setStandardButtons(QMessageBox::Ok);
      break;
    case TMessageKind::Error:
      box->setIcon(QMessageBox::Critical);
      box->setStandardButtons(QMessageBox::Ok);
      break;
    case TMessageKind::YesNo:
      box->setIcon(QMessageBox::Question);
      box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case TMessageKind::OkCancel:
      box->setIcon(QMessageBox::Question);
      box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
  }
  return box;
}

namespace {

int RunBox(QWidget* parent, TMessageKind kind, const QString& text) {
  std::unique_ptr<QMessageBox> box(MakeMessageBox(parent, kind, text));
  return box->exec();
}

}  // namespace

void TQtGuiServices::ShowInfo(QWidget* parent, const QString& text) { RunBox(parent, TMessageKind::Info, text); }

void TQtGuiServices::ShowError(QWidget* parent, const QString& text) { RunBox(parent, TMessageKind::Error, text); }

bool TQtGuiServices::AskYesNo(QWidget* parent, const QString& text) {
  // Any answer but Yes is a refusal, including Escape or closing the box, which Qt treats as No
  // here.
  return RunBox(parent, TMessageKind::YesNo, text) == QMessageBox::Yes;
}

bool TQtGuiServices::AskOkCancel(QWidget* parent, const QString& text) {
  return RunBox(parent, TMessageKind::OkCancel, text) == QMessageBox::Ok;
}

std::optional<QString> TQtGuiServices::InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                                const QString& value) {
  bool ok = false;
  QString result = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
  // The flag is needed because getText returns an empty string both for a cancelled box and for a
  // field confirmed while empty.
  if (!ok) return std::nullopt;
  return result;
}

namespace {

// Handed out by reference so that the functions below can read and assign it. It starts empty and
// lasts as long as the process.
QString& LastChosenFolder() {
  static QString folder;
  return folder;
}

// The chosen paths, empty when cancelled; the first one's folder is remembered.
QStringList RunChooser(QFileDialog& dialog) {
  // This has to come before exec(), so that the connection exists when the first folder finishes
  // loading.
  SizeChooserColumns(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  RememberChosenPath(dialog.selectedFiles().first(), false);
  return dialog.selectedFiles();
}

}  // namespace

// With "/home/u/Docs" as the last folder, "" gives that folder, "list.txt" gives
// "/home/u/Docs/list.txt", and "/tmp/list.txt" comes back unchanged. A single slash is enough, so
// "sub/list.txt" is not joined to the last folder either.
QString ChooserStartPath(const QString& given) {
  const QString folder = LastChosenFolder().isEmpty() ? QDir::homePath() : LastChosenFolder();
  if (given.isEmpty()) return folder;
  if (given.contains('/')) return given;
  return QDir(folder).filePath(given);
}

void RememberChosenPath(const QString& chosen, bool isFolder) {
  const QFileInfo info(chosen);
  // A file "/a/b.txt" leaves "/a", while a folder "/a/b" is kept whole; absolutePath() would give
  // its parent.
  LastChosenFolder() = chosen.isEmpty() ? QString() : isFolder ? info.absoluteFilePath() : info.absolutePath();
}

void SizeChooserColumns(QFileDialog& dialog) {
  dialog.setViewMode(QFileDialog::Detail);
  auto* view = dialog.findChild<QTreeView*>("treeView");
  auto* model = dialog.findChild<QFileSystemModel*>();
  if (!view || !model) return;  // a native chooser sizes itself
  // The view is the connection's context object, so the connection ends with the view and the
  // lambda never uses a deleted pointer.
  QObject::connect(model, &QFileSystemModel::directoryLoaded, view, [view] {
    view->resizeColumnToContents(0);
    // A viewport 600 pixels wide limits the name column to 400. A width of 0 sets no limit, as it
    // would otherwise collapse the column.
    const int most = view->viewport()->width() * 2 / 3;
    if (most > 0 && view->columnWidth(0) > most) view->setColumnWidth(0, most);
  });
}

QStringList TQtGuiServices::ChooseOpenFiles(QWidget* parent, const QString& caption, const QString& folder,
                                            const QString& filter) {
  QFileDialog dialog(parent, caption, ChooserStartPath(folder), QtFileFilter(filter));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  return RunChooser(dialog);
}

QString TQtGuiServices::ChooseSaveFile(QWidget* parent, const QString& caption, const QString& fileName,
                                       const QString& filter, const QString& defaultSuffix, bool confirmOverwrite) {
  QFileDialog dialog(parent, caption, ChooserStartPath(fileName), QtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
  dialog.setDefaultSuffix(defaultSuffix);
  // value(0) turns the empty list of a cancelled chooser into an empty string, where first() needs
  // at least one element.
  return RunChooser(dialog).value(0);
}

bool TQtGuiServices::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool TQtGuiServices::OpenDocument(const QString& path) {
  // The path is made absolute first, since a file URL made from a relative one would not say which
  // folder it starts from.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void TQtGuiServices::StartProgram(const std::string& exe, const std::string& arg) { TFileLauncher::Execute(exe, arg); }

int TQtGuiServices::ExecDialog(QDialog& dialog) { return dialog.exec(); }

namespace {

// Returns a reference to the pointer so that TScopedGuiServices can replace it; null stands for
// the production services.
TGuiServices*& CurrentServices() {
  static TGuiServices* current = nullptr;
  return current;
}

}  // namespace

TGuiServices& GuiServices() {
  static TQtGuiServices production;
  TGuiServices* current = CurrentServices();
  return current ? *current : production;
}

// The old pointer is read before the body overwrites it, so nested scopes unwind in reverse order.
// Only the address is kept: the services must outlive this object.
TScopedGuiServices::TScopedGuiServices(TGuiServices& services) : previous_(CurrentServices()) {
  CurrentServices() = &services;
}

TScopedGuiServices::~TScopedGuiServices() { CurrentServices() = previous_; }

namespace {

const TResourceString rsCannotOpen("lang.msg_error_cannotopen",
                                   "Could not open \"%s\".\n\nNo program on this system is set up to open it.");
const TResourceString rsOpenTargetMissing("lang.msg_error_opentargetmissing",
                                          "Could not open \"%s\": it does not exist.");

void ReportOpenFailure(const TResourceString& text, const QString& target) {
  GuiServices().ShowError(QApplication::activeWindow(),
                          QString::fromStdString(fmt::sprintf(ResStr(text), target.toStdString())));
}

}  // namespace

void OpenOrReport(const QUrl& url) {
  const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toDisplayString();
  // The existence test comes first so that a missing target and a missing program get different
  // messages. It applies to local URLs only; a web address goes straight to OpenUrl.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
    ReportOpenFailure(rsOpenTargetMissing, shown);
  else if (!GuiServices().OpenUrl(url))
    ReportOpenFailure(rsCannotOpen, shown);
}

void OpenOrReport(const QString& path) {
  if (!QFileInfo::exists(path))
    ReportOpenFailure(rsOpenTargetMissing, path);
  else if (!GuiServices().OpenDocument(path))
    ReportOpenFailure(rsCannotOpen, path);
}

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList result;
  // Takes caption and patterns in pairs: "Logs (*.log)|*.log;*.txt|All (*.*)|*.*" becomes "Logs
  // (*.log *.txt);;All (*)". A last caption without patterns is dropped, because i + 1 must be a
  // valid index.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString caption = parts[i].trimmed();
    // "*.*" on Linux would hide every name without a dot.
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == "*.*") pattern = "*";
    }
    // Cuts at the first bracket, since Qt takes the patterns from the brackets added below.
    const qsizetype bracket = caption.indexOf('(');
    if (bracket >= 0) caption = caption.left(bracket).trimmed();
    result << caption + " (" + patterns.join(' ') + ")";
  }
  return result.join(";;");
}

}  // namespace qorv
