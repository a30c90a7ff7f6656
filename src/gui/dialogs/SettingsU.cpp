/*
 * Shows the program's settings on five tabs and writes them back on OK. The constructor builds the
 * pages, connects the buttons and then lets LoadControls copy a TConfig into the controls.
 * btnOKClick goes the other way: it stores the control values in the shared Config, saves, and
 * then deals with the settings folder and the shell registration. Default reuses LoadControls with
 * a fresh TConfig, so nothing is stored until OK. LoadControls also notes the registration state
 * it found, and OK compares against that to see what changed.
 */
#include "gui/dialogs/Progress.h"
#include "gui/dialogs/SettingsU.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "settings/Config.h"
#include "items/Lang.h"
#include "platform/Stuff_AppFiles.h"
#include "base/Stuff_Numbers.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "platform/ShellRegistration.h"

namespace qorv {

namespace {

// Each constant pairs a text key with its English wording. Pointers and references to them are
// handed to captions_, and at namespace scope they live as long as the program, longer than any
// dialog.
const TResourceString rsCaption("tsettings.caption", "Settings");
const TResourceString rsPageEnvironment("tsettings.tsenvironment.caption", "Environment");
const TResourceString rsPageProgram("tsettings.tsprogram.caption", "Program");
const TResourceString rsPageRenaming("tsettings.tsrenaming.caption", "Renaming");
const TResourceString rsPageMedia("tsettings.tsmediafiles.caption", "Media files");
const TResourceString rsPageScript("tsettings.tsscripteditor.caption", "JS Script editor");
const TResourceString rsLanguage("tsettings.lbllanguage.caption", "Language:");
const TResourceString rsSettingsFolder("tsettings.pnlsettingsfolder.caption", "Settings folder");
const TResourceString rsPersonalFolder("tsettings.rbpersonalfolder.caption", "Personal folder");
const TResourceString rsProgramFolder("tsettings.rbprogramfolder.caption", "Same folder as executable");
const TResourceString rsOpenFolder("tsettings.btnopensettingsfolder.caption", "Open folder...");
const TResourceString rsClearSettings("tsettings.btnclearsettings.caption", "Clear settings...");
// The ampersand marks the letter after it as the keyboard shortcut, here the c of "context"; a
// translation needs its own ampersand to have one.
const TResourceString rsContextMenu("tsettings.chkexplorercontextmenu.caption", "File manager &context menu");
const TResourceString rsAssociation("tsettings.chkqorvfileassociation.caption", "Associate .qorv files with Qorvane");
const TResourceString rsAssociationInstalled("tsettings.txtassociationinstalled",
                                             ".qorv files open with Qorvane (set up by the installed package)");
const TResourceString rsShowGrid("tsettings.chkshowgrid.caption", "Show grid");
const TResourceString rsGridStripes("tsettings.chkgridstripes.caption", "Grid stripes");
const TResourceString rsHelpGettingStarted("tsettings.chkshowhelpgettingstarted.caption", "Show help getting started");
const TResourceString rsCheckForUpdates("tsettings.mnicheckforupdatesatstart.caption", "Check for updates at start up");
const TResourceString rsMethodButtonBar("tsettings.chkshowmethodbuttonbar.caption", "Show add method button bar");
const TResourceString rsStartButtonLeft("tsettings.chkstartbuttonleft.caption", "Show start button to the left");
const TResourceString rsDragDropSort("tsettings.chkdragdropsort.caption", "Sort items when added with drag and drop");
const TResourceString rsMenuPosition("tsettings.lblmenuposition.caption", "Menu position:");
const TResourceString rsMenuSizing("tsettings.lblmenusizing.caption", "Menu sizing:");
const TResourceString rsMenuGroupNames("tsettings.chkmenugroupnames.caption", "Show menu group names");
const TResourceString rsColorMode("tsettings.lblcolormode.caption", "Color mode:");
const TResourceString rsMethodDescription("tsettings.lblmethoddescription.caption", "Configuration in method title:");
const TResourceString rsWordSeparator("tsettings.lblwordseparator.caption", "Word separators:");
const TResourceString rsReplaceWith("tsettings.lblreplacewith.caption", "&Replace unsupported with:");
const TResourceString rsTitleCase("tsettings.lbltitlecaseexceptions.caption", "Lower case words for title case:");
const TResourceString rsAddFilesAtEnd("tsettings.lbladdfilesatend.caption", "Add files when batch ends:");
const TResourceString rsZeroPadding("tsettings.chkusezeropadding.caption", "Use zero padding in Inc Nr tags");
const TResourceString rsCheckedAffectsIncNr("tsettings.chkcheckedaffectsincnr.caption",
                                            "Checked state affects Inc Nr tags");
const TResourceString rsItemLimit("tsettings.lblitemlimit.caption", "Item limit:");
const TResourceString rsSkipPreRenaming("tsettings.chkskipprerenaming.caption", "Don't show summary before renaming");
const TResourceString rsExtensionWarning("tsettings.chkextensionchangewarning.caption",
                                         "Extension change warning before renaming");
const TResourceString rsImageDateField("tsettings.lblexiffieldforimagedate.caption",
                                       "Field for image date time operations:");
const TResourceString rsDontAnalyzeImage("tsettings.chkdontanalyzeimage.caption", "Don't analyze image metadata");
const TResourceString rsDontAnalyzeVideo("tsettings.chkdontanalyzevideo.caption", "Don't analyze video metadata");
const TResourceString rsDontAnalyzeMusic("tsettings.chkdontanalyzemusic.caption", "Don't analyze audio metadata");
const TResourceString rsDontAnalyzeDocument("tsettings.chkdontanalyzedocument.caption",
                                            "Don't analyze document metadata");
const TResourceString rsGpsPopulation("tsettings.lblgpspopulationminimum.caption", "Min. city population for GPS:");
const TResourceString rsTabIndentSize("tsettings.lbltabindentsize.caption", "Tab indent size:");
const TResourceString rsEditorFontSize("tsettings.lbleditorfontsize.caption", "Editor font size:");
const TResourceString rsScrollPastEol("tsettings.chkscrollpastendofline.caption", "Scroll past end of line");
const TResourceString rsDefault("tsettings.btnsetdefault.caption", "Default");
const TResourceString rsOk("tsettings.btnok.caption", "OK");
const TResourceString rsCancel("tsettings.btncancel.caption", "Cancel");

const TResourceString rsAuto("lang.txtauto", "Auto");
const TResourceString rsTopOfList("lang.txttopoflist", "Top of list");
const TResourceString rsTopOfWindow("lang.txttopofwindow", "Top of window");
const TResourceString rsSuperCompact("lang.txtsupercompact", "Super compact");
const TResourceString rsCompact("lang.txtcompact", "Compact");
const TResourceString rsNormal("lang.txtnormal", "Normal");
const TResourceString rsDark("lang.txtdark", "Dark");
const TResourceString rsLight("lang.txtlight", "Light");
const TResourceString rsAlways("lang.txtalways", "Always");
const TResourceString rsNever("lang.txtnever", "Never");
const TResourceString rsAsk("lang.txtask", "Ask");
const TResourceString rsDateTaken("lang.exifdate_datetaken", "Date taken");
const TResourceString rsDateDigitized("lang.exifdate_datedigitized", "Date digitized");
const TResourceString rsDateOriginal("lang.exifdate_dateoriginal", "Date original");
const TResourceString rsGpsDateTime("lang.exifdate_gpsdatetime", "GPS DateTime");
const TResourceString rsModifyDate("lang.exifdate_modifydate", "Modify date");
const TResourceString rsDateCreated("lang.exifdate_datecreated", "Date created");
const TResourceString rsCreateDate("lang.exifdate_createdate", "Create date");

const TResourceString rsMsgLanguageChange("lang.msg_info_languagechange",
                                          "Language change is applied when the program has been restarted.");
const TResourceString rsMsgSettingsPathChanged(
    "lang.msg_confirm_settingspathchanged",
    "You have changed the settings folder.\n\nDo you want to copy your current settings to this folder?\n\n"
    "Note: Any existing files in the folder will be overwritten.");
const TResourceString rsMsgRevertChanges("lang.msg_info_revertchanges",
                                         "This will revert all your changes to default settings.\n\n"
                                         "Do you want to continue?");
const TResourceString rsMsgClearSettings("lang.msg_info_clearsettings", "Clear all your personal program settings?");

// Stored value of the "Ask" entry. It lies well apart from 0 to 4, the values of the other
// entries, so it is not the entry's position in the list.
constexpr int kAskAddFiles = 100;
// Item limit that OK stores when the field does not hold a usable number.
constexpr int kItemLimitFallback = 25000;

// Q and S convert between the UTF-8 strings of the settings and Qt's strings, in the two
// directions.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The item whose data equals Value, else the first.
void SelectData(QComboBox& combo, const QVariant& value) { combo.setCurrentIndex(std::max(0, combo.findData(value))); }

// Text as a number, or Fallback when it is none or out of range.
int NumberOr(const QString& text, int fallback) { return StrToIntDef(S(text), fallback); }

// The program's own executable with one maintenance word, through the services so that tests see it.
void StartMaintenanceWord(const char* word) { GuiServices().StartProgram(GetExeFileName(), word); }

}  // namespace

// The order matters: the pages create the controls, the connections need those controls, and
// LoadControls fills them, so it comes after both. The form placement is restored last, on the
// finished dialog.
TSettings::TSettings(QWidget* parent) : QDialog(parent) {
  setObjectName("Settings");
  TAppGuiHelper::SetHelpKeyword(*this, "settings");
  TAppGuiHelper::InstallHelpKey(*this);
  captions_.Add(this, rsCaption);
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

  pages = new QTabWidget;
  pages->setObjectName("pages");
  // Every tab in sight: the dialog grows to fit them.
  pages->setUsesScrollButtons(false);
  // Building the pages also creates controls that are connected further down, such as
  // btnOpenSettingsFolder and cbMenuSizing. A page has no parent until addTab hands it to the tab
  // widget, which then owns it.
  const std::pair<QWidget*, const char*> built[] = {
      {BuildEnvironmentPage(), "settings_environment"},
      {BuildProgramPage(), "settings_program"},
      {BuildRenamingPage(), "settings_renaming"},
      {BuildMediaPage(), "settings_mediafiles"},
      {BuildScriptPage(), nullptr},
  };
  // Must keep the order of the pages in built, because the loop pairs the two arrays by index. A
  // new page needs an entry in both and a higher loop limit.
  const TResourceString* titles[] = {&rsPageEnvironment, &rsPageProgram, &rsPageRenaming, &rsPageMedia, &rsPageScript};
  for (int i = 0; i < 5; ++i) {
    auto [page, keyword] = built[i];
    // The script page has no keyword of its own, so its null entry is skipped.
    if (keyword) TAppGuiHelper::SetHelpKeyword(*page, keyword);
    // The tab starts without text; captions_ is told its index and supplies the title. Moving tabs
    // around would therefore break the link between index and title.
    pages->addTab(page, QString());
    captions_.AddTab(pages, i, *titles[i]);
  }

  // Auto default is off for the buttons made here, so Enter goes to OK, the one set as default
  // below, whichever of them has the focus.
  auto button = [this](const char* name, const TResourceString& text) {
    auto* b = new QPushButton;
    b->setObjectName(name);
    b->setAutoDefault(false);
    captions_.Add(b, text);
    return b;
  };
  btnSetDefault = button("btnSetDefault", rsDefault);
  btnOK = button("btnOK", rsOk);
  btnCancel = button("btnCancel", rsCancel);
  btnOK->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnSetDefault);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addLayout(buttons);
  // The layout fixes the dialog at its size hint, so it resizes itself when texts or visible
  // controls change, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnOK, &QPushButton::clicked, this, Guarded([this](bool) { btnOKClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, Guarded([this](bool) { reject(); }));
  connect(btnSetDefault, &QPushButton::clicked, this, Guarded([this](bool) { btnSetDefaultClick(); }));
  connect(btnOpenSettingsFolder, &QPushButton::clicked, this, Guarded([this](bool) { btnOpenSettingsFolderClick(); }));
  connect(btnClearSettings, &QPushButton::clicked, this, Guarded([this](bool) { btnClearSettingsClick(); }));
  // Connected after the page was built, so the index set while building does not run the handler.
  // LoadControls calls cbMenuSizingChange itself for the starting state.
  connect(cbMenuSizing, &QComboBox::currentIndexChanged, this, Guarded([this](int) { cbMenuSizingChange(); }));

