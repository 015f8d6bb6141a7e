#pragma once

// The pages of the wizards (Wizards.h): TVorPage with its links and events,
// TVorOuterPage (welcome and completion, with a large picture) and
// TVorInnerPage (title, subtitle and a small picture). A page made with the
// wizard's pnlPages as parent fills the wizard's page area. Main thread only.

#include <functional>
#include <string>

#include <QFrame>
#include <QPixmap>

class QLabel;

class TVorPage;
using TVorPageEvent = std::function<void(TVorPage* sender)>;

class TVorPage : public QFrame {
  Q_OBJECT
 public:
  explicit TVorPage(QWidget* parent = nullptr);

  // Raises OnEnter, then brings the page to the front.
  virtual void Enter();
  // Raise OnLeave, OnNext, OnBack and OnRefresh.
  virtual void Leave();
  virtual void DoNext();
  virtual void DoBack();
  virtual void Refresh();

  // Links between pages, borrowed: the wizard owns all its pages.
  TVorPage* NextPage = nullptr;
  TVorPage* BackPage = nullptr;
  TVorPageEvent OnEnter;
  TVorPageEvent OnLeave;
  TVorPageEvent OnNext;
  TVorPageEvent OnBack;
  TVorPageEvent OnRefresh;
};

class TVorOuterPage : public TVorPage {
  Q_OBJECT
 public:
  explicit TVorOuterPage(QWidget* parent = nullptr);

  std::string Title() const;
  // Moves the text to 16 pixels below the title.
  void SetTitle(const std::string& title);
  std::string Text() const;
  // Moves the prompt to 26 pixels below the text.
  void SetText(const std::string& text);
  std::string Prompt() const;
  void SetPrompt(const std::string& prompt);
  QPixmap LargeImage() const;
  void SetLargeImage(const QPixmap& picture);
  QPixmap SmallImage() const;
  void SetSmallImage(const QPixmap& picture);

  QLabel* imgLarge;
  QLabel* lblTitle;
  QLabel* lblText;
  QLabel* lblPrompt;
  QWidget* pnlSmallImage;
  QLabel* imgSmall;
};

class TVorInnerPage : public TVorPage {
  Q_OBJECT
 public:
  explicit TVorInnerPage(QWidget* parent = nullptr);

  std::string Title() const;
  void SetTitle(const std::string& title);
  std::string Subtitle() const;
  void SetSubtitle(const std::string& subtitle);
  QPixmap Image() const;
  void SetImage(const QPixmap& picture);

  QWidget* pnlTop;
  QFrame* bvlTop;
  QLabel* imgSmallTop;
  QLabel* lblTitle;
  QLabel* lblSubtitle;
};
