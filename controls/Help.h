#pragma once

// The help panel: the program's local help pages shown inside the panel by
// an embedded browser. It follows links between local pages only: nothing is
// fetched from the network and no scripts run. Toolbar adds back, forward
// and home buttons above the page. Main thread only.

#include <string>

#include <QTextBrowser>
#include <QWidget>

class QToolBar;

// The browser of the help panel: local files only.
class TVorHelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  using QTextBrowser::QTextBrowser;
  // Answers nothing for a resource that is not a local file.
  QVariant loadResource(int type, const QUrl& name) override;
};

class TVorHelp : public QWidget {
  Q_OBJECT
 public:
  explicit TVorHelp(QWidget* parent = nullptr);

  bool Toolbar() const { return toolbar_; }
  // Sets up the panel again with or without the tool bar.
  void SetToolbar(bool toolbar);

  // Sets up the panel's look (the tool bar); called before every topic.
  virtual void DefineWindowType();
  // Shows a local page: a file path or a file: URL, with an optional
  // "#anchor". An empty or remote topic shows nothing.
  virtual void DisplayTopic(const std::string& url);
  // The browser fills the panel; kept for subclasses that place it.
  virtual void ResizeHelp() {}

  // The page shown (a file: URL), empty before the first topic.
  std::string CurrentTopic() const;
  TVorHelpBrowser* Browser() const { return browser_; }

 private:
  TVorHelpBrowser* browser_;
  QToolBar* tool_bar_;
  bool toolbar_ = false;
};