  OnLanguageChanged(this, [this] { retranslate(); });
  // Index 1 is the Program page; without this the first page, Environment, would be in front.
  pages->setCurrentIndex(1);
  LoadControls(Config());
  TAppGuiHelper::RestoreFormPlacement(*this);
}

// Besides creating the box, this registers its caption, so retranslate reaches it without further
// code. The box has no parent until the caller puts it into a form.
QCheckBox* TSettings::NewCheck(const char* name, const TResourceString& text) {
  auto* check = new QCheckBox;
  check->setObjectName(name);
  captions_.Add(check, text);
  return check;
}

// Takes no text: the row label comes from AddRow, and the entries from AddItems or, for the
// languages, from LoadControls.
QComboBox* TSettings::NewCombo(const char* name) {
  auto* combo = new QComboBox;
  combo->setObjectName(name);
  return combo;
}

QLineEdit* TSettings::NewEdit(const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  return edit;
}

namespace {

// A label with its buddy on one row of Form.
void AddRow(QFormLayout& form, TCaptions& captions, const TResourceString& text, QWidget* field) {
  auto* label = new QLabel;
  // The buddy gives a shortcut in the label its target: with "&Replace unsupported with:", Alt+R
  // moves the focus to the edit field beside it.
  label->setBuddy(field);
  captions.Add(label, text);
  form.addRow(label, field);
}

// Creating the layout with the page as parent installs it there, so the page owns it. Fields that
// can grow take the free width, up to a maximum width if one is set.
QFormLayout* NewForm(QWidget* page) {
  auto* form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  return form;
}

}  // namespace

