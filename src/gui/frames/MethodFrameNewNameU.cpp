/*
 * Builds the form for a name mask, with a catalogue of tags below it that works on the mask field,
 * and ties both to a TBatchMethodNewName. The method stores the catalogue's open page as well as
 * the mask, so showing the method again can bring that page back. The mask field has to exist
 * before the catalogue gets it as its target, and the bindings come after both.
 */
#include "gui/frames/MethodFrameNewNameU.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/app/GuiTexts.h"
#include "gui/app/QorvApplication.h"
#include "gui/dialogs/PatternU.h"
#include "gui/widgets/InsertTagU.h"

namespace qorv {

namespace {

const TResourceString rsNewName("tmethodframenewname.lblnewname.caption", "New name:");

// The key has to equal the row name given to AddRow. The other texts set here, such as the
// tooltip, do not come from this table.
const TMethodFrame::TCaption kCaptions[] = {{"lblNewName", &rsNewName}};

// Room for a dozen catalogue lines.
constexpr int kTagsMinimumHeight = 220;

}  // namespace

TMethodFrameNewName::TMethodFrameNewName(QWidget* parent) : TMethodFrameOf(parent) {
  QGridLayout* grid = nullptr;
  // Creates the panel and points grid at its layout, which AddRow fills below.
  pnlNewName = MakePanel("pnlNewName", grid);
  edtNewName = Named(new QLineEdit(pnlNewName), "edtNewName");
  btnPatterns = Named(new QToolButton(pnlNewName), "btnPatterns");
  btnPatterns->setText("...");
  SetTranslatedToolTip(*btnPatterns, rsHintPatterns);
  AddRow(*grid, "lblNewName", edtNewName, btnPatterns);

  pnlTags = Named(new QWidget(this), "pnlTags");
  pnlTags->setMinimumHeight(kTagsMinimumHeight);
  auto* tagsLayout = new QVBoxLayout(pnlTags);
  tagsLayout->setContentsMargins(0, 0, 0, 0);
  Tags = new TInsertTag(pnlTags);
  tagsLayout->addWidget(Tags);
  Tags->SetTarget(edtNewName);
  // A page switch counts as a change, so that the method keeps the page.
  Tags->OnPageChange = [this](int) { ControlChanged(); };

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pnlNewName);
  // The stretch factor gives spare height to the tag catalogue, while the mask row and the
  // apply-to panel keep their natural height.
  layout->addWidget(pnlTags, 1);
  layout->addWidget(MakeApplyToPanel(cbApplyTo));

  Binder.Bind(edtNewName, &TBatchMethodNewName::Mask);
  Binder.Bind(
      Tags,
      [this](TBatchMethodNewName& m) {
        // A stored page that does not exist, or is hidden (favourites without entries), leaves the page shown.
        if (Tags->PageControl1->isTabVisible(m.TagPage)) Tags->SetPageIndex(m.TagPage);
      },
      [this](TBatchMethodNewName& m) { m.TagPage = Tags->PageIndex(); });
  Binder.Bind(cbApplyTo, &TBatchMethodNewName::ApplyTo);
  FinishBindings();
  connect(btnPatterns, &QToolButton::clicked, this, Guarded([this] { btnPatternsClick(); }));
  // Makes the button as high as the edit beside it.
  btnPatterns->setFixedHeight(edtNewName->sizeHint().height());
  retranslate();
}

void TMethodFrameNewName::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
}

// The size hint of the edit can change with the style, so the button height is measured again
// here; the value from the constructor would no longer fit.
void TMethodFrameNewName::ApplyColorMode() {
  Tags->ApplyColorMode();
  btnPatterns->setFixedHeight(edtNewName->sizeHint().height());
}

std::string TMethodFrameNewName::GetSummary() const { return edtNewName->text().toStdString(); }

// The dialog gets the edit itself and not a copy of its text, with this frame as its parent.
void TMethodFrameNewName::btnPatternsClick() { TfrmPattern::Execute(*edtNewName, this); }

}  // namespace qorv
