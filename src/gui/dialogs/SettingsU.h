#pragma once
// "Settings": the user-editable settings on five pages, written back and saved on OK; the data-folder location,
// the desktop registrations (done by the program's own maintenance words) and the clearing of all settings.

#include <QDialog>

#include "gui/app/Captions.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qorv {

class TConfig;

class TSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TSettings(QWidget* parent = nullptr);

  void retranslate();
  // Shows Source's values; also what "Default" shows of a fresh TConfig. The data-folder location is the
  // installation's, read from "globalsettings" whatever the source.
  void LoadControls(const TConfig& source);

  void btnOKClick();
  void btnSetDefaultClick();
  void btnOpenSettingsFolderClick();
  void btnClearSettingsClick();
  void cbMenuSizingChange();

  QTabWidget* pages = nullptr;
  // Environment
  QComboBox* cbLanguage = nullptr;
  QGroupBox* pnlSettingsFolder = nullptr;
  QRadioButton* rbPersonalFolder = nullptr;
  QRadioButton* rbProgramFolder = nullptr;
  QPushButton* btnOpenSettingsFolder = nullptr;
  QPushButton* btnClearSettings = nullptr;
  QCheckBox* chkExplorerContextMenu = nullptr;
  QCheckBox* chkQorvFileAssociation = nullptr;
  // Program
  QCheckBox* chkShowGrid = nullptr;
  QCheckBox* chkGridStripes = nullptr;
  QCheckBox* chkShowHelpGettingStarted = nullptr;
  QCheckBox* mniCheckForUpdatesAtStart = nullptr;
  QCheckBox* chkShowMethodButtonBar = nullptr;
  QCheckBox* chkStartButtonLeft = nullptr;
  QCheckBox* chkDragDropSort = nullptr;
  QComboBox* cbMenuPosition = nullptr;
  QComboBox* cbMenuSizing = nullptr;
  QCheckBox* chkMenuGroupNames = nullptr;
  QComboBox* cbColorMode = nullptr;
  QComboBox* cbMethodDescription = nullptr;
  // Renaming
  QLineEdit* edtWordSeparator = nullptr;
  QLineEdit* edtReplaceWith = nullptr;
  QLineEdit* edtTitleCaseExceptions = nullptr;
  QComboBox* cbAddFilesAtEnd = nullptr;
  QCheckBox* chkUseZeroPadding = nullptr;
  QCheckBox* chkCheckedAffectsIncNr = nullptr;
  QLineEdit* edtItemLimit = nullptr;
  QCheckBox* chkSkipPreRenaming = nullptr;
  QCheckBox* chkExtensionChangeWarning = nullptr;
  // Media files
  QComboBox* cbEXIFFieldForImageDate = nullptr;
  QCheckBox* chkDontAnalyzeImage = nullptr;
  QCheckBox* chkDontAnalyzeVideo = nullptr;
  QCheckBox* chkDontAnalyzeMusic = nullptr;
  QCheckBox* chkDontAnalyzeDocument = nullptr;
  QLineEdit* edtGpsPopulationMinimum = nullptr;
  // JS Script editor
  QSpinBox* edtTabIndentSize = nullptr;
  QSpinBox* edtEditorFontSize = nullptr;
  QCheckBox* chkScrollPastEndOfLine = nullptr;

  QPushButton* btnSetDefault = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void done(int result) override;

 private:
  QWidget* BuildEnvironmentPage();
  QWidget* BuildProgramPage();
  QWidget* BuildRenamingPage();
  QWidget* BuildMediaPage();
  QWidget* BuildScriptPage();
  QCheckBox* NewCheck(const char* name, const class TResourceString& text);
  QComboBox* NewCombo(const char* name);
  QLineEdit* NewEdit(const char* name);

  TCaptions captions_;
  bool canChangeLocation_ = false;
  bool contextMenuWasOn_ = false;
  bool associationWasOn_ = false;
};

}  // namespace qorv