// Creates the controls without their state: the languages, the chosen folder and the two
// registration boxes are filled by LoadControls.
QWidget* TSettings::BuildEnvironmentPage() {
  auto* page = new QWidget;
  page->setObjectName("tsEnvironment");
  auto* form = NewForm(page);
  cbLanguage = NewCombo("cbLanguage");
  cbLanguage->setMaxVisibleItems(16);
  AddRow(*form, captions_, rsLanguage, cbLanguage);

  // Both radio buttons end up as children of this group box, and Qt keeps radio buttons of one
  // parent exclusive, so no button group is needed.
  pnlSettingsFolder = new QGroupBox;
  pnlSettingsFolder->setObjectName("pnlSettingsFolder");
  captions_.Add(pnlSettingsFolder, rsSettingsFolder);
  rbPersonalFolder = new QRadioButton;
  rbPersonalFolder->setObjectName("rbPersonalFolder");
  rbPersonalFolder->setChecked(true);
  captions_.Add(rbPersonalFolder, rsPersonalFolder);
  rbProgramFolder = new QRadioButton;
  rbProgramFolder->setObjectName("rbProgramFolder");
  captions_.Add(rbProgramFolder, rsProgramFolder);
  btnOpenSettingsFolder = new QPushButton;
  btnOpenSettingsFolder->setObjectName("btnOpenSettingsFolder");
  btnOpenSettingsFolder->setAutoDefault(false);
  captions_.Add(btnOpenSettingsFolder, rsOpenFolder);
  btnClearSettings = new QPushButton;
  btnClearSettings->setObjectName("btnClearSettings");
  btnClearSettings->setAutoDefault(false);
  captions_.Add(btnClearSettings, rsClearSettings);
  // With the radio buttons hidden the button row moves up by itself.
  auto* folderLayout = new QVBoxLayout(pnlSettingsFolder);
  folderLayout->addWidget(rbPersonalFolder);
  folderLayout->addWidget(rbProgramFolder);
  auto* folderButtons = new QHBoxLayout;
  folderButtons->addWidget(btnOpenSettingsFolder);
  folderButtons->addWidget(btnClearSettings);
  folderButtons->addStretch(1);
  folderLayout->addLayout(folderButtons);
  form->addRow(pnlSettingsFolder);

  chkExplorerContextMenu = NewCheck("chkExplorerContextMenu", rsContextMenu);
  // The caption is chosen once, while building. When the installed package has set up the
  // association, the text states that fact, and LoadControls disables the box to match.
  chkQorvFileAssociation = NewCheck("chkQorvFileAssociation", TShellRegistration::IsFileAssociationInstalled()
                                                                    ? rsAssociationInstalled
                                                                    : rsAssociation);
  form->addRow(chkExplorerContextMenu);
  form->addRow(chkQorvFileAssociation);
  return page;
}

