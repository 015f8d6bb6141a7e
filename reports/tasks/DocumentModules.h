#pragma once

// TDocumentModule: a module that owns one persistent document file, kept in
// Folder + FileName. Loading and saving never raise to the caller: a failure
// adds a synopsis line (style 7) with the reason in italics and the document
// keeps what it had; a failed load may leave what was read up to the
// failure.
//
// A save after a failed load of the same file would write that partial
// document over the user's file and lose the rest of it, so the unread file
// is first kept beside it as "<file>.bak" (".bak2", ".bak3" ... when taken);
// when no copy can be made the save is refused. The failed load and the copy
// are also told to the model's context (the program's log), which is all a
// run without a window shows of them. Saves go through a temporary file and
// a rename, so a failed save leaves the previous file whole.
//
// The main thread only.

#include <cstdint>
#include <string>

#include "reports/tasks/Modules.h"

class TDocumentModule : public TModule {
  ADV_CLASS(TDocumentModule, TModule)

  TDocumentModule() = default;

  // Ends in a path delimiter.
  const std::string& Folder() const { return folder_; }
  void SetFolder(std::string_view folder) { folder_.assign(folder); }
  // The document's file extension (".Templates" for the templates module).
  const std::string& Extension() const { return extension_; }
  void SetExtension(std::string_view extension) { extension_.assign(extension); }
  const std::string& FileName() const { return file_name_; }
  void SetFileName(std::string_view file_name) { file_name_.assign(file_name); }
  bool Modified() const { return modified_; }
  // Sets the flag and calls Changed; the views call it after every edit.
  void SetModified(bool modified);

  // The module base's: nothing.
  void Clear() override { inherited::Clear(); }
  // The persistent document (borrowed); the base raises "Document not
  // assigned.".
  virtual TAdvPersistent& Document();
  // After a change of the document; nothing in the base.
  virtual void Changed() {}
  // Modified false, then TryLoadFromFile of Folder + FileName.
  virtual void Load();
  // TrySaveToFile of Folder + FileName.
  virtual void Save();
  // Loads the document from the file; on failure reports "Unable to open
  // from file <b>%s.</b>" (style 7) and answers false.
  virtual bool TryLoadFromFile(const std::string& file);
  // Saves the document to the file; on failure reports "Unable to save to
  // file <b>%s.</b>" (style 7) and answers false.
  virtual bool TrySaveToFile(const std::string& file);
  // False in the base.
  virtual bool IsEmpty() { return false; }

  // The path as the messages show it: without a leading Folder (compared
  // ignoring case), HTML-escaped.
  std::string DisplayPath(const std::string& file) const;
  // The file whose last load failed part way, kept until it is backed up or
  // loaded whole; empty for none.
  const std::string& UnreadFile() const { return unread_file_; }

 protected:
  // Loads the document from the file, keeping the unread-file record that
  // guards the next save; a failure raises on. For modules that report
  // their load failures their own way.
  void ReadDocument(const std::string& file);

 private:
  // Records an existing file whose load failed, and tells the model's
  // context why.
  void KeepUnread(const std::string& file, const std::string& reason);
  // Copies the unread file beside itself before it is replaced, and tells
  // the model's context where; false when no copy could be made.
  bool BackUpUnread(const std::string& file);

  std::string folder_;
  std::string extension_;
  std::string file_name_;
  bool modified_ = false;
  std::string unread_file_;
};
