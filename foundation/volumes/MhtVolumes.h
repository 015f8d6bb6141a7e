#pragma once

// TMhtVolume: a volume whose files are the parts of one MIME multipart/related
// document, a single-file web page (".mht"). A report written into it comes
// out as one document: every page and image is one Base64 part whose
// Content-Location is the volume's PagePath followed by the file's name.
//
// Document layout as written (every line end is CR LF; B is the boundary):
//
//   Subject: <Subject>
//   MIME-Version: 1.0
//   Content-Type: multipart/related; boundary="<B>"; type="text/html"
//   X-AFS-PagePath: <PagePath>
//   (empty line)
//   <NoMultipart>
//   (empty line)
//   then, for each file in the order in which the files are closed:
//   --<B>
//   Content-Type: <type of the file's extension>
//   Content-Transfer-Encoding: base64
//   Content-Location: <PagePath><name>
//   (empty line)
//   <the content in Base64, lines broken as Base64BreakLines says>
//   (empty line)
//   and at the very end, without a line end of its own:
//   --<B>--
//
// Format writes the header and the closing delimiter; the first file closed
// replaces that delimiter, every later one is appended, and the last Close of
// the volume writes the closing delimiter again. Header values (Subject,
// boundary, PagePath, the parts' types and locations) are written without CR
// and LF, so that no value can end the header early.
//
// The content type of a part comes from the desktop's shared MIME database by
// the name's extension (platform/MimeTypes.h), then from the few types every
// web page uses, else "text/plain".
//
// An existing document can be opened and its parts read (modes 0 and 1).
// Parts of an existing document are not rewritten unless they were written
// to, and then only in place when the new Base64 text has the length of the
// old; otherwise closing the file raises and the document stays as it was.
//
// Errors of the volume raise EAfs; those of the Base64 decoder EAdvanced. One
// thread uses a volume at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/volumes/AfsEntities.h"

// --- Base64 of the parts ----------------------------------------------------------------

// The bytes in Base64 (RFC 4648 alphabet, '=' padding), without line breaks.
std::string Base64Encode(std::string_view bytes);

// Base64 text broken into lines by CR LF: breaks stand after characters 79,
// 159, 239, ... of the text, but only where at least two characters follow.
// So the first line holds 79 characters, the middle ones 80, the last 2 to 81,
// and a text of 80 characters or fewer stays one line.
std::string Base64BreakLines(std::string_view text);

// Decodes Base64 text (without line breaks). A length that is not a multiple
// of 4 raises EAdvanced "Base64: Incorrect string format".
std::string Base64Decode(std::string_view text);

// --- Header lines, searches and the part table -----------------------------------------

// The header lines of one MIME entity, one line each.
class TMimeHeaders : public TAdvStrings {
  ADV_CLASS(TMimeHeaders, TAdvStrings)

  // Fills the lines from a header text whose lines end with CR LF.
  void SetHeaderText(std::string_view text);
  // The index of the last line that begins with `name` (ignoring ASCII case);
  // -1 when none does.
  int32_t FindHeader(std::string_view name) const;
  // The text after the first ':' of that line, with blanks, control
  // characters and '"' removed at both ends; empty when there is no line.
  std::string GetHeader(std::string_view name) const;

  // The text without blanks, control characters and '"' at both ends.
  static std::string TrimValue(std::string_view text);
};

// Forward search for a byte pattern in a file, through a read cache.
class TStreamSearcher : public TAdvObject {
  ADV_CLASS(TStreamSearcher, TAdvObject)

  TStreamSearcher();
  // Over `file` (borrowed; it must outlive the searcher) with a read cache of
  // `cache_size` bytes.
  static TRef<TStreamSearcher> CreateOn(TAdvFile* file, int32_t cache_size);

  void SetFile(TAdvFile* file) { file_ = file; }
  void SetCacheSize(int32_t bytes);