// The combo boxes here pair a translated caption with an untranslated data value. Loading and
// saving go by the data, so neither the language nor the order of entries changes what is stored.
QWidget* TSettings::BuildProgramPage() {
  auto* page = new QWidget;
  page->setObjectName("tsProgram");
  auto* form = NewForm(page);
  chkShowGrid = NewCheck("chkShowGrid", rsShowGrid);
  chkGridStripes = NewCheck("chkGridStripes", rsGridStripes);
  chkShowHelpGettingStarted = NewCheck("chkShowHelpGettingStarted", rsHelpGettingStarted);
  mniCheckForUpdatesAtStart = NewCheck("mniCheckForUpdatesAtStart", rsCheckForUpdates);
  chkShowMethodButtonBar = NewCheck("chkShowMethodButtonBar", rsMethodButtonBar);
  chkStartButtonLeft = NewCheck("chkStartButtonLeft", rsStartButtonLeft);
  chkDragDropSort = NewCheck("chkDragDropSort", rsDragDropSort);
  // The order of this list is the order on the page, independent of the order in which the boxes
  // were created.
  for (QCheckBox* check : {chkShowGrid, chkGridStripes, chkShowHelpGettingStarted, mniCheckForUpdatesAtStart,
                           chkShowMethodButtonBar, chkStartButtonLeft, chkDragDropSort})
    form->addRow(check);

  cbMenuPosition = NewCombo("cbMenuPosition");
  captions_.AddItems(cbMenuPosition, {{"auto", &rsAuto}, {"list", &rsTopOfList}, {"top", &rsTopOfWindow}});
  AddRow(*form, captions_, rsMenuPosition, cbMenuPosition);
  cbMenuSizing = NewCombo("cbMenuSizing");
  // Two positions in this list are used as plain numbers elsewhere: 0, super compact, in
  // cbMenuSizingChange and 2, normal, as the fallback in LoadControls. Reordering the entries
  // means changing both.
  captions_.AddItems(cbMenuSizing, {{"supercompact", &rsSuperCompact}, {"compact", &rsCompact}, {"normal", &rsNormal}});
  cbMenuSizing->setCurrentIndex(2);
  AddRow(*form, captions_, rsMenuSizing, cbMenuSizing);
  chkMenuGroupNames = NewCheck("chkMenuGroupNames", rsMenuGroupNames);
  form->addRow(chkMenuGroupNames);
  cbColorMode = NewCombo("cbColorMode");
  captions_.AddItems(cbColorMode, {{"auto", &rsAuto}, {"dark", &rsDark}, {"light", &rsLight}});
  AddRow(*form, captions_, rsColorMode, cbColorMode);
  cbMethodDescription = NewCombo("cbMethodDescription");
  // The enum values go in as int because LoadControls searches for an int and btnOKClick casts the
  // int back to TMethodDescriptionMode.
  captions_.AddItems(cbMethodDescription,
                     {{static_cast<int>(TMethodDescriptionMode::Auto), &rsAuto},
                      {static_cast<int>(TMethodDescriptionMode::Always), &rsAlways},
                      {static_cast<int>(TMethodDescriptionMode::Never), &rsNever}});
  AddRow(*form, captions_, rsMethodDescription, cbMethodDescription);
  return page;
}

