/*
 * Displays captured files from one folder. Navigate resolves the path, reads the file and hands
 * the text to the browser, which in turn calls loadResource for what the page refers to. Both go
 * through PreviewResourcePath with folder_, so SetFolder must come first: an empty folder refuses
 * every path.
 */
#include "views/summaries/ContentBrowsers.h"

#include <QFile>
#include <QTextDocument>
#include <QUrl>

#include "foundation/widgets/QtStrings.h"
#include "views/summaries/ContentResources.h"

namespace {

// A page bigger than this is shown cut: the pane is a preview, and a text
// browser lays out the whole document at once.
constexpr qint64 kContentPreviewLimit = 8 * 1024 * 1024;

QByteArray ReadPreviewFile(const std::string& path) {
  QFile file(ToQString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(kContentPreviewLimit);
}

}  // namespace

TContentBrowser::TContentBrowser(QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("wbContent"));
  setAccessibleName(QStringLiteral("Captured content"));
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setTabChangesFocus(true);
}

void TContentBrowser::Navigate(const std::string& path, bool page) {
  const std::string inside = PreviewResourcePath(folder_, path);
  shown_ = inside;
  if (inside.empty()) {
    clear();
    return;
  }
  // The closing slash marks the base as a folder, so "a.png" on a page resolves to a file in it,
  // not beside it.
  document()->setBaseUrl(QUrl::fromLocalFile(ToQString(folder_ + "/")));
  const QByteArray bytes = ReadPreviewFile(inside);
  if (page) {
    setHtml(QString::fromUtf8(bytes));
  } else {
    setPlainText(QString::fromUtf8(bytes));
  }
}

QVariant TContentBrowser::loadResource(int /*type*/, const QUrl& name) {
  std::string reference;
  if (name.isLocalFile()) {
    reference = ToStdString(name.toLocalFile());
  } else if (name.scheme().isEmpty()) {
    reference = ToStdString(name.path());
  }
  const std::string inside = PreviewResourcePath(folder_, reference);
  if (inside.empty()) return {};
  return ReadPreviewFile(inside);
}
