/*
 * Lets the user pick a language from the list TLang offers and applies it on OK. The constructor
 * fills the combo box with names to show and codes as data, and selects the configured language.
 * btnOKClick reads the code back, switches the interface and then saves the setting; Cancel
 * changes nothing.
 */
#include "gui/dialogs/SelectLanguageU.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/Config.h"
#include "items/Lang.h"
#include "gui/app/QorvApplication.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tselectlanguage.caption", "Select Language");
const TResourceString rsLanguage("tselectlanguage.lbllanguage.caption", "Language:");
const TResourceString rsOk("tselectlanguage.btnok.caption", "OK");
const TResourceString rsCancel("tselectlanguage.btncancel.caption", "Cancel");

}  // namespace

TSelectLanguage::TSelectLanguage(QWidget* parent) : QDialog(parent) {
  setObjectName("SelectLanguage");
  // Texts are registered with captions_ together with their widget, and retranslate applies them
  // in one go.
  captions_.Add(this, rsCaption);
  auto* label = new QLabel;
  label->setObjectName("lblLanguage");
  captions_.Add(label, rsLanguage);
  cbLanguage = new QComboBox;
  cbLanguage->setObjectName("cbLanguage");
  cbLanguage->setMinimumWidth(220);
  label->setBuddy(cbLanguage);
  btnOK = new QPushButton;
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  captions_.Add(btnOK, rsOk);
  btnCancel = new QPushButton;
  btnCancel->setObjectName("btnCancel");
  btnCancel->setAutoDefault(false);
  captions_.Add(btnCancel, rsCancel);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(cbLanguage, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setObjectName("pnlButtons");
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->addLayout(row);
  layout->addSpacing(16);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  for (const TLanguage& language : TLang::GetLanguages())
    cbLanguage->addItem(QString::fromStdString(language.Name), QString::fromStdString(language.Code));
  // An unknown configured code falls back to English. If that is not in the list either, the index
  // is -1 and nothing is selected.
  int selected = cbLanguage->findData(QString::fromStdString(Config().Language));
  if (selected < 0) selected = cbLanguage->findData(QString("en"));
  cbLanguage->setCurrentIndex(selected);

  connect(btnOK, &QPushButton::clicked, this, Guarded([this](bool) { btnOKClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, Guarded([this](bool) { reject(); }));
  OnLanguageChanged(this, [this] { retranslate(); });
}

void TSelectLanguage::retranslate() { captions_.Apply(); }

void TSelectLanguage::btnOKClick() {
  const std::string code = cbLanguage->currentData().toString().toStdString();
  // With no selection the data is an empty string; the dialog then closes without touching the
  // language or the settings.
  if (!code.empty()) {
    // The switch comes before the assignment, so if it throws, the configured language stays as it
    // was.
    SetGuiLanguage(code);
    Config().Language = code;
    Config().Save();
  }
  accept();
}

}  // namespace qorv