QWidget* TSettings::BuildRenamingPage() {
  auto* page = new QWidget;
  page->setObjectName("tsRenaming");
  auto* form = NewForm(page);
  edtWordSeparator = NewEdit("edtWordSeparator");
  AddRow(*form, captions_, rsWordSeparator, edtWordSeparator);
  edtReplaceWith = NewEdit("edtReplaceWith");
  // One character at most. The field may also be left empty, and OK then stores an empty
  // ReplaceChar.
  edtReplaceWith->setMaxLength(1);
  edtReplaceWith->setMaximumWidth(40);
  AddRow(*form, captions_, rsReplaceWith, edtReplaceWith);
  edtTitleCaseExceptions = NewEdit("edtTitleCaseExceptions");
  AddRow(*form, captions_, rsTitleCase, edtTitleCaseExceptions);
  cbAddFilesAtEnd = NewCombo("cbAddFilesAtEnd");
  // The data, not the position, is what gets stored. For the first five entries the two agree, but
  // "Ask" sits at position 5 and carries 100, so currentIndex would give the wrong value.
  captions_.AddItems(cbAddFilesAtEnd, {{0, &rsNone},
                                       {1, &rsAllItems},
                                       {2, &rsWithErrors},
                                       {3, &rsWithoutErrors},
                                       {4, &rsUnchangedItems},
                                       {kAskAddFiles, &rsAsk}});
  AddRow(*form, captions_, rsAddFilesAtEnd, cbAddFilesAtEnd);
  chkUseZeroPadding = NewCheck("chkUseZeroPadding", rsZeroPadding);
  chkCheckedAffectsIncNr = NewCheck("chkCheckedAffectsIncNr", rsCheckedAffectsIncNr);
  form->addRow(chkUseZeroPadding);
  form->addRow(chkCheckedAffectsIncNr);
  edtItemLimit = NewEdit("edtItemLimit");
  // Limits the length but not the kind of text, so letters can be typed. Ten digits can also
  // exceed an int: 9999999999 is above 2147483647, and NumberOr then gives 25000.
  edtItemLimit->setMaxLength(10);
  edtItemLimit->setMaximumWidth(120);
  AddRow(*form, captions_, rsItemLimit, edtItemLimit);
  chkSkipPreRenaming = NewCheck("chkSkipPreRenaming", rsSkipPreRenaming);
  chkExtensionChangeWarning = NewCheck("chkExtensionChangeWarning", rsExtensionWarning);
  form->addRow(chkSkipPreRenaming);
  form->addRow(chkExtensionChangeWarning);
  return page;
}

QWidget* TSettings::BuildMediaPage() {
  auto* page = new QWidget;
  page->setObjectName("tsMediaFiles");
  auto* form = NewForm(page);
  cbEXIFFieldForImageDate = NewCombo("cbEXIFFieldForImageDate");
  // OK casts these numbers to TImageDateField, so they must stay equal to the values of that enum;
  // a new entry needs the matching number, not just the next free one.
  captions_.AddItems(cbEXIFFieldForImageDate, {{0, &rsDateTaken},
                                               {1, &rsDateDigitized},
                                               {2, &rsDateOriginal},
                                               {3, &rsGpsDateTime},
                                               {4, &rsModifyDate},
                                               {5, &rsDateCreated},
                                               {6, &rsCreateDate}});
  AddRow(*form, captions_, rsImageDateField, cbEXIFFieldForImageDate);
  chkDontAnalyzeImage = NewCheck("chkDontAnalyzeImage", rsDontAnalyzeImage);
  chkDontAnalyzeVideo = NewCheck("chkDontAnalyzeVideo", rsDontAnalyzeVideo);
  chkDontAnalyzeMusic = NewCheck("chkDontAnalyzeMusic", rsDontAnalyzeMusic);
  chkDontAnalyzeDocument = NewCheck("chkDontAnalyzeDocument", rsDontAnalyzeDocument);
  for (QCheckBox* check : {chkDontAnalyzeImage, chkDontAnalyzeVideo, chkDontAnalyzeMusic, chkDontAnalyzeDocument})
    form->addRow(check);
  edtGpsPopulationMinimum = NewEdit("edtGpsPopulationMinimum");
  // Lets digits through and nothing else, so no minus sign can be typed. The empty text matches
  // too, and OK then keeps the value already configured. The dialog is the parent because
  // setValidator does not take ownership.
  edtGpsPopulationMinimum->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
  edtGpsPopulationMinimum->setMaximumWidth(120);
  AddRow(*form, captions_, rsGpsPopulation, edtGpsPopulationMinimum);
  return page;
}

