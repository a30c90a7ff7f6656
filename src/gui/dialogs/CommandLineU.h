#pragma once
// The command-line builder: composes a qorvc command line for a POSIX shell from a method-list file, an item
// source, sorting, batch mode, destination and log file, shows it as it is typed, and copies it or saves it as a
// shell script. It never starts qorvc.

#include <QDialog>
#include <string>

#include "base/Stuff_Text.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qorv {

// X as one word of a POSIX shell: unchanged when it holds only A-Za-z0-9_%+,./:=@- (and is not empty), else in
// single quotes with each "'" written as '\''.
std::string ShellQuote(std::string_view x);

enum class TItemSource { Path, List, File };

// What the builder's controls hold.
struct TCommandLineState {
  std::string MethodListFile;
  bool Folders = false;
  TItemSource Source = TItemSource::Path;
  std::string Path;
  bool AlsoAddSubs = false;
  std::string ItemMask, RegexItemMask;
  std::string Items;  // one path a line
  std::string FileContainingItems;
  std::string OrderKey;  // English column key or metadata key; empty: no order
  bool OrderReverse = false;
  TBatchMode Mode = TBatchMode::Rename;
  std::string DestinationFolder;
  std::string LogFile;
};

// ProgramFolder (with its trailing "/") + "qorvc", then the options that have a value, every value quoted.
std::string BuildCommand(const TCommandLineState& state, const std::string& programFolder);

class TfrmCommandLine : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmCommandLine(QWidget* parent = nullptr);

  void retranslate();
  // The controls' state as BuildCommand reads it.
  TCommandLineState State() const;

  QLineEdit* edtMethodListFile;
  QComboBox* cbItemTypes;
  QRadioButton *rbItemsFromPath, *rbListOfItems, *rbFileContainingItems;
  QLineEdit* edtPath;
  QPushButton* btnPath;
  QCheckBox* chkAlsoAddSubs;
  QLineEdit *edtItemKask, *edtRegexItemMask;
  QPlainTextEdit* edtItems;
  QLineEdit* edtFileContainingItems;
  QPushButton* btnFileContainingItems;
  QComboBox* cbItemOrder;
  QCheckBox* chkItemOrderReverse;
  QLineEdit* edtOutputToLog;
  QComboBox* cbBatchMode;
  QLineEdit* edtDestinationFolder;
  QPushButton* btnDestinationFolder;
  QPlainTextEdit* edtCommand;
  QPushButton *btnCopyCommand, *btnSaveToBatFile, *btnClose;

 private:
  void BuildCommandText();
  void UpdateEnabled();
  void FillItemOrder();
  void CopyCommand();
  void SaveToShFile();

  QLabel *lblMethodListFile, *lblItemTypes, *lblPath, *lblItemKask, *lblRegexItemMask, *lblItems,
      *lblFileContainingItems, *lblItemOrder, *lblOutputToLog, *lblBatchMode, *lblDestinationFolder, *lblCommand;
  QPushButton *btnMethodListFile, *btnOutputToLog;
  bool built_ = false;
  std::string command_;  // what is shown, copied and saved, byte for byte
};

}  // namespace qorv
