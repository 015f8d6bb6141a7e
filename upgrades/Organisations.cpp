/*
 * Loads one data file into an organisation tree, its hit list, its contents and the registered
 * inputs. LoadFromFile checks the version word, then reads objects, hits and contents from the
 * same open file, each part starting where the one before ended, so their order is fixed. The hits
 * and contents objects work on two temporary files, which CopyStream refills between a close and a
 * reopen. The inputs are only borrowed while a load runs.
 */
#include "upgrades/Organisations.h"

#include <algorithm>
#include <vector>

#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFormats.h"
#include "platform/Files.h"
#include "upgrades/TranslatedReaders.h"

namespace Tallador3Upgrades {

namespace {

constexpr uint16_t kOrganisationActiveSet = 8158;
constexpr int32_t kTallador3CopyPiece = 1 << 16;

std::string Tallador3TempName(const std::string& folder, const char* extension) {
  return folder + Format("%x", {platform::ProcessId()}) + extension;
}

TRef<TCompressFile> MakeTallador3TempFile(const std::string& name) {
  // Exclusively: a file of that name is never taken over.
  return TCompressFile::CreateOpen(name, TAdvFile::kModeCreateNew, TAdvFile::kShareNone);
}

// Puts the value together by shifts, so the host's byte order does not matter: 0B 00 00 00 gives
// 11. The top byte is made unsigned first because a byte of 128 or more shifted by 24 does not fit
// an int.
int32_t ReadTallador3Int32(TAdvFile& file) {
  uint8_t bytes[4];
  file.Read(bytes, 4);
  return static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                              (static_cast<uint32_t>(bytes[3]) << 24));
}

}  // namespace

std::span<const std::string_view> StoredNames() {
  // Static, so the span that is returned stays valid after the call.
  static constexpr std::string_view kNames[] = {
      "TOrganisation", "TSummaryLevel", "TDrilldownLevel", "TLevels", "TSummaries", "TSummary",
      "TDrilldown", "TDrilldowns", "TProtocol", "TProtocols", "TContents", "TSource", "TSources",
      "TStatusRequest", "TProtocolRequest", "TPeriodRequest", "TDatePeriodRequest",
      "TTimePeriodRequest", "TProfileRequest", "TDepartmentRequest", "TRequests", "TTextSource",
      "TFileSource", "TTa3Profile", "TTa3Profiles", "TTa3Alias", "TTa3Aliases",
      // read into objects that exist already, never made by name
      "THits", "TInputs", "TRange"};
  return kNames;
}

TOrganisation::TOrganisation() : hits_(MakeRef<THits>()), contents_(MakeRef<TContents>()) {
  MakeCollections();
}

TRef<TOrganisation> TOrganisation::Create(const std::string& temp_folder) {
  auto organisation = MakeRef<TOrganisation>();
  organisation->hits_file_ = MakeTallador3TempFile(Tallador3TempName(temp_folder, ".Hits"));
  try {
    organisation->contents_file_ =
        MakeTallador3TempFile(Tallador3TempName(temp_folder, ".Contents"));
  } catch (...) {
    organisation->hits_file_->Delete();
    throw;
  }
  organisation->hits_->SetFile(organisation->hits_file_.get());
  organisation->contents_->SetStream(organisation->contents_file_.get());
  return organisation;
}

TOrganisation::~TOrganisation() {
  // Each file has its own try, so a failure on the first does not keep the second from being
  // deleted, and no exception leaves the destructor, which would end the program. Both are null in
  // an organisation made without temporary files.
  for (TRef<TCompressFile>* file : {&hits_file_, &contents_file_}) {
    if (!*file) continue;
    try {
      (*file)->Delete();
    } catch (...) {
      // A temporary file that cannot be removed is left to the folder's
      // removal at the end of the run.
    }
  }
}

void TOrganisation::Reset() {
  inherited::Reset();
  hits_->Clear();
  contents_->Reset();
  SetName("Organization");
  SetActiveSet(kOrganisationActiveSet);
  SetFirstKind(0);
}

