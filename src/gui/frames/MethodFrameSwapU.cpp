/*
 * Lays out a separator edit and an occurrence list above the apply-to panel, binds all three to
 * fields of TBatchMethodSwap, and sets the captions and the occurrence items again whenever the
 * texts are translated.
 */
#include "gui/frames/MethodFrameSwapU.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace qorv {

namespace {

const TResourceString rsSwap("tmethodframeswap.lblswap.caption", "Separator:");
const TResourceString rsOccurrence("tmethodframeswap.lbloccurrence.caption", "Occurrence:");

const TMethodFrame::TCaption kCaptions[] = {{"lblSwap", &rsSwap}, {"lblOccurrence", &rsOccurrence}};

}  // namespace

TMethodFrameSwap::TMethodFrameSwap(QWidget* parent) : TMethodFrameOf(parent) {
  edtSwap = Named(new QLineEdit(this), "edtSwap");
  cbOccurrence = Named(new QComboBox(this), "cbOccurrence");

  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  AddRow(*grid, "lblSwap", edtSwap);
  AddRow(*grid, "lblOccurrence", cbOccurrence);
  layout->addLayout(grid);
  // MakeApplyToPanel sets cbApplyTo, which nothing else here assigns, so it has to run before that
  // member is bound below.
  layout->addWidget(MakeApplyToPanel(cbApplyTo));

  Binder.Bind(edtSwap, &TBatchMethodSwap::Separator);
  Binder.Bind(cbOccurrence, &TBatchMethodSwap::Occurrence, 1);
  Binder.Bind(cbApplyTo, &TBatchMethodSwap::ApplyTo);
  FinishBindings();
  retranslate();
}

void TMethodFrameSwap::retranslate() {
  TMethodFrame::retranslate();
  SetCaptions(kCaptions);
  SetComboItems(*cbOccurrence, OrdinalTexts());
}

std::string TMethodFrameSwap::GetSummary() const { return edtSwap->text().toStdString(); }

}  // namespace qorv
