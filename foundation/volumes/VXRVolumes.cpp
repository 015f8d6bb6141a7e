/*
 * Treats a report container, alone or appended to a viewer program, as one volume. Opening first
 * finds where the container starts in the file, then opens it and loads the start page from a
 * reserved entry. Extraction walks the entries and writes each below a target folder after
 * checking its name. The viewer side joins stub and container into a self-viewing program, or
 * hands the container's path to the installed viewer library. Failures on the way close what was
 * opened and pass the first error on.
 */
#include "foundation/volumes/VXRVolumes.h"

#include <cstring>
#include <exception>

#include "foundation/application/AdvShells.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/threads/AdvLibraries.h"
#include "foundation/threads/AdvPipes.h"
#include "foundation/volumes/AfsNames.h"
#include "foundation/volumes/LittleEndian.h"
#include "foundation/volumes/ReportViewers.h"
#include "platform/ContainedFiles.h"

namespace {

// The reserved entry that holds the volume's saved fields, the start page among them; Extract
// leaves it out.
constexpr char kIndexName[] = ".index";

// A file made below the extraction folder, written through its handle.
// Failures raise EAdvFile as TAdvFile's do.
class TContainedFile : public TAdvStream {
  ADV_CLASS(TContainedFile, TAdvStream)

  void Create(const std::string& folder, const std::string& relative) {
    // The folder must end with a delimiter, since the two are simply joined; the joined name
    // appears in errors.
    name_ = folder + relative;
    handle_ = platform::CreateFileBelow(folder, relative);
    if (handle_ == platform::kInvalidFile) Fail("Open", "Unable to open file");
  }
  void Close() {
    if (handle_ == platform::kInvalidFile) return;
    const platform::FileHandle handle = handle_;
    // Cleared before closing, so that the destructor does not close the same handle again when
    // closing fails.
    handle_ = platform::kInvalidFile;
    if (!platform::CloseFile(handle)) Fail("Close", "Unable to close file");
  }
  void Write(const void* buffer, int32_t count) override {
    // A count of zero or less writes nothing, which also keeps a negative one from becoming a huge
    // size_t.
    if (count > 0 && !platform::WriteFile(handle_, buffer, static_cast<std::size_t>(count))) {
      Fail("Write", "Unable to write the requested number of bytes");
    }
  }
  int64_t Writeable() const override { return INT32_MAX; }

 protected:
  ~TContainedFile() override {
    // Reached with an open handle when a copy was broken off. The result is ignored, as a
    // destructor must not raise.
    if (handle_ != platform::kInvalidFile) platform::CloseFile(handle_);
  }

 private:
  [[noreturn]] void Fail(const char* method, const std::string& message) const {
    throw EAdvFile(this, name_, message + " [" + SystemLastErrorText() + "]", method);
  }

  std::string name_;
  platform::FileHandle handle_ = platform::kInvalidFile;
};

// The entry's name as a path below the folder: '\' read as '/', empty and
// "." parts dropped. False for a name that would leave the folder.
bool ContainedName(const std::string& name, std::string& relative) {
  relative.clear();
  // The raw name is judged first, before any rewriting; a name with a drive is refused as well.
  if (name.empty() || !AfsNameStaysInside(name) || !PathDrive(name).empty()) return false;
  std::size_t start = 0;
  // The bound includes name.size(), so a name ending in a slash yields one last empty part, which
  // is dropped. "a\.\b//c" comes out as "a/b/c".
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    const std::string_view part = std::string_view(name).substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!relative.empty()) relative.push_back('/');
      relative += part;
    }
    start = end + 1;
  }
  // The rewritten path is checked again, as this is the form in which folders and the file are
  // made.
  return platform::IsContainedName(relative);
}

// Appends the whole of the file `source` to `target`.
void AppendFile(TAdvFile& target, const std::string& source, int32_t share) {
  TRef<TAdvFile> file = TAdvFile::CreateOpen(source, TAdvFile::kModeRead, share);
  // Copying goes to the target's current position, so successive calls lay their files one after
  // another.
  TRef<TAdvPipe> pipe = TAdvPipe::CreatePipe(file.get(), &target);
  pipe->SetBufferSize(65536);
  pipe->Copy(file->GetSize());
  file->Close();
}

using TLaunchExport = void (*)(const char*);

}  // namespace

// --- Making and opening -------------------------------------------------------------------

TVXRVolume::TVXRVolume() {
  SetAllocation(kDefaultAllocation);
  SetWriteThrough(false);
}

TRef<TVXRVolume> TVXRVolume::CreateNamed(const std::string& path) {
  auto volume = MakeRef<TVXRVolume>();
  volume->SetName(path);
  return volume;
}