  // The file position at which the pattern first occurs at or after the
  // file's current position, or -1 when the data ends first. The file is
  // left positioned right after the pattern (at its end when not found).
  // Overlapping starts are found: after a mismatch the bytes already read
  // are considered again as the start of the pattern.
  int64_t Find(std::string_view pattern);

 private:
  TAdvFile* file_ = nullptr;
  TRef<TAdvCacheAdapter> cache_;
};

class TMhtFileTable;

// One part of the document.
class TMhtFileEntry : public TAdvObject {
  ADV_CLASS(TMhtFileEntry, TAdvObject)

  int64_t DataStart() const { return data_start_; }
  void SetDataStart(int64_t value) { data_start_ = value; }
  const std::string& Encoding() const { return encoding_; }
  void SetEncoding(std::string_view value) { encoding_.assign(value); }
  const std::string& ContentType() const { return content_type_; }
  void SetContentType(std::string_view value) { content_type_.assign(value); }
  // The location's prefix, and the rest of it (the file's name).
  const std::string& Path() const { return path_; }
  void SetPath(std::string_view value) { path_.assign(value); }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view value) { name_.assign(value); }
  // Read from the document: the length of the encoded content. While the
  // file is written: the content's length.
  int64_t Size() const { return size_; }
  void SetSize(int64_t value) { size_ = value; }
  TMhtFileTable* Table() const { return table_; }
  void SetTable(TMhtFileTable* table) { table_ = table; }
  int64_t Position() const { return position_; }
  void SetPosition(int64_t value) { position_ = value; }
  uint8_t Mode() const { return mode_; }
  void SetMode(uint8_t value) { mode_ = value; }
  // The content while the file is open.
  std::string& Content() { return content_; }
  bool Opened() const { return opened_; }
  void SetOpened(bool value) { opened_ = value; }
  // The encoded length found in the document, kept while the part is open.
  int64_t StoredSize() const { return stored_size_; }
  void SetStoredSize(int64_t value) { stored_size_ = value; }
  // Written to since it was opened.
  bool Changed() const { return changed_; }
  void SetChanged(bool value) { changed_ = value; }

  // Path followed by Name.
  std::string Location() const { return path_ + name_; }

 private:
  int64_t data_start_ = 0;
  std::string encoding_;
  std::string content_type_;
  std::string path_;
  std::string name_;
  int64_t size_ = 0;
  TMhtFileTable* table_ = nullptr;
  int64_t position_ = 0;
  uint8_t mode_ = kAfsModeRead;
  std::string content_;
  bool opened_ = false;
  int64_t stored_size_ = 0;
  bool changed_ = false;
};

// The parts of a document, in the order of the document.
class TMhtFileTable : public TAdvList {
  ADV_CLASS(TMhtFileTable, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TMhtFileEntry::ClassInfo(); }

  // A new entry at the end of the table (borrowed).
  TMhtFileEntry* NewEntry();
  // The entry at `index`; none when out of range.
  TMhtFileEntry* GetEntry(int32_t index) const;
  // The last entry whose name equals `name` ignoring ASCII case; none.
  TMhtFileEntry* FindEntry(std::string_view name) const;
};

class TMhtVolume;

// Yields one plain entity per part, named after it, in table order.
class TMhtIterator : public TAfsIterator {
  ADV_CLASS(TMhtIterator, TAfsIterator)

  TMhtIterator();
  static TRef<TMhtIterator> CreateOn(TMhtVolume* volume);

  void First() override;
  void Next() override;
  bool More() const override;
  TAfsEntity* Current() override;

 private:
  TMhtFileTable* Files() const;

  int32_t index_ = 0;
  TRef<TAfsEntity> entity_;
};

// --- The volume --------------------------------------------------------------------------

class TMhtVolume : public TAfsVolume {
  ADV_CLASS(TMhtVolume, TAfsVolume)

  // Subject "MHT Volume", Boundary "--=part" and the time now as
  // "hhnnsszzzyyyymmdd" (by the clock in force), PagePath "file:///mht/",
  // NoMultipart "This is a multi-part message in MIME format.".
  TMhtVolume();
  static TRef<TMhtVolume> CreateNamed(const std::string& path);