QWidget* TSettings::BuildScriptPage() {
  auto* page = new QWidget;
  page->setObjectName("tsScriptEditor");
  auto* form = NewForm(page);
  edtTabIndentSize = new QSpinBox;
  edtTabIndentSize->setObjectName("edtTabIndentSize");
  // A spin box clamps what it is given: a stored tab size of 12 is shown as 9, and OK then saves
  // the 9. The font size below behaves the same way with 6 to 24.
  edtTabIndentSize->setRange(1, 9);
  edtTabIndentSize->setMaximumWidth(80);
  AddRow(*form, captions_, rsTabIndentSize, edtTabIndentSize);
  edtEditorFontSize = new QSpinBox;
  edtEditorFontSize->setObjectName("edtEditorFontSize");
  edtEditorFontSize->setRange(6, 24);
  edtEditorFontSize->setMaximumWidth(80);
  AddRow(*form, captions_, rsEditorFontSize, edtEditorFontSize);
  chkScrollPastEndOfLine = NewCheck("chkScrollPastEndOfLine", rsScrollPastEol);
  form->addRow(chkScrollPastEndOfLine);
  return page;
}

// Covers the title, tabs, labels, buttons and the fixed combo entries registered during building.
// The language names are not among them, as they come from TLang.
void TSettings::retranslate() { captions_.Apply(); }

// Serves both the opening dialog, with the current Config, and Default, with a new TConfig. The
// settings folder and the shell registration are not taken from source: they are read from their
// present state, so Default resets those controls to what is in force.
void TSettings::LoadControls(const TConfig& source) {
  canChangeLocation_ = Config().CanChangeSettingsLocation();

  // Default runs this method a second time; without clear the languages would be listed twice.
  cbLanguage->clear();
  for (const TLanguage& language : TLang::GetLanguages()) cbLanguage->addItem(Q(language.Name), Q(language.Code));
  // An unknown language gives index -1, an empty selection. btnOKClick then finds no code and
  // leaves the configured language alone.
  cbLanguage->setCurrentIndex(cbLanguage->findData(Q(source.Language)));

  chkShowGrid->setChecked(source.ListGrid);
  chkGridStripes->setChecked(source.ListStripes);
  chkShowHelpGettingStarted->setChecked(source.HelpGettingStarted);
  mniCheckForUpdatesAtStart->setChecked(source.CheckForUpdates);
  chkShowMethodButtonBar->setChecked(source.MethodQuickAdd);
  chkStartButtonLeft->setChecked(source.StartButtonLeft);
  chkDragDropSort->setChecked(source.DragDropSort);
  chkMenuGroupNames->setChecked(source.MenuGroupNames);
  SelectData(*cbMenuPosition, Q(source.MenuPosition));
  // SelectData would fall back to the first entry, super compact. An unknown value should show as
  // normal, so the index is worked out here.
  const int sizing = cbMenuSizing->findData(Q(source.MenuSizing));
  cbMenuSizing->setCurrentIndex(sizing >= 0 ? sizing : 2);
  // Needed because setCurrentIndex sends no signal when the index stays the same. The combo box
  // starts at 2, so a stored "normal" would otherwise never set the state of the group names box.
  cbMenuSizingChange();
  SelectData(*cbColorMode, Q(source.ColorMode));
  SelectData(*cbMethodDescription, static_cast<int>(source.MethodDescription));

  edtWordSeparator->setText(Q(source.WordSeparator()));
  edtReplaceWith->setText(Q(source.ReplaceChar));
  edtTitleCaseExceptions->setText(Q(source.TitleCaseExceptionsText()));
  // Long texts show their beginning.
  edtWordSeparator->setCursorPosition(0);
  edtTitleCaseExceptions->setCursorPosition(0);
  // A stored value the list does not know shows None; OK then stores 0, never an index of -1.
  SelectData(*cbAddFilesAtEnd, source.AddFilesAfterBatch);
  chkUseZeroPadding->setChecked(source.IncNrZeroPadding);
  chkCheckedAffectsIncNr->setChecked(source.IncNrSkipUnchecked);
  edtItemLimit->setText(QString::number(source.ListLimit));
  chkSkipPreRenaming->setChecked(source.SkipPreRenaming);
  chkExtensionChangeWarning->setChecked(source.ExtensionChangeWarning);

  // The cast to int matches the data type used in BuildMediaPage; a value that is not in the list
  // shows the first entry, "Date taken".
  SelectData(*cbEXIFFieldForImageDate, static_cast<int>(source.ImageDateField));
  chkDontAnalyzeImage->setChecked(source.ImageDontAnalyze);
  chkDontAnalyzeVideo->setChecked(source.VideoDontAnalyze);
  chkDontAnalyzeMusic->setChecked(source.MusicDontAnalyze);
  chkDontAnalyzeDocument->setChecked(source.DocumentDontAnalyze);
  edtGpsPopulationMinimum->setText(QString::number(source.GpsPopulationMin));
  edtTabIndentSize->setValue(source.ScriptEditorTabSize);
  edtEditorFontSize->setValue(source.ScriptEditorFontSize);
  chkScrollPastEndOfLine->setChecked(source.ScriptEditorScrollPastEol);

  // Location 1 is the program folder. Anything else, or a location that cannot be changed, selects
  // the personal folder.
  if (canChangeLocation_ && Config().GetSettingsLocation() == 1)
    rbProgramFolder->setChecked(true);
  else
    rbPersonalFolder->setChecked(true);
  // Hidden radio buttons keep their checked state. btnOpenSettingsFolderClick still reads it,
  // while btnOKClick skips the folder step through canChangeLocation_.
  rbPersonalFolder->setVisible(canChangeLocation_);
  rbProgramFolder->setVisible(canChangeLocation_);

  // The state found here is the baseline for btnOKClick, which starts the helper program just for
  // a box that differs from it. The same goes for associationWasOn_ below.
  contextMenuWasOn_ = TShellRegistration::IsContextMenuRegistered();
  chkExplorerContextMenu->setChecked(contextMenuWasOn_);
  associationWasOn_ = TShellRegistration::IsFileAssociationRegistered();
  chkQorvFileAssociation->setChecked(associationWasOn_);
  // The package's association is for every user; the user's settings can neither add nor remove it.
  chkQorvFileAssociation->setEnabled(!TShellRegistration::IsFileAssociationInstalled());
}