TRef<TTalladorVolume> TTalladorVolume::CreateNamed(const std::string& path) {
  auto volume = MakeRef<TTalladorVolume>();
  volume->SetName(path);
  return volume;
}

void TVXRVolume::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Index").DefineString(index_);
}

void TVXRVolume::ReadBaseOffset() {
  // Zero means that the container begins at the start of the file; it stays so unless a program's
  // offset is found below.
  base_offset_ = 0;
  const bool named_program = AsciiEqualsIgnoreCase(PathExtension(Name()), ".exe");
  // A container being written, or one still to be made, is no program.
  if (!named_program && (Mode() == kAfsModeCreate || !FileExists(Name()))) return;
  TRef<TAdvFile> file =
      TAdvFile::CreateOpen(Name(), TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  try {
    const int64_t size = file->GetSize();
    if (named_program) {
      file->SetPosition(kBaseOffsetPosition);
      uint8_t bytes[4];
      file->Read(bytes, 4);
      base_offset_ = LoadLittle32(bytes);
    } else if (size >= kBaseOffsetPosition + 4) {
      // A self-viewing program under another name: an ELF program whose
      // offset field leads to a container's signature.
      uint8_t magic[4];
      file->Read(magic, 4);
      if (std::memcmp(magic, "\x7f" "ELF", 4) == 0) {
        file->SetPosition(kBaseOffsetPosition);
        uint8_t bytes[4];
        file->Read(bytes, 4);
        const uint32_t offset = LoadLittle32(bytes);
        const std::string signature = GetSignature();
        // The signature is stored behind one byte holding its length, so one of 8 characters takes
        // 9 bytes.
        const int64_t length = static_cast<int64_t>(signature.size()) + 1;
        // The offset must point past its own four-byte field and leave room for the signature. In
        // a file shorter than the signature the right side is negative and the test fails.
        if (offset >= kBaseOffsetPosition + 4 && offset <= size - length) {
          std::string found(static_cast<std::size_t>(length), '\0');
          file->SetPosition(offset);
          file->Read(found.data(), static_cast<int32_t>(length));
          if (static_cast<uint8_t>(found[0]) == signature.size() &&
              found.compare(1, std::string::npos, signature) == 0)
            base_offset_ = offset;
        }
      }
    }
  } catch (...) {
    file->Close();
    throw;
  }
  file->Close();
}

void TVXRVolume::Open() {
  // A nested open only passes through to the base class; offset and index were read by the first
  // one.
  if (OpenCount() > 0) {
    inherited::Open();
    return;
  }
  // Read before the container is opened, so that the inherited Open already finds the offset set.
  ReadBaseOffset();
  inherited::Open();
  try {
    LoadIndex();
  } catch (...) {
    try {
      // Undoes the open above, so a volume whose index cannot be loaded does not stay open.
      inherited::Close();
    } catch (...) {
      // The failure to load is the one to report.
    }
    throw;
  }
}

// --- The start page ------------------------------------------------------------------------

std::string TVXRVolume::LoadIndex() {
  // A container without this entry is accepted, and opening it still succeeds.
  if (!Exists(kIndexName)) return {};
  // Loading may replace Name with one stored in the container. The name the volume was opened by
  // is put back after success and failure alike.
  const std::string name = Name();
  auto entity = TAfsEntity::CreateOn<TAfsFile>(this, kIndexName);
  try {
    entity->OpenWithMode(kAfsModeRead, kAfsShareRead);
    LoadFromStream(entity->Stream());
    entity->Close();
  } catch (...) {
    SetName(name);
    try {
      entity->Close();
    } catch (...) {
      // The failure to load is the one to report.
    }
    throw;
  }
  SetName(name);
  return index_;
}

void TVXRVolume::SaveIndex(const std::string& name) {
  // Set before saving, because SaveToStream writes the fields through Define and takes the start
  // page from index_.
  index_ = name;
  auto entity = TAfsEntity::CreateOn<TAfsFile>(this, kIndexName);
  entity->OpenWithMode(kAfsModeCreate, kAfsShareRead);
  try {
    SaveToStream(entity->Stream());
  } catch (...) {
    try {
      entity->Close();
    } catch (...) {
      // The failure to save is the one to report.
    }
    throw;
  }
  // Outside the try block, so a failure while closing reaches the caller instead of being
  // swallowed.
  entity->Close();
}

// --- Extracting -------------------------------------------------------------------------

void TVXRVolume::Extract(const std::string& folder, const TExtractStep& step) {
  const std::string target = PathIncludeTrailingDelimiter(folder);
  TAfsIterator* iterator = OpenIterator();
  try {
    int32_t total = 0;
    // The total needs a full walk of its own, made only when someone is there to be told. The
    // index is left out of both walks, so three entries and an index report 1, 2 and 3 of 3.
    if (step) {
      for (iterator->First(); iterator->More(); iterator->Next()) {
        if (!AsciiEqualsIgnoreCase(iterator->Current()->Name(), kIndexName)) ++total;
      }
    }
    int32_t written = 0;
    for (iterator->First(); iterator->More(); iterator->Next()) {
      const std::string name = iterator->Current()->Name();
      if (AsciiEqualsIgnoreCase(name, kIndexName)) continue;
      ExtractEntry(target, name);
      // Called after the entry is written; a false result ends the walk without an error, and
      // files written so far stay.
      if (step && !step(++written, total)) break;
    }
  } catch (...) {
    CloseIterator(iterator);
    throw;
  }
  CloseIterator(iterator);
}

void TVXRVolume::ExtractEntry(const std::string& folder, const std::string& name) {
  std::string relative;
  // Checked before any folder is made, so a refused name leaves nothing behind on disk.
  if (!ContainedName(name, relative)) {
    Error("Extract",
          ::Format("The entry '%s' would be written outside the target folder.", {name}));
  }
  FolderForce(folder);
  // "a/b/c.txt" gives "a/b"; a name without folders gives an empty string, and no folder is made.
  const std::string sub_folder = PathExcludeTrailingDelimiter(PathFolder(relative));
  if (!sub_folder.empty() && !platform::MakeFoldersBelow(folder, sub_folder)) {
    throw EAdvFile(this, folder + sub_folder,
                   "Unable to create the folder [" + SystemLastErrorText() + "]", "Extract");
  }
  auto entity = TAfsEntity::CreateOn<TAfsFile>(this, name);
  entity->OpenWithMode(kAfsModeRead, kAfsShareRead);
  auto file = MakeRef<TContainedFile>();
  try {
    file->Create(folder, relative);
    TRef<TAdvPipe> pipe = TAdvPipe::CreatePipe(entity->Stream(), file.get());
    pipe->SetBufferSize(65536);
    pipe->CopyAll();
    // Closed explicitly so that a failure is raised; the destructor would ignore it.
    file->Close();
  } catch (...) {
    entity->Close();
    throw;
  }
  entity->Close();
}

// --- The viewer ---------------------------------------------------------------------------

std::string TVXRVolume::ViewerLibrary() {
  std::string library;
  if (!FindReportViewerLibrary(library)) {
    Error("Launch",
          "Unable to view the document because some components are not correctly "
          "installed.");
  }
  return library;
}

void TVXRVolume::Executable(const std::string& target) {
  const std::string stub = ReportStubPath(ViewerLibrary());
  if (!FileExists(stub)) {
    Error("Executable", ::Format("Unable to locate report stub executable '%s'.", {stub}));
  }
  // The program is put together under a temporary name beside the target and renamed at the end,
  // so a failure before that leaves an existing target as it was.
  const std::string partial = FileTemporaryNameBeside(target);
  TRef<TAdvFile> file =
      TAdvFile::CreateOpen(partial, TAdvFile::kModeCreateNew, TAdvFile::kShareNone);
  try {
    uint32_t mode = 0;
    // Takes over the stub's file mode, since the new file must be executable as the stub is. If
    // the mode cannot be read, the file keeps the one it was made with.
    if (platform::FileModeOf(stub, &mode)) platform::SetFileMode(file->Handle(), mode);
    AppendFile(*file, stub, TAdvFile::kShareReadWrite);
    // The stub must come first: the container then begins at the stub's own size, which is the
    // offset the viewer program carries. A stub of 500000 bytes puts the container at offset
    // 500000.
    AppendFile(*file, Name(), TAdvFile::kShareRead);
    // Closed before the rename, so a failure to close is noticed while the target is still
    // untouched.
    file->Close();
    if (!platform::RenameFile(partial, target)) {
      throw EAdvFile(this, target, "Unable to replace the file [" + SystemLastErrorText() + "]",
                     "Executable");
    }
  } catch (...) {
    file->Close();
    FileRemove(partial);
    throw;
  }
}

void TVXRVolume::Launch() {
  if (!FileExists(Name())) {
    Error("Launch", ::Format("The selected report does not exist '%s'.", {Name()}));
  }
  TRef<TAdvLibrary> library = TAdvLibrary::CreateOpen(ViewerLibrary());
  // A library without this export is no error; the report is then opened through the shell by its
  // path.
  if (auto* launch = reinterpret_cast<TLaunchExport>(library->GetProc("Launch"))) {
    try {
      launch(Name().c_str());
    } catch (...) {
      Error("Launch", "Unable to launch document using VxReportBho.dll");
    }
  } else if (!ShellExecuteParams(Name(), "")) {
    Error("Launch", SystemLastErrorText());
  }
  // The library is kept open until its function has returned, as the code being run lies in it.
  library->Close();
}
