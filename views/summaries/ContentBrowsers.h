#pragma once

// TContentBrowser: the captured content pane. Captured content is untrusted
// (a web page, a mail message from the log's traffic): the pane runs no
// scripts (a text browser has none), follows no link (setOpenLinks(false)),
// and reads no resource but the files of its preview folder
// (ContentResources.h): nothing from the network, nothing else on the disk.
// Main thread only.

#include <string>

#include <QTextBrowser>

class TContentBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  explicit TContentBrowser(QWidget* parent = nullptr);

  // The folder whose files a page may show.
  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  // Shows the file (inside the folder): as a page when `page`, else as
  // plain text; an empty path, or a file outside the folder, clears the
  // pane.
  void Navigate(const std::string& path, bool page);
  // The file last shown; empty when the pane is clear.
  const std::string& Shown() const { return shown_; }

  // Only files inside the folder; an empty answer for anything else.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  std::string folder_;
  std::string shown_;
};
