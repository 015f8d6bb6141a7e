#pragma once

// A wizard panel that fills a dialog: a first and a last sheet beside a large
// picture, middle sheets under a header with a small picture, and Back,
// Next (Finish on the last sheet) and Cancel buttons.
//
// Building one: make the panel on the dialog, put the first and last pages'
// controls on FirstPanel() and LastPanel(), make each middle sheet as a
// TAdvTabSheet with the panel (or anything inside it) as parent, link the
// sheets through NextPage and BackPage, then show the dialog: the first show
// runs Loaded(), which opens the first sheet.
//
// Events are plain callbacks because the flow depends on whether one is
// assigned (an unassigned OnNextClick means "go to NextPage"). They are
// called on the main thread from the buttons' handlers, which catch what
// they throw (QtGuards.h).

#include <functional>

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class TAdvNotebook;
class TAdvWizard;

// The results the wizard leaves on its dialog (QDialog::exec answers them).
constexpr int kModalResultOk = 1;
constexpr int kModalResultCancel = 2;

// One sheet of a wizard. Its tab is never shown.
class TAdvTabSheet : public QWidget {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TAdvTabSheet* sender)>;
  using TPageOpenEvent = std::function<void(TAdvTabSheet* sender, TAdvTabSheet* previous)>;

  // A sheet whose parent is not a page control (QStackedWidget) or a
  // notebook page, and that sits inside a wizard, becomes a middle sheet of
  // that wizard (now or when its parent changes).
  explicit TAdvTabSheet(QWidget* parent = nullptr);

  // Setting Caption or Text also sets the label that shows it: the first or
  // the last page's labels for those sheets, the header's for the others.
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QString Text() const { return text_; }
  void SetText(const QString& text);

  // Where Next and Back lead; none ends the way.
  TAdvTabSheet* NextPage() const { return next_page_; }
  void SetNextPage(TAdvTabSheet* sheet) { next_page_ = sheet; }
  TAdvTabSheet* BackPage() const { return back_page_; }
  void SetBackPage(TAdvTabSheet* sheet) { back_page_ = sheet; }

  // The wizard the sheet belongs to; none until it joins one.
  TAdvWizard* Wizard() const { return wizard_; }

  TNotifyEvent OnNextClick;
  TNotifyEvent OnBackClick;
  TPageOpenEvent OnPageOpen;
  TNotifyEvent OnPageClose;
  TNotifyEvent OnClick;

  // Raise OnNextClick / OnBackClick when assigned.
  void DoNextClick();
  void DoBackClick();
  // A middle sheet shows its Caption and Text in the header; then
  // OnPageOpen(previous).
  void Open(TAdvTabSheet* previous);
  // Raises OnPageClose.
  void Close();

 protected:
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class TAdvWizard;
  void JoinWizard();

  QString caption_;
  QString text_;
  QPointer<TAdvTabSheet> next_page_;
  QPointer<TAdvTabSheet> back_page_;
  QPointer<TAdvWizard> wizard_;
};

