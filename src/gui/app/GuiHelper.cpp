/*
 * Shared helpers for the program's forms: help on F1, combo box contents, OK and Cancel buttons,
 * minimum sizes and window placement. Help goes from the focused widget to a keyword, then to a
 * page of the local user guide. Placement is saved in the configuration under the form's object
 * name and checked against the current screen layout before it is used again, so a form needs the
 * same object name at both calls.
 */
#include "gui/app/GuiHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <algorithm>

#include "items/BatchList.h"
#include "items/Column.h"
#include "items/HelpTargets.h"
#include "items/RenInfo.h"
#include "settings/Config.h"
#include "platform/Stuff_AppFiles.h"
#include "base/StatusCodes.h"
#include "base/Stuff_Text.h"
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

const TResourceString rsApplyToName("lang.txtname", "Name");
const TResourceString rsApplyToExtension("lang.txtextension", "Extension");

namespace {

const TResourceString rsButtonOk("lang.btnok", "OK");
const TResourceString rsButtonCancel("lang.btncancel", "Cancel");
const TResourceString rsApplyToNameAndExtension("lang.txtnameandextension", "Name and extension");

constexpr char kHelpKeywordProperty[] = "helpKeyword";

// A static inside the function is built at its first use, so it is ready whatever the order in
// which other files' globals are initialised. Empty means that the real screens are asked.
std::function<TScreenLayout()>& ScreenProbe() {
  static std::function<TScreenLayout()> probe;
  return probe;
}

}  // namespace

void SetScreenLayoutProbe(std::function<TScreenLayout()> probe) { ScreenProbe() = std::move(probe); }

TScreenLayout CurrentScreenLayout() {
  if (ScreenProbe()) return ScreenProbe()();
  TScreenLayout layout;
  const QList<QScreen*> screens = QGuiApplication::screens();
  // At least 1 even when Qt reports no screen, matching the lower bound that RestoreFormPlacement
  // puts on the stored count.
  layout.MonitorCount = std::max<int>(1, static_cast<int>(screens.size()));
  if (QScreen* primary = QGuiApplication::primaryScreen()) layout.VirtualDesktop = primary->virtualGeometry();
  return layout;
}

void TAppGuiHelper::SetHelpKeyword(QWidget& widget, const QString& keyword) {
  widget.setProperty(kHelpKeywordProperty, keyword);
}

QString TAppGuiHelper::FindHelpKeyword(QWidget& form, QWidget* control) {
  // The nearest widget with a keyword wins, so a group box can answer for all its children. The
  // form is left out of the walk and serves as the fallback, also when control is null.
  for (QWidget* w = control; w && w != &form; w = w->parentWidget()) {
    const QString keyword = w->property(kHelpKeywordProperty).toString();
    if (!keyword.isEmpty()) return keyword;
  }
  return form.property(kHelpKeywordProperty).toString();
}

void TAppGuiHelper::HandleHelpKey(QWidget& form, QWidget* control) {
  if (!control) return;
  OpenHelp(FindHelpKeyword(form, control));
}

void TAppGuiHelper::InstallHelpKey(QWidget& form) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), &form);
  // Works wherever the focus is within the form's window; the focused widget is looked up at the
  // key press, not here. The shortcut is the form's child, so the captured reference does not
  // outlive the form.
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, &form,
                   Guarded([&form] { HandleHelpKey(form, QApplication::focusWidget()); }));
}

void TAppGuiHelper::OpenWebPage(const QString& path) {
  const QString page = path.startsWith('/') ? path : "/" + path;
  OpenOrReport(QUrl(QString::fromUtf8(ProgramWebAddress) + page));
}

QUrl TAppGuiHelper::HelpUrl(const QString& topic) {
  const QString page = QString::fromStdString(HelpPage(topic.toStdString()));
  // The anchor is split off first, because fromLocalFile would take '#' as part of the file name.
  // "page.html#top" becomes the file page.html with the fragment top.
  const qsizetype hash = page.indexOf('#');
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(GetAppFilePath(TAppFileKind::UserGuideFolder)) +
                                 (hash < 0 ? page : page.left(hash)));
  if (hash >= 0) url.setFragment(page.mid(hash + 1));
  return url;
}

void TAppGuiHelper::OpenHelp(const QString& topic) { OpenOrReport(HelpUrl(topic)); }

void TAppGuiHelper::FillBatchModeItems(QComboBox& combo) {
  // Read before clear, which drops the selection. The mode's number is kept, not its row or
  // caption, so the choice survives a refill with other captions.
  const int selected = combo.currentIndex() >= 0 ? combo.currentData().toInt() : 0;
  combo.clear();
  for (TBatchMode mode : {TBatchMode::Rename, TBatchMode::Move, TBatchMode::Copy})
    combo.addItem(QString::fromStdString(BatchModeToCaption(mode)), static_cast<int>(mode));
  // findData gives -1 for a mode that is not in the list; the first item is chosen then.
  combo.setCurrentIndex(std::max(0, combo.findData(selected)));
}

