/*
 * Shows the program's name and version with two links, and closes on one button. The constructor
 * builds the widgets and registers each translatable text in captions_, so that one Apply call can
 * set them again when the language changes. The name and the link texts are not registered there,
 * because they come from constants and the configuration. Link clicks go out through
 * TAppGuiHelper, and closing runs through done, which stores the window placement that the
 * constructor restored.
 */
#include "gui/dialogs/AboutU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/Config.h"
#include "platform/Stuff_AppFiles.h"
#include "gui/app/Colors.h"
#include "gui/app/GuiHelper.h"
#include "gui/app/GuiServices.h"
#include "gui/app/QorvApplication.h"
#include "gui/widgets/LinkLabel.h"

namespace qorv {

namespace {

const TResourceString rsCaption("tabout.caption", "About");
const TResourceString rsMessage("tabout.lblmessage.caption", "Comments, bug reports and ideas for improvements are very welcome.");
const TResourceString rsForumText("tabout.lblforumtext.caption", "Also check out the forum");
const TResourceString rsClose("tabout.btnclose.caption", "Close");

constexpr char kForumPage[] = "/forum_show";

}  // namespace

// The long form of the version follows the name after one space, and a portable configuration adds
// "p" directly behind it, without a space.
QString AboutProgramName() {
  std::string name = std::string(ProgramName) + " " + FormatVersionNumberLong(ProgramVersion);
  if (Config().IsPortable()) name += "p";
  return QString::fromStdString(name);
}

TAbout::TAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("About");
  captions_.Add(this, rsCaption);
  lblProgramName = new QLabel(AboutProgramName());
  lblProgramName->setObjectName("lblProgramName");
  QFont bold = lblProgramName->font();
  bold.setBold(true);
  // The size is relative to the font the label already has: 10 points become 14.
  bold.setPointSizeF(bold.pointSizeF() * 1.4);
  lblProgramName->setFont(bold);
  const QString webAddress = QString::fromUtf8(ProgramWebAddress);
  lblWebsiteLink = new TLinkLabel(webAddress);
  lblWebsiteLink->setObjectName("lblWebsiteLink");
  lblMessage = new QLabel;
  lblMessage->setObjectName("lblMessage");
  captions_.Add(lblMessage, rsMessage);
  lblForumText = new QLabel;
  lblForumText->setObjectName("lblForumText");
  captions_.Add(lblForumText, rsForumText);
  // The link shows the full address, while its click handler passes just the page path to
  // OpenWebPage.
  lblForumLink = new TLinkLabel(webAddress + kForumPage);
  lblForumLink->setObjectName("lblForumLink");
  btnClose = new QPushButton;
  btnClose->setObjectName("btnClose");
  btnClose->setDefault(true);
  captions_.Add(btnClose, rsClose);
  // In dark mode the links take the text colour: the palette's blue reads badly on a dark ground.
  if (AppColors().IsDarkMode) {
    for (TLinkLabel* link : {lblWebsiteLink, lblForumLink}) {
      QPalette p = link->palette();
      p.setColor(QPalette::Link, p.color(QPalette::Text));
      link->setPalette(p);
    }
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->addWidget(lblProgramName);
  layout->addWidget(lblWebsiteLink);
  layout->addSpacing(16);
  layout->addWidget(lblMessage);
  layout->addSpacing(8);
  layout->addWidget(lblForumText);
  layout->addWidget(lblForumLink);
  layout->addSpacing(16);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  // The layout holds the dialog at its size hint, so the user cannot resize it, yet it grows when
  // a translation needs more room.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Works offline: the guide's about section names the web site and what it offers.
  connect(lblWebsiteLink, &TLinkLabel::clicked, this, Guarded([] { TAppGuiHelper::OpenHelp("about"); }));
  connect(lblForumLink, &TLinkLabel::clicked, this, Guarded([] { TAppGuiHelper::OpenWebPage(kForumPage); }));
  connect(btnClose, &QPushButton::clicked, this, Guarded([this](bool) { accept(); }));
  OnLanguageChanged(this, [this] { retranslate(); });
  TAppGuiHelper::RestoreFormPlacement(*this);
}

void TAbout::retranslate() { captions_.Apply(); }

// QDialog routes both accept and reject through done, so this one override covers the button and
// the Escape key. The placement is saved before the base call, which hides the window.
void TAbout::done(int result) {
  TAppGuiHelper::SaveFormPlacement(*this);
  QDialog::done(result);
}

}  // namespace qorv