class TAdvWizard : public QWidget {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TAdvWizard* sender)>;

  // `owner` must be a dialog (the form): anything else raises EAdvanced "how
  // did you do that - the component must be dropped on a form". The dialog
  // becomes 503 x 386, not resizable, and the panel fills it.
  explicit TAdvWizard(QWidget* owner);

  QDialog* Form() const { return form_; }

  // The Caption and Text of the first and last sheets.
  QString FirstCaptionString() const;
  void SetFirstCaptionString(const QString& text);
  QString FirstTextString() const;
  void SetFirstTextString(const QString& text);
  QString LastCaptionString() const;
  void SetLastCaptionString(const QString& text);
  QString LastTextString() const;
  void SetLastTextString(const QString& text);

  // The large picture of the first and last pages; the small picture beside
  // it, which also becomes the header's picture when the panel is loaded.
  QPixmap BigImageGraphic() const { return big_image_graphic_; }
  void SetBigImageGraphic(const QPixmap& picture);
  QPixmap SmallImageGraphic() const { return small_image_graphic_; }
  void SetSmallImageGraphic(const QPixmap& picture);

  QString Navigator() const { return navigator_; }
  void SetNavigator(const QString& navigator) { navigator_ = navigator; }

  // The links and events of the first and last sheets.
  TAdvTabSheet* FirstPageNext() const;
  void SetFirstPageNext(TAdvTabSheet* sheet);
  TAdvTabSheet* FirstPageBack() const;
  void SetFirstPageBack(TAdvTabSheet* sheet);
  TAdvTabSheet* LastPageNext() const;
  void SetLastPageNext(TAdvTabSheet* sheet);
  TAdvTabSheet* LastPageBack() const;
  void SetLastPageBack(TAdvTabSheet* sheet);
  void SetOnFirstNextClick(TAdvTabSheet::TNotifyEvent handler);
  void SetOnFirstPageOpen(TAdvTabSheet::TPageOpenEvent handler);
  void SetOnFirstPageClose(TAdvTabSheet::TNotifyEvent handler);
  void SetOnLastBackClick(TAdvTabSheet::TNotifyEvent handler);
  void SetOnLastPageOpen(TAdvTabSheet::TPageOpenEvent handler);
  void SetOnLastPageClose(TAdvTabSheet::TNotifyEvent handler);

  // Replace closing the dialog on Cancel and on Finish.
  TNotifyEvent OnCancelClick;
  TNotifyEvent OnFinishClick;

  // Navigation. Each move closes the current sheet and opens the new one with
  // the previous as argument.
  void GoFirst();
  void GoLast();
  // Shows middle sheet `index`; nothing when there is none.
  void GoMiddle(int index);
  // The middle sheet of that name (ASCII case ignored) or object; nothing
  // when there is none.
  void GoTo(const QString& name);
  void GoToPage(TAdvTabSheet* sheet);
  // Follow the current sheet's BackPage / NextPage; nothing when none.
  void GoBack();
  void GoNext();

  void SetBackEnabled(bool enabled);
  void SetCancelEnabled(bool enabled);
  void SetNextEnabled(bool enabled);

  // The current sheet's object name, or empty.
  QString GetCurrentName() const;
  TAdvTabSheet* CurrentSheet() const { return current_; }
  TAdvTabSheet* PreviousSheet() const { return previous_; }

  // The labels of the header and of the first and last pages.
  void SetPageCaption(const QString& text);
  void SetPageText(const QString& text);
  void SetFirstCaption(const QString& text);
  void SetFirstText(const QString& text);
  void SetLastCaption(const QString& text);
  void SetLastText(const QString& text);

  TAdvTabSheet* FirstSheet() const { return first_sheet_; }
  TAdvTabSheet* LastSheet() const { return last_sheet_; }
  // Where the first and last pages' own controls go.
  QWidget* FirstPanel() const { return first_panel_; }
  QWidget* LastPanel() const { return last_panel_; }
  // The middle sheets, in order.
  QStackedWidget* MidBook() const { return mid_book_; }
  QPushButton* BackButton() const { return back_button_; }
  QPushButton* NextButton() const { return next_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }

  // Ends the building: the header takes a copy of the small picture and the
  // first sheet is opened. Runs by itself on the first show when not called.
  void Loaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class TAdvTabSheet;

  // Pages of the outer and the inner notebook.
  static constexpr int kEndPage = 0;
  static constexpr int kMidPage = 1;
  static constexpr int kFirstPage = 0;
  static constexpr int kLastPage = 1;
  static QString NextText() { return QStringLiteral("Next >"); }
  static QString FinishText() { return QStringLiteral("Finish"); }

  QWidget* BuildBottomBar();
  void BuildEndPage(QWidget* page);
  void BuildMidPage(QWidget* page);
  // Builds the first or last sheet ("First" or "Last") on `page`.
  TAdvTabSheet* BuildEndSheet(QWidget* page, const char* prefix, const char* hint, QLabel*& caption,
                              QLabel*& text, QWidget*& panel);
  void BackClick();
  void NextClick();
  void CancelClick();
  // Closes the current sheet; answers it.
  TAdvTabSheet* CloseCurrent();
  void OpenSheet(TAdvTabSheet* sheet, TAdvTabSheet* previous);
  void FollowLink(TAdvTabSheet* target);
  bool IsMiddleSheet(const TAdvTabSheet* sheet) const;
  void AddMiddleSheet(TAdvTabSheet* sheet);

  QDialog* form_;
  QPointer<TAdvTabSheet> current_;
  QPointer<TAdvTabSheet> previous_;
  bool loaded_ = false;
  QPixmap big_image_graphic_;
  QPixmap small_image_graphic_;
  QString navigator_;

  // Children; owned through their Qt parents.
  QPushButton* back_button_ = nullptr;
  QPushButton* next_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  TAdvNotebook* outer_book_ = nullptr;
  TAdvNotebook* inner_book_ = nullptr;
  QLabel* big_image_ = nullptr;
  QLabel* small_image_ = nullptr;
  QLabel* header_image_ = nullptr;
  QLabel* first_caption_ = nullptr;
  QLabel* first_text_ = nullptr;
  QLabel* last_caption_ = nullptr;
  QLabel* last_text_ = nullptr;
  QLabel* page_caption_ = nullptr;
  QLabel* page_text_ = nullptr;
  QWidget* first_panel_ = nullptr;
  QWidget* last_panel_ = nullptr;
  TAdvTabSheet* first_sheet_ = nullptr;
  TAdvTabSheet* last_sheet_ = nullptr;
  QStackedWidget* mid_book_ = nullptr;
};