// Index 0 is super compact, where the group names box is disabled. It keeps its check mark, and OK
// still saves it, so the choice is back when another sizing is picked.
void TSettings::cbMenuSizingChange() { chkMenuGroupNames->setEnabled(cbMenuSizing->currentIndex() != 0); }

// Copies the controls into the shared Config, saves, then handles the steps that reach beyond the
// settings: moving the folder and changing the registration. The dialog closes at the very end, so
// an exception on the way leaves it open, with the values assigned so far already in Config.
void TSettings::btnOKClick() {
  TConfig& config = Config();
  const std::string language = S(cbLanguage->currentData().toString());
  if (!language.empty()) {
    // Has to run before the assignment below, which would make the two languages equal. Just the
    // setting changes here; the interface keeps its language for now, as the message says.
    if (language != config.Language) GuiServices().ShowInfo(this, Tr(rsMsgLanguageChange));
    config.Language = language;
  }

  config.ListGrid = chkShowGrid->isChecked();
  config.ListStripes = chkGridStripes->isChecked();
  config.HelpGettingStarted = chkShowHelpGettingStarted->isChecked();
  config.CheckForUpdates = mniCheckForUpdatesAtStart->isChecked();
  config.MethodQuickAdd = chkShowMethodButtonBar->isChecked();
  config.StartButtonLeft = chkStartButtonLeft->isChecked();
  config.DragDropSort = chkDragDropSort->isChecked();
  config.MenuGroupNames = chkMenuGroupNames->isChecked();
  config.SkipPreRenaming = chkSkipPreRenaming->isChecked();
  config.ExtensionChangeWarning = chkExtensionChangeWarning->isChecked();
  config.MethodDescription = static_cast<TMethodDescriptionMode>(cbMethodDescription->currentData().toInt());
  config.MenuPosition = S(cbMenuPosition->currentData().toString());
  config.SetMenuSizing(S(cbMenuSizing->currentData().toString()));
  // MenuSizing2 remembers the last sizing that was not super compact. Going from compact to super
  // compact changes MenuSizing and leaves "compact" in MenuSizing2.
  if (config.MenuSizing == "normal" || config.MenuSizing == "compact") config.MenuSizing2 = config.MenuSizing;

  const std::string colorMode = S(cbColorMode->currentData().toString());
  // An empty setting counts as "auto". If it is empty and the user leaves the box on Auto, nothing
  // is assigned and no repaint is triggered.
  if (colorMode != (config.ColorMode.empty() ? "auto" : config.ColorMode)) {
    config.ColorMode = colorMode;
    // At once: the windows repaint with the new palette, and the main window re-applies its colours after OK.
    SetAppColorMode(ColorModeFromSetting(colorMode));
  }

  // Text that is no number, or an empty field, resets the limit to 25000 rather than keeping the
  // old one.
  config.ListLimit = NumberOr(edtItemLimit->text(), kItemLimitFallback);
  config.ReplaceChar = S(edtReplaceWith->text());
  config.SetWordSeparator(S(edtWordSeparator->text()));
  config.SetTitleCaseExceptions(S(edtTitleCaseExceptions->text()));
  config.AddFilesAfterBatch = cbAddFilesAtEnd->currentData().toInt();

  config.IncNrZeroPadding = chkUseZeroPadding->isChecked();
  config.IncNrSkipUnchecked = chkCheckedAffectsIncNr->isChecked();
  config.ImageDateField = static_cast<TImageDateField>(cbEXIFFieldForImageDate->currentData().toInt());
  config.ImageDontAnalyze = chkDontAnalyzeImage->isChecked();
  config.VideoDontAnalyze = chkDontAnalyzeVideo->isChecked();
  config.MusicDontAnalyze = chkDontAnalyzeMusic->isChecked();
  config.DocumentDontAnalyze = chkDontAnalyzeDocument->isChecked();

  // Unlike the item limit, an unusable text here falls back to the value already configured, so
  // clearing the field changes nothing.
  config.GpsPopulationMin = NumberOr(edtGpsPopulationMinimum->text(), config.GpsPopulationMin);
  config.ScriptEditorTabSize = edtTabIndentSize->value();
  config.ScriptEditorFontSize = edtEditorFontSize->value();
  config.ScriptEditorScrollPastEol = chkScrollPastEndOfLine->isChecked();

  // Saved before the folder can change, so that the copy below starts from files that already hold
  // the new values.
  config.Save();

  // When the location is fixed, the radio buttons are hidden and their state means no request, so
  // the whole step is left out.
  if (canChangeLocation_) {
    const int stored = config.GetSettingsLocation();
    const bool program = rbProgramFolder->isChecked();
    // Acts on a real change alone: with location 1 stored and the program folder still checked,
    // both halves are false and the user is not asked.
    if ((program && stored != 1) || (rbPersonalFolder->isChecked() && stored != 0)) {
      config.SetSettingsLocation(program ? 1 : 0);
      if (GuiServices().AskYesNo(this, Tr(rsMsgSettingsPathChanged))) {
        // The old path must be read before the cache is cleared, and the new one after it. With
        // the cache still in place both calls could return the same folder, and the copy would
        // have nowhere to go.
        const std::string oldFolder = GetAppFilePath(TAppFileKind::DataFolder);
        ClearCachedDataFolder();
        const std::string newFolder = GetAppFilePath(TAppFileKind::DataFolder);
        CopyFolder(oldFolder, newFolder, false);
      }
    }
  }

  // An unchanged box starts nothing. The change itself is made by a second run of the program,
  // given one word for on and another for off.
  if (chkExplorerContextMenu->isChecked() != contextMenuWasOn_)
    StartMaintenanceWord(chkExplorerContextMenu->isChecked() ? "registercontextmenu" : "unregistercontextmenu");
  if (chkQorvFileAssociation->isChecked() != associationWasOn_)
    StartMaintenanceWord(chkQorvFileAssociation->isChecked() ? "addfileassociation" : "removefileassociation");
  accept();
}

