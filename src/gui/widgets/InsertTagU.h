#pragma once
// The tag picker: the tags of the tag language by category, one clickable line each; a click inserts the line's
// text into the attached edit at its caret. A favourites page, the last page shown, and on the media pages a
// "More" box with the metadata keys that the loaded files produced.
//
// An owner embeds it and attaches its edit:
//
//   auto* tags = new TInsertTag(pnlTags);
//   tags->SetTarget(edtNewName);           // clicks land there; its textChanged tells the owner
//   tags->OnPageChange = [this](int) { ControlChanged(); };

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/TagCatalog.h"
#include "gui/widgets/LinkLabel.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

namespace qorv {

class TResourceString;

// One catalogue line: a link whose click inserts InsertText.
class TBLabel : public TLinkLabel {
  Q_OBJECT
 public:
  TBLabel(const QString& caption, QString insertText, QWidget* parent = nullptr);
  QString InsertText;
};

class TInsertTag : public QWidget {
  Q_OBJECT
 public:
  // The pages in tab order.
  using TPage = TTagPage;
  using enum TTagPage;
  enum TFavMove { fmTop, fmUp, fmDown, fmBottom };

  // Fills every page and the favourites, then shows the page stored in the settings.
  explicit TInsertTag(QWidget* parent = nullptr);

  // The edit that clicks insert into (not owned; may be null).
  void SetTarget(QLineEdit* edit);
  QLineEdit* Target() const { return target_; }

  int PageCount() const;
  int PageIndex() const;
  // Shows page Index; an index out of range is ignored.
  void SetPageIndex(int index);
  // The help topic of the page shown.
  QString HelpKeyword() const;
  // After every page change, with the new index (the settings already hold it).
  std::function<void(int)> OnPageChange;

  void ApplyColorMode();
  void retranslate();

  // The favourites page anew from the settings; its tab shows only while there are favourites.
  void LoadFavourites();
  // Line's text into the target at its caret, replacing no selection; the caret ends after it.
  void InsertTagClick(const TBLabel& line);
  // The popup's entries for a click on Line (null: outside every line).
  void TagPopupPopup(const TBLabel* line);
  void AddToFavourites(const QString& insertText);
  void RemoveFromFavourites(const QString& insertText);
  // Moves entry Index of the favourites as Move says; an entry at the end it moves towards stays.
  static void MoveFavourite(std::vector<std::string>& favourites, int index, TFavMove move);
  // Expands or collapses the "More" box of Page (image, video, document and audio pages).
  void ToggleMore(TPage page);
  bool IsMoreExpanded(TPage page) const;

  QTabWidget* PageControl1 = nullptr;
  QMenu* TagPopup = nullptr;
  QAction* Help1 = nullptr;
  QAction* mniAddToFav = nullptr;
  QAction* mniRemoveFromFav = nullptr;
  QMenu* mniMove = nullptr;
  TLinkLabel* lblLinkTagHelp = nullptr;

  // The lines of Page in order, the "More" lines included.
  std::vector<TBLabel*> Lines(TPage page) const;
  // Page's "More" toggle and its note for an empty list (null on pages without a box).
  TLinkLabel* MoreToggle(TPage page) const;
  QLabel* MoreNote(TPage page) const;

 private:
  struct TPageBox {
    QScrollArea* Area = nullptr;
    QWidget* Content = nullptr;
    QVBoxLayout* Layout = nullptr;
    QWidget* MoreBox = nullptr;
    QVBoxLayout* MoreLayout = nullptr;
    TLinkLabel* MoreToggle = nullptr;
    QLabel* MoreNote = nullptr;
    std::vector<TBLabel*> MoreLines;
    bool Expanded = false;
  };

  // A line of Box (not yet laid out) whose click inserts InsertText; Syntax is its hint.
  TBLabel* AddTagLine(const QString& caption, const QString& insertText, const QString& syntax, QWidget* box);
  void BuildMoreBox(TPage page);
  void RebuildMoreLines(TPage page);
  void ShowPopup(const TBLabel* line, const QPoint& globalPos);
  void MoveClick(TFavMove move);
  void UpdateMoreCaption(TPage page);

  QLineEdit* target_ = nullptr;
  TPageBox pages_[tpCount];
  // The catalogue lines with their index in the tag table's picker lines, for the captions in another language.
  std::vector<std::pair<TBLabel*, int>> catalogue_;
  QPointer<const TBLabel> popupLine_;
};

}  // namespace qorv
