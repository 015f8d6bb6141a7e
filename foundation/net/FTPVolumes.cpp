#include "foundation/net/FTPVolumes.h"

#include <exception>

#include "foundation/net/AdvTCPs.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

namespace {

// A location with a folder name appended.
std::string SubLocation(const std::string& location, const std::string& folder) {
  if (!location.empty() && location.back() == '/') return location + folder;
  return location + "/" + folder;
}

TAfsHandle HandleOf(const TAdvObject* file) { return reinterpret_cast<TAfsHandle>(file); }

}  // namespace

// Volume.

TFTPVolume::~TFTPVolume() { TFTPVolume::Close(); }

void TFTPVolume::Open() {
  if (opened_) return;
  opened_ = true;
  try {
    ftp_ = MakeRef<TAdvFTP>();
    ftp_->SetAscii(false);
    open_files_ = MakeRef<TAdvIntegerList>();
    ftp_->SetURL(Name());
    ftp_->Connect();
    ftp_->SetFolder("/" + URLPath(Name()));
  } catch (const std::exception& e) {
    ftp_.reset();
    open_files_.reset();
    opened_ = false;
    Error("Open", ExceptionText(e));
  }
}

void TFTPVolume::Close() {
  if (!opened_) return;
  if (ftp_) ftp_->Disconnect();
  open_files_.reset();
  ftp_.reset();
  opened_ = false;
}

void TFTPVolume::Format() { Error("Format", "Not valid for this Volume"); }

bool TFTPVolume::VolumeExists() { return TAdvTCP::CanConnect(); }

TAdvFTP& TFTPVolume::Session(const char* method) const {
  if (!opened_ || !ftp_) Error(method, "The FTP volume is not open.");
  return *ftp_;
}

TAdvFTPRemoteFile& TFTPVolume::FileOf(const char* method, TAfsHandle handle) const {
  if (open_files_) {
    for (int32_t i = 0; i < open_files_->Count(); ++i) {
      TAdvObject* object = open_files_->GetObject(i);
      if (HandleOf(object) == handle) return *static_cast<TAdvFTPRemoteFile*>(object);
    }
  }
  throw EAfs(this, method, "Invalid file handle specified.");
}

TAfsHandle TFTPVolume::OpenFile(const std::string& name, uint8_t mode, uint8_t /*share*/) {
  TAdvFTP& ftp = Session("Open");
  if (open_files_->Count() > 0) {
    Error("Open", "Already have an existing file open on this FTP session.");
  }
  TRef<TAdvFTPRemoteFile> file;
  try {
    file = ftp.OpenFile(name, mode);
  } catch (const std::exception& e) {
    Error("Open",
          ::Format("Failed to open file \"%s\", with error \"%s\"", {name, ExceptionText(e)}));
  }
  const TAfsHandle handle = HandleOf(file.get());
  open_files_->Add(0, file.release());
  return handle;
}

void TFTPVolume::Read(TAfsHandle handle, void* buffer, int32_t count) {
  TAdvFTPRemoteFile& file = FileOf("Read", handle);
  // A transfer that fails (the link drops, the server stalls) is a failure
  // of the file, as on any other volume: readers stop reading the file.
  try {
    file.Read(buffer, count);
  } catch (const EAfs&) {
    throw;
  } catch (const EAdvanced& e) {
    Error("Read", ExceptionText(e));
  }
}

void TFTPVolume::Write(TAfsHandle handle, const void* buffer, int32_t count) {
  FileOf("Write", handle).Write(buffer, count);
}

void TFTPVolume::CloseFile(TAfsHandle handle) {
  auto file = TRef<TAdvFTPRemoteFile>::Linked(&FileOf("CloseFile", handle));
  open_files_->Remove(file.get());
  file->Close();
}

double TFTPVolume::GetFileModified(TAfsHandle handle) {
  return FileOf("GetFileModified", handle).Detail()->Modified();
}

void TFTPVolume::SetFileModified(TAfsHandle /*handle*/, double /*modified*/) {
  Error("SetModified", "Not available with FTP.");
}

int64_t TFTPVolume::GetFileSize(TAfsHandle handle) {
  return FileOf("GetFileSize", handle).GetSize();
}

int64_t TFTPVolume::GetFilePosition(TAfsHandle handle) {
  return FileOf("GetFilePosition", handle).GetPosition();
}

void TFTPVolume::SetPosition(TAfsHandle handle, int64_t position) {
  FileOf("SetPosition", handle).SetPosition(position);
}

bool TFTPVolume::Exists(const std::string& name) { return Session("Exists").FileExists(name); }

void TFTPVolume::Rename(const std::string& old_name, const std::string& new_name) {
  Session("Rename").RenameFile(old_name, new_name);
}

void TFTPVolume::Delete(const std::string& name) { Session("Delete").DeleteFile(name); }

TAfsIterator* TFTPVolume::OpenIterator() {
  auto iterator = MakeRef<TFTPIterator>();
  iterator->SetVolume(this);
  return iterator.release();
}

void TFTPVolume::CloseIterator(TAfsIterator* iterator) { AdvFree(iterator); }

// Iterator.

TFTPIterator::TFTPIterator()
    : folder_(MakeRef<TAfsFolder>()),
      file_(MakeRef<TAfsFile>()),
      details_(MakeRef<TAdvFileDetails>()) {}

void TFTPIterator::First() {
  auto* volume = AdvCast<TFTPVolume>(Volume());
  index_ = 0;
  more_ = false;
  if (!volume) Error("First", "The iterator has no FTP volume.");
  folder_->SetVolume(volume);
  file_->SetVolume(volume);
  try {
    if (!volume->Ftp()) volume->Error("First", "The FTP volume is not open.");
    volume->Ftp()->ListFiles(*details_, "*");
  } catch (const std::exception& e) {
    details_->Clear();
    Error("First", ExceptionText(e));
  }
  more_ = details_->Count() > 0;
}

void TFTPIterator::Next() {
  ++index_;
  more_ = index_ < details_->Count();
}

TAdvFileDetail& TFTPIterator::Entry(const char* method) const {
  if (index_ < 0 || index_ >= details_->Count()) Error(method, "The iterator is past its end.");
  return *details_->GetFileDetail(index_);
}

TAfsEntity* TFTPIterator::Current() {
  const TAdvFileDetail& entry = Entry("Current");
  if (!entry.IsFolder()) {
    file_->SetVolume(Volume());
    file_->SetName(entry.Name());
    return file_.get();
  }
  const std::string name = StringIncludeTrailingCharacter(entry.Name(), '/');
  TRef<TAfsVolume> folder_volume(AdvClone(Volume()));
  folder_volume->SetName(SubLocation(Volume()->Name(), name));
  folder_->SetVolume(folder_volume.get());
  folder_->SetName(name);
  return folder_.get();
}

TAfsDescriptor* TFTPIterator::Details() {
  const TAdvFileDetail& entry = Entry("Details");
  TAfsDescriptor* details = inherited::Details();
  details->SetName(entry.Name());
  details->SetSize(entry.Size());
  details->SetModified(entry.Modified());
  return details;
}
