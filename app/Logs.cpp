#include "app/Logs.h"

#include <cstdio>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvPaths.h"
#include "platform/Files.h"

namespace {

constexpr std::string_view kPrefixes[] = {"", "INFO: ", "WARNING: ", "ERROR: "};

std::string_view PrefixOf(int level) {
  return level >= 0 && level < 4 ? kPrefixes[level] : std::string_view();
}

// The longest prefix of `text` of at most `room` bytes that does not end
// inside a UTF-8 character.
std::string_view CutAtCharacter(std::string_view text, std::size_t room) {
  if (text.size() <= room) return text;
  while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80) --room;
  return text.substr(0, room);
}

}  // namespace

void TLog::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  filter_ = static_cast<const TLog*>(source)->filter_;
}

void TLog::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Filter").DefineSet(filter_);
}

void TLogFiles::AddFile(const std::string& path) { Add(TAdvFile::CreateNamed(path).release()); }

void TLogFiles::DefineItem(TAdvFiler& filer, int32_t index) {
  // Not the inherited object form: an item is its path.
  if (!GetObject(index)) SetFile(index, TAdvFile::CreateNamed("").release());
  TAdvFile* file = GetFile(index);
  std::string name = file->Name();
  filer.Field("Filename").DefineString(name);
  if (name != file->Name()) file->SetName(name);
}

TTextLog::TTextLog() : files_(new TLogFiles()) { line_.reserve(kLineSize); }

void TTextLog::FormatLine(std::string& line, double now, std::string_view message, int level) {
  const TDateTimeParts t = DateTimeDecode(now);
  char stamp[32];
  const int length = std::snprintf(stamp, sizeof(stamp), "[%04d-%02d-%02d %02d:%02d:%02d] ",
                                   t.year, t.month, t.day, t.hour, t.minute, t.second);
  const std::string_view prefix = PrefixOf(level);
  line.assign(stamp, static_cast<std::size_t>(length));
  line.append(prefix);
  // The line ending is kept whatever the message's length.
  const std::size_t used = line.size() + 2;
  line.append(CutAtCharacter(message, used < kLineSize ? kLineSize - used : 0));
  line.append("\r\n");
}

void TTextLog::Write(std::string_view message, int level) {
  if (!Accepts(level)) return;
  TAdvCriticalScope scope(lock_);
  FormatLine(line_, DateNow(), message, level);
  for (int32_t i = 0; i < files_->Count(); ++i) {
    try {
      AppendTo(*files_->GetFile(i));
    } catch (...) {
      // A file that cannot take the line is skipped; the others still get it.
    }
  }
}

void TTextLog::AppendTo(TAdvFile& file) {
  if (!FileExists(file.Name())) PrepareFile(file);
  const platform::FileHandle handle = platform::OpenFileAppending(file.Name());
  if (handle == platform::kInvalidFile) return;
  // One write per line: an append of the whole line lands in one piece.
  if (platform::WriteFile(handle, line_.data(), line_.size())) platform::SyncFile(handle);
  platform::CloseFile(handle);
}

void TTextLog::PrepareFile(TAdvFile& file) {
  FolderForce(PathFolder(file.Name()));
  // Created when missing, never emptied: another writer may have made it
  // between the test and this call.
  file.Open(TAdvFile::kModeReadWrite, TAdvFile::kShareRead);
  file.Close();
}

void TTextLog::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TTextLog*>(source);
  TAdvCriticalScope scope(lock_);
  files_->Assign(other->files_.get());
}

void TTextLog::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  TAdvCriticalScope scope(lock_);
  // Writing always stores the list.
  if (IsA<TAdvReader>(&filer) && filer.Peek() == TAdvFilerType::String) {
    std::string name;
    filer.Field("Filename").DefineString(name);
    files_->AddFile(name);
  } else {
    filer.Field("Files").DefineObject(files_);
  }
}

TRef<TTextLog> StartProgramLog(const std::string& settings_folder, std::string_view maker,
                               std::string_view product_name) {
  FolderForce(settings_folder);
  TRef<TTextLog> log(new TTextLog());
  log->SetFilter(TLog::kAllLevels);
  log->Files().AddFile(PathIncludeTrailingDelimiter(settings_folder) + "Tallador.log");
  std::string line(maker);
  line += ' ';
  line += product_name;
  line += " starting up";
  log->Write(line, 0);
  return log;
}