  int32_t OpenCount() const { return open_count_; }
  TMhtFileTable* Files() const { return files_.get(); }
  const std::string& Subject() const { return subject_; }
  // "Cannot change Subject parameter while volume is open" when open.
  void SetSubject(std::string_view subject);
  const std::string& Boundary() const { return boundary_; }
  void SetBoundary(std::string_view boundary) { boundary_.assign(boundary); }
  const std::string& PagePath() const { return page_path_; }
  void SetPagePath(std::string_view path) { page_path_.assign(path); }
  const std::string& NoMultipart() const { return no_multipart_; }
  // "Cannot change NoMultipart parameter while volume is open" when open.
  void SetNoMultipart(std::string_view text);
  // Where the first part starts, and where the closing delimiter stands (0:
  // it is to be written at the end of the file).
  int64_t FirstPart() const { return first_part_; }
  int64_t End() const { return end_; }
  TAdvFile* File() const { return file_.get(); }

  // Counts nested opens; the first opens the document: mode 2 formats it
  // (as does mode 1 when it is missing or empty), then an existing document
  // is read (its header and its parts' headers).
  void Open() override;
  // Empties the file and writes the header and the closing delimiter.
  // Failure: "Unable to format the volume: " and the failure's text.
  void Format() override;
  // The last of the nested closes writes out every file still open, then
  // (modes 1 and 2) the closing delimiter, and closes the document.
  void Close() override;
  void DeleteVolume() override;
  bool VolumeExists() override;

  // Mode 2 makes a new part; other modes open the part of that name.
  TAfsHandle OpenFile(const std::string& name, uint8_t mode, uint8_t share) override;
  void Read(TAfsHandle handle, void* buffer, int32_t count) override;
  void Write(TAfsHandle handle, const void* buffer, int32_t count) override;
  // Writes the part out (see the layout above); nothing for a file that is
  // not open.
  void CloseFile(TAfsHandle handle) override;
  double GetFileModified(TAfsHandle /*handle*/) override { return 0; }
  void SetFileModified(TAfsHandle /*handle*/, double /*modified*/) override {}
  int64_t GetFileSize(TAfsHandle handle) override;
  int64_t GetFilePosition(TAfsHandle handle) override;
  void SetPosition(TAfsHandle handle, int64_t position) override;
  bool Exists(const std::string& name) override;
  // Both raise "Not implemented".
  void Rename(const std::string& old_name, const std::string& new_name) override;
  void Delete(const std::string& name) override;
  TAfsIterator* OpenIterator() override;
  void CloseIterator(TAfsIterator* iterator) override;
  std::string GetDelimiter() override { return "/"; }

  // The content type of a file name (see above).
  static std::string ContentTypeOf(const std::string& name);

 protected:
  // Writes out open files; errors are dropped.
  ~TMhtVolume() override;

  void ReadHeader();
  void ReadParts();

 private:
  TMhtFileEntry& OpenEntry(TAfsHandle handle, const char* method) const;
  void OpenDocument();
  void LoadContent(TMhtFileEntry& entry);
  void WritePartHeader(TMhtFileEntry& entry);
  void WriteContent(TMhtFileEntry& entry);
  std::string Delimiter() const { return "--" + boundary_; }
  // Reads the bytes [from, to) of the document.
  std::string ReadRange(int64_t from, int64_t to);

  int32_t open_count_ = 0;
  TRef<TMhtFileTable> files_;
  std::string subject_ = "MHT Volume";
  std::string boundary_;
  std::string page_path_ = "file:///mht/";
  std::string no_multipart_ = "This is a multi-part message in MIME format.";
  int64_t first_part_ = 0;
  int64_t end_ = 0;
  TRef<TAdvFile> file_;
  // The entries open now (the handles given out and not yet closed).
  std::unordered_set<const TMhtFileEntry*> open_entries_;
};