void TAppGuiHelper::FillApplyToItems(QComboBox& combo) {
  // Unlike FillBatchModeItems, a filled combo is left as it is, with its selection and its present
  // captions.
  if (combo.count() > 0) return;
  combo.addItem(Tr(rsApplyToName), 0);
  combo.addItem(Tr(rsApplyToExtension), 1);
  combo.addItem(Tr(rsApplyToNameAndExtension), 2);
  combo.setCurrentIndex(0);
}

// Removes the items whose status counts as failed and keeps the others.
void TAppGuiHelper::RemoveItemsByStatus(TBatchList& items) {
  if (items.GetCount() == 0) return;
  items.DeleteIf([](const TRenInfo& item) { return IsStatusFailed(item.ErrorCode()); });
}

namespace {

// A form with equal minimum and maximum sizes is fixed: its size is neither stored nor restored.
bool IsSizeable(const QWidget& form) { return form.minimumSize() != form.maximumSize(); }

// Windows that are not dialogs count as having the button even without the hint.
bool HasMaximizeButton(const QWidget& form) {
  return form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint) || !form.windowFlags().testFlag(Qt::Dialog);
}

}  // namespace

void TAppGuiHelper::SaveFormPlacement(QWidget& form) {
  TWindowSize& record = Config().GetWindowSize(form.objectName().toStdString());
  record.Maximized = IsSizeable(form) && HasMaximizeButton(form) && form.isMaximized();
  // A maximized form leaves the earlier size and position in the record, so that the next start
  // still has a normal geometry to return to.
  if (!record.Maximized) {
    // -1 stands for no stored size; RestoreFormPlacement ignores it through its lower limit.
    record.Width = IsSizeable(form) ? form.width() : -1;
    record.Height = IsSizeable(form) ? form.height() : -1;
    record.Left = form.x();
    record.Top = form.y();
  }
  record.Monitors = CurrentScreenLayout().MonitorCount;
}

// Size, position and maximized state are judged separately, so a rejected position does not lose
// the size. On a desktop 1920 pixels wide that starts at 0, a Left from 0 to 1770 is accepted.
void TAppGuiHelper::RestoreFormPlacement(QWidget& form) {
  const TWindowSize& record = Config().GetWindowSize(form.objectName().toStdString());
  const int monitors = std::max(1, record.Monitors);
  const TScreenLayout screen = CurrentScreenLayout();
  const QRect desk = screen.VirtualDesktop;
  // Four values of -1 mean that nothing was saved yet.
  const bool stored = record.Left != -1 || record.Top != -1 || record.Width != -1 || record.Height != -1;
  // The record's corner must leave at least 150 pixels of the window on the desktop.
  const bool onDesktop = record.Left >= desk.left() && record.Top >= desk.top() &&
                         record.Left <= desk.left() + desk.width() - 150 &&
                         record.Top <= desk.top() + desk.height() - 150;
  if (IsSizeable(form) && record.Width > 99 && record.Height > 99) form.resize(record.Width, record.Height);
  // A dialog of a window opens centred on it, where that window is now and at the dialog's size when shown, as the
  // desktops place dialogs: left unmoved, Qt centres it at every showing.
  const bool ownedDialog = qobject_cast<QDialog*>(&form) != nullptr && form.parentWidget() != nullptr;
  // With another number of monitors the old corner may lie on a different screen, so the position
  // is left to the system.
  if (!ownedDialog && stored && onDesktop && screen.MonitorCount == monitors) form.move(record.Left, record.Top);
  // Comes after resize and move, so that leaving the maximized state returns to the restored
  // geometry.
  if (IsSizeable(form) && HasMaximizeButton(form) && record.Maximized)
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
}

// The box is created without a parent: the caller has to put it into the dialog's layout, which
// then takes it over.
QDialogButtonBox* TAppGuiHelper::MakeOkCancel(QDialog& dialog) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* ok = box->button(QDialogButtonBox::Ok);
  QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
  ok->setObjectName("btnOK");
  cancel->setObjectName("btnCancel");
  QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Own texts replace Qt's standard ones, so the buttons follow the program's language. Both
  // buttons belong to the box, so the captured pointers are good as long as it lives.
  OnLanguageChanged(box, [ok, cancel] {
    ok->setText(Tr(rsButtonOk));
    cancel->setText(Tr(rsButtonCancel));
  });
  return box;
}

// Keeps wrapped labels from being cut off when the form is at its smallest. The layout must be set
// before the call; one whose height does not depend on its width needs nothing.
void HoldWrappedTextAtMinimumSize(QWidget& form) {
  QLayout* layout = form.layout();
  if (!layout || !layout->hasHeightForWidth()) return;
  // The form's own least size; the texts of each language may need more.
  const QSize least = form.minimumSize();
  // The least size is captured once, outside: read again in here it would be the last result, and
  // the form could never shrink back after a language with long texts.
  OnLanguageChanged(&form, [&form, layout, least] {
    // Brings the layout up to date with changed texts before it is measured. With a least size of
    // 400 by 200 and a layout needing 460 by 180, the minimum becomes 460 by 200.
    layout->activate();
    const int width = std::max(least.width(), layout->totalMinimumSize().width());
    form.setMinimumSize(width, std::max(least.height(), layout->totalHeightForWidth(width)));
  });
}

}  // namespace qorv