void TOrganisation::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Hits").DefineObject(hits_);
  if (!hits_) {
    // A stored nil: the organisation stays whole for its reset and removal.
    hits_ = MakeRef<THits>();
    hits_->SetFile(hits_file_.get());
    Error("Define", "The hit list is missing");
  }
  // Set again after reading, in case the filer put another object into hits_.
  hits_->SetFile(hits_file_.get());
  // LoadFromFile sets inputs_ beforehand; a Define outside a load falls back to the registered
  // inputs.
  TInputs* inputs = inputs_ ? inputs_ : TInputs::Current();
  if (!inputs) Error("Define", "No version-3 inputs to read into");
  // The inputs belong to whoever made them: a stored nil must release only
  // this extra reference.
  inputs->Link();
  TAdvObject* held = inputs;
  try {
    filer.Field("Inputs").DefineObject(held, TInputs::ClassInfo());
  } catch (...) {
    // If held is unchanged, the extra reference is still ours to give back. If it has changed, the
    // reader has already released it, and a Free here would take the owner's reference.
    if (held == inputs) inputs->Free();
    throw;
  }
  // A stored nil has used up the extra reference, so this path raises without a Free.
  if (held != inputs) Error("Define", "The inputs are missing");
  inputs->Free();
}

void TOrganisation::LoadObjects(TAdvFile& file) {
  auto adapter = TCompressAdapter::CreateKind(&file, 0);
  auto reader = MakeRef<TTranslatedReader>();
  reader->SetStream(adapter.get());
  for (const std::string_view name : StoredNames()) {
    // The file stores bare class names; each is mapped to the same name behind kUnitPrefix.
    reader->AddTranslation(name, std::string(kUnitPrefix) + std::string(name));
  }
  try {
    Load(*reader);
  } catch (...) {
    // The first kind ends at 0 on failure as on success, whatever Load left in it.
    SetFirstKind(0);
    throw;
  }
  SetFirstKind(0);
}

void TOrganisation::CopyStream(TAdvFile& file, TCompressFile& target, const char* what) {
  // Closed first because the file is created anew below under the same name and without sharing.
  target.Close();
  try {
    const int32_t length = ReadTallador3Int32(file);
    // Checked before the buffer is made: a negative length would turn into a huge size, and one
    // past the file's end would run the copy out of data. Zero is valid and leaves an empty file.
    if (length < 0 || length > file.Readable()) {
      Error("LoadFromFile",
            Format("The %s stream's length %d runs past the file's end", {what, length}));
    }
    auto copy = TAdvFile::CreateOpen(target.GetName(), TAdvFile::kModeCreate, TAdvFile::kShareNone);
    std::vector<char> piece(static_cast<std::size_t>(std::min(length, kTallador3CopyPiece)));
    // A length of 150,000 is copied in steps of 65,536, 65,536 and 18,928.
    for (int32_t left = length; left > 0;) {
      const int32_t step = std::min(left, kTallador3CopyPiece);
      file.Read(piece.data(), step);
      copy->Write(piece.data(), step);
      left -= step;
    }
    copy->Close();
  } catch (...) {
    // Reopened on failure too, so that the hits or contents object is not left with a closed file.
    target.Reopen(TAdvFile::kModeReadWrite, TAdvFile::kShareReadWrite);
    throw;
  }
  target.Reopen(TAdvFile::kModeReadWrite, TAdvFile::kShareReadWrite);
}

void TOrganisation::LoadFromFile(const std::string& path) {
  if (!hits_file_) Error("LoadFromFile", "The organisation has no temporary files");
  auto file = TAdvFile::CreateOpen(path, TAdvFile::kModeRead, TAdvFile::kShareNone);
  // A file of under 4 bytes skips the version test and fails inside the try instead, so it is
  // reported as corrupted and not as an unsupported version.
  const bool has_version = file->Readable() >= 4;
  if (has_version && ReadTallador3Int32(*file) != kVersion) {
    Error("LoadFromFile",
          "Tallador is unable to load this data as it is a version that is not supported.");
  }
  // Inputs for this load when the caller made none; they hold the one
  // conversion's place while it runs.
  TRef<TInputs> own_inputs;
  try {
    if (!has_version) Error("LoadFromFile", "The file is too short for its version word");
    if (!TInputs::Current()) own_inputs = MakeRef<TInputs>();
    // Fetched after own_inputs is made, so it finds the caller's inputs or else the new ones.
    inputs_ = TInputs::Current();
    Reset();
    LoadObjects(*file);
    CopyStream(*file, *hits_file_, "hits");
    // Has to follow the copy, since only then is the file's size that of the new hits.
    hits_->CheckPages(hits_file_->GetSize());
    CopyStream(*file, *contents_file_, "contents");
  } catch (const std::exception& e) {
    // Cleared on both ways out, because own_inputs may hold the last reference and goes away on
    // return.
    inputs_ = nullptr;
    Error("LoadFromFile",
          "Tallador is unable to load this data as it is an unknown version or has become "
          "corrupted. [" +
              ExceptionText(e) + "]");
  }
  inputs_ = nullptr;
}

}  // namespace Tallador3Upgrades
