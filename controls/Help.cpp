/*
 * Shows local help pages in an embedded text browser. A topic is turned into a local URL before it
 * becomes the browser's source, a clicked link is resolved and checked by the panel itself, and
 * the browser checks the resources it loads once more. The tool bar buttons act directly on the
 * browser's own history.
 */
#include "controls/Help.h"

#include <QAction>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/widgets/QtStrings.h"

namespace {

// A topic as a local URL; invalid for anything but a local file.
QUrl LocalTopic(const std::string& topic) {
  const QString text = ToQString(topic);
  if (text.isEmpty()) return {};
  QUrl url(text);
  // "C:/help/a.html" parses with the one-letter scheme "c" and goes on to the path branch below;
  // "http" and "file" are decided here.
  if (url.scheme().size() > 1) return url.isLocalFile() ? url : QUrl();
  // A plain path (a one-letter "scheme" is a drive letter).
  const qsizetype hash = text.indexOf(QLatin1Char('#'));
  // Split at the first "#", because fromLocalFile takes that character as part of the file name:
  // "a.html#x" becomes the file a.html with the fragment x.
  url = QUrl::fromLocalFile(hash < 0 ? text : text.left(hash));
  if (hash >= 0) url.setFragment(text.mid(hash + 1));
  return url;
}

}  // namespace

QVariant TVorHelpBrowser::loadResource(int type, const QUrl& name) {
  const QUrl resolved = source().resolved(name);
  // While no page is shown the source is empty, so a relative name stays relative and is passed
  // on.
  if (!resolved.isLocalFile() && !resolved.isRelative()) return {};
  return QTextBrowser::loadResource(type, name);
}

TVorHelp::TVorHelp(QWidget* parent) : QWidget(parent) {
  browser_ = new TVorHelpBrowser(this);
  // Links are followed here, so that only local pages open.
  browser_->setOpenLinks(false);
  browser_->setOpenExternalLinks(false);
  tool_bar_ = new QToolBar(this);
  tool_bar_->addAction(QStringLiteral("Back"), browser_, &QTextBrowser::backward);
  tool_bar_->addAction(QStringLiteral("Forward"), browser_, &QTextBrowser::forward);
  tool_bar_->addAction(QStringLiteral("Home"), browser_, &QTextBrowser::home);
  tool_bar_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tool_bar_);
  layout->addWidget(browser_, 1);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    const QUrl target = browser_->source().resolved(url);
    if (target.isLocalFile()) browser_->setSource(target);
  });
}

void TVorHelp::SetToolbar(bool toolbar) {
  toolbar_ = toolbar;
  DefineWindowType();
}

void TVorHelp::DefineWindowType() { tool_bar_->setVisible(toolbar_); }

void TVorHelp::DisplayTopic(const std::string& url) {
  // Applied even when the topic is refused below, in which case the page already shown stays.
  DefineWindowType();
  const QUrl topic = LocalTopic(url);
  if (!topic.isValid() || topic.isEmpty()) return;
  browser_->setSource(topic);
  ResizeHelp();
}

std::string TVorHelp::CurrentTopic() const { return ToStdString(browser_->source().toString()); }