// Refills the controls after a confirmation and goes no further. Config stays untouched, so Cancel
// still drops the defaults and OK is needed to store them.
void TSettings::btnSetDefaultClick() {
  if (!GuiServices().AskYesNo(this, Tr(rsMsgRevertChanges))) return;
  LoadControls(TConfig());
}

void TSettings::btnOpenSettingsFolderClick() {
  if (!rbPersonalFolder->isChecked() && !rbProgramFolder->isChecked()) return;
  // Opens the folder of the checked radio button, even if OK has not stored that choice yet. The
  // numbers are those of SetSettingsLocation: 1 for the program folder, 0 for the personal one.
  OpenOrReport(Q(GetDataFolder(rbProgramFolder->isChecked() ? 1 : 0)));
}

// Clears through a separate run of the program and then ends this one. The helper is started
// first, so if that throws, saving at exit has not been switched off and the dialog stays open.
void TSettings::btnClearSettingsClick() {
  if (!GuiServices().AskYesNo(this, Tr(rsMsgClearSettings))) return;
  // A failed start raises here: the program runs on and saves as usual.
  StartMaintenanceWord("clearsettings");
  // The helper deletes the files after a pause; nothing of ours may write them back.
  SetSaveSettingsAtExit(false);
  // Closes the dialog without copying its controls into Config, as Cancel does.
  reject();
  // The main window's close ends the program once this click is over.
  QTimer::singleShot(0, qApp, [] { QApplication::closeAllWindows(); });
}

// QDialog's accept and reject both end in done, so the placement is kept after OK, Cancel, Escape
// or closing the window. It is saved before the base call, which hides the dialog.
void TSettings::done(int result) {
  TAppGuiHelper::SaveFormPlacement(*this);
  QDialog::done(result);
}

}  // namespace qorv
