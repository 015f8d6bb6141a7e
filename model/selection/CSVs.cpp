/*
 * Turns strings into quoted, comma-separated lines and back. The writers build a whole line in
 * memory and pass it to WriteLine once; the readers take one line and run the same field scanner
 * over it. The two file functions bind an adapter to a file for the length of a callback, and
 * writing goes through a temporary file.
 */
#include "model/selection/CSVs.h"

#include "foundation/collections/AdvStringLists.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvFileSupport.h"

namespace {

bool IsBlank(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

void SkipBlanks(std::string_view line, std::size_t& p) {
  while (p < line.size() && IsBlank(line[p])) ++p;
}

// Reads the field at `p` into `field` and moves past it.
void ReadOneField(std::string_view line, std::size_t& p, std::string& field) {
  field.clear();
  if (p < line.size() && line[p] == '"') {
    ++p;
    while (p < line.size()) {
      if (line[p] != '"') {
        field.push_back(line[p++]);
      } else if (p + 1 < line.size() && line[p + 1] == '"') {
        // A doubled quote stands for one: "a""b" in the line gives a"b.
        field.push_back('"');
        p += 2;
      } else {
        ++p;
        return;
      }
    }
    return;
  }
  // The unsigned cast in the loop keeps UTF-8 bytes above 127 from counting as negative and ending
  // the field. Spaces stay in an unquoted field, even before the comma, while a tab ends it.
  const std::size_t start = p;
  while (p < line.size() && static_cast<unsigned char>(line[p]) >= 32 && line[p] != ',') ++p;
  field.assign(line.substr(start, p - start));
}

}  // namespace

TRef<TCSV> TCSV::CreateOn(TAdvStream* stream) {
  return TAdvStreamAdapter::CreateOn<TCSV>(stream);
}

void TCSV::SetStream(TAdvStream* stream) {
  inherited::SetStream(stream);
  Reset();
  if (auto* access = AdvCast<TAdvAccessStream>(stream)) {
    const int64_t position = access->GetPosition();
    SetEndOffset(access->GetSize());
    SetPosition(position);
  }
}

// `text` must not point into `out`, which is emptied first.
void TCSV::Quote(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void TCSV::WriteFields(std::span<const std::string_view> fields) {
  std::string line;
  std::string quoted;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line.push_back(',');
    Quote(fields[i], quoted);
    line += quoted;
  }
  WriteLine(line);
}

void TCSV::WriteRecord(std::string_view name, const TAdvStrings& list) {
  std::string line;
  std::string quoted;
  // Quote clears `line` and starts it with the name, so each string that follows needs a comma
  // before it.
  Quote(name, line);
  for (int32_t i = 0; i < list.Count(); ++i) {
    Quote(list.GetString(i), quoted);
    line.push_back(',');
    line += quoted;
  }
  WriteLine(line);
}

// A list with one empty string writes "" and reads back as one field; an empty list reads back as
// none.
void TCSV::WriteList(const TAdvStrings& list) {
  std::string line;
  std::string quoted;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (i > 0) line.push_back(',');
    Quote(list.GetString(i), quoted);
    line += quoted;
  }
  WriteLine(line);
}

void TCSV::WriteField(std::string_view text) {
  std::string quoted;
  Quote(text, quoted);
  WriteLine(quoted);
}

void TCSV::SplitLine(std::string_view line, TAdvStrings& list) {
  std::string field;
  std::size_t p = 0;
  SkipBlanks(line, p);
  while (p < line.size()) {
    const std::size_t before = p;
    ReadOneField(line, p, field);
    list.Add(field);
    SkipBlanks(line, p);
    if (p < line.size() && line[p] == ',') {
      // Without this a, would give one field, since the loop ends after the comma. In a,,b the
      // middle field comes from the next pass, which stops at the second comma at once.
      if (p + 1 == line.size()) list.Add(std::string_view());
      ++p;
      SkipBlanks(line, p);
    }
    // Only a NUL gets here: it is no blank but is below 32, so it yields an empty field without
    // moving `p`.
    if (p == before) ++p;  // a character no rule takes: never loop on it
  }
}

void TCSV::ReadList(TAdvStrings& list) { SplitLine(ReadLineView(), list); }

void TCSV::ReadFieldInto(std::string& out) {
  const std::string_view line = ReadLineView();
  std::size_t p = 0;
  SkipBlanks(line, p);
  ReadOneField(line, p, out);
}

void TCSV::ReadField(std::string& out) {
  // Leaves `out` empty, not with its old text, if reading the line raises.
  out.clear();
  ReadFieldInto(out);
}

void WriteCSVFile(const std::string& path, const std::function<void(TCSV&)>& write) {
  const std::string temporary = FileTemporaryNameBeside(path);
  auto file = TAdvFile::CreateOpen(temporary, TAdvFile::kModeCreateNew, TAdvFile::kShareNone);
  try {
    {
      auto cache = TAdvCacheAdapter::CreateSized(file.get(), TAdvCacheAdapter::kDefaultCacheSize);
      auto csv = TCSV::CreateOn(cache.get());
      write(*csv);
      // Flushed explicitly, so the cached lines reach the file before it is closed and renamed.
      cache->Flush();
    }
    file->Flush();
    file->Close();
    if (!platform::RenameFile(temporary, path)) {
      // The error should name the target, not the temporary file.
      file->SetName(path);
      file->Error("WriteCSVFile", "Unable to replace the file [" + SystemLastErrorText() + "]");
    }
  } catch (...) {
    // Also reached when the rename fails; the file is closed before it is removed.
    file->Close();
    FileRemove(temporary);
    throw;
  }
}

void ReadCSVFile(const std::string& path, const std::function<void(TCSV&)>& read) {
  auto file = TAdvFile::CreateOpen(path, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  auto csv = TCSV::CreateOn(file.get());
  read(*csv);
}
