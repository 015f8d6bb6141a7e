/*
 * Searches a location on a local or FTP volume and keeps inputs for the files and sub-folders it
 * takes. Verify runs SearchVolume, which lists the volume and passes entries to TakeFile or
 * TakeFolder; TakeFolder verifies the sub-folder in turn, so the recursion runs through Verify.
 * Openings of the volume are counted, which lets files verified inside a search use its session.
 * The set found_ collects the members a search came upon and answers Found afterwards. The name is
 * stored scrambled, so Save and Load swap that form in and out around the inherited work.
 */
#include "model/inputs/GenericFolders.h"

#include "foundation/net/FTPVolumes.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvScramble.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/ZipContainers.h"
#include "model/selection/AdvMasks.h"

namespace {

// "/logs" and "/logs/" both become "/logs/", so an entry's name can be appended directly.
std::string WithDelimiter(std::string text, const std::string& delimiter) {
  if (!text.ends_with(delimiter)) text += delimiter;
  return text;
}

std::string WithoutDelimiter(std::string text, const std::string& delimiter) {
  if (!delimiter.empty() && text.ends_with(delimiter)) text.resize(text.size() - delimiter.size());
  return text;
}

// A volume of the stored class (which must be a volume) named `name`.
TRef<TAfsVolume> MakeVolume(const std::string& class_name, const std::string& name) {
  TRef<TAdvObject> made = Factory().Make(class_name);
  auto* volume = AdvCast<TAfsVolume>(made.get());
  if (!volume) throw EFolder("Load", "Expected a volume but found a " + class_name);
  volume->SetName(name);
  // Until here `made` owns the object, so one of the wrong class is freed by the throw above.
  // Release hands its one reference on to the returned TRef instead of adding a second.
  made.release();
  return TRef<TAfsVolume>(volume);
}

// A file of that name is one the search takes: its name matches the mask,
// or it is a zip archive, which is always taken.
bool SearchTakesFile(const TAdvMask& mask, std::string_view name) {
  return mask.Matches(name) || StringEndsWith(name, ".zip");
}

}  // namespace

TAfsVolume* TGenericFolder::GetVolume() const {
  // The name has to be set before the first call, since it picks the class of the volume here;
  // later calls return the volume already held.
  if (!volume_) {
    if (IsFtp()) {
      volume_ = MakeRef<TFTPVolume>();
    } else {
      volume_ = MakeRef<TWindowsVolume>();
    }
    volume_->SetName(Name());
  }
  return volume_.get();
}

void TGenericFolder::SetVolume(TAfsVolume* volume) { volume_ = TRef<TAfsVolume>::Linked(volume); }

TAfsVolume* TGenericFolder::OpenVolume() {
  TAfsVolume* volume = GetVolume();
  // Counted only after Open has returned: an Open that throws leaves the count at 0, and the next
  // call tries again.
  if (volume_opens_ == 0) volume->Open();
  ++volume_opens_;
  return volume;
}

void TGenericFolder::CloseVolume() {
  // A close without an opening is ignored, which keeps the count from going below 0.
  if (volume_opens_ == 0) return;
  // A search brings the count to 1, a file verified within it to 2 and back to 1, and the search's
  // own close to 0, where the volume is closed.
  if (--volume_opens_ == 0) GetVolume()->Close();
}

void TGenericFolder::SetName(std::string_view name) {
  const std::string old_name = Name();
  inherited::SetName(name);
  if (volume_ && volume_->Name() != Name()) volume_->SetName(Name());
  if (!IsFtp() || old_name.empty()) return;
  for (int32_t i = 0; i < GetInputCount(); ++i) {
    TInput* input = GetInput(i);
    input->SetName(StringReplace(input->Name(), old_name, Name(), true));
  }
}

void TGenericFolder::UpdateFrom(const TInput* newer) {
  inherited::UpdateFrom(newer);
  mask_ = static_cast<const TGenericFolder*>(newer)->mask_;
}

bool TGenericFolder::Verify() {
  // The set holds bare addresses that are compared and not followed, so each check starts with an
  // empty one.
  found_.clear();
  if (!search_ || !Enabled()) return true;
  try {
    SearchVolume();
    return true;
  } catch (const std::exception& e) {
    // Of style File: the import checks the folder again while it fails.
    Issues()->AddFileFailure(e);
    SetEnabled(false);
    return false;
  }
}

void TGenericFolder::SearchVolume() {
  TAfsVolume* volume = OpenVolume();
  // A reference of its own keeps `volume` valid for CloseIterator, whatever happens to volume_
  // while members are verified.
  TRef<TAfsVolume> held = TRef<TAfsVolume>::Linked(volume);
  SetChecked(DateNow());
  TAfsIterator* iterator = nullptr;
  try {
    const std::string folder = WithDelimiter(Name(), volume->GetDelimiter());
    TRef<TAdvMask> mask = TAdvMask::Create(mask_);
    iterator = volume->OpenIterator();
    for (iterator->First(); iterator->More(); iterator->Next()) {
      TAfsEntity* entity = iterator->Current();
      const TAfsDescriptor* details = iterator->Details();
      if (IsA<TAfsFolder>(entity)) {
        if (SearchesSubFolders()) TakeFolder(*entity, *details, folder);
      } else if (SearchTakesFile(*mask, details->Name())) {
        TakeFile(*entity, *details, folder);
      }
    }
    // A file the search no longer finds is opened afresh when it is checked:
    // that it opened before says nothing now.
    for (int32_t i = 0; i < GetInputCount(); ++i) {
      auto* file = AdvCast<TGenericFile>(GetInput(i));
      // The set found_ is complete only after the listing has ended. FoundWith takes the mask
      // already compiled, which Found would compile again for each member.
      if (file && !FoundWith(*file, *mask)) file->ForgetVerified();
    }
  } catch (...) {
    // The iterator is given back while its volume is still open; null means the failure came
    // before OpenIterator returned.
    if (iterator) volume->CloseIterator(iterator);
    CloseVolume();
    throw;
  }
  volume->CloseIterator(iterator);
  CloseVolume();
}

void TGenericFolder::TakeFile(TAfsEntity& /*entity*/, const TAfsDescriptor& details,
                              const std::string& folder) {
  TInput* input = ForceInput(folder + details.Name(), InputClassFor(details.Name()));
  if (auto* file = AdvCast<TGenericFile>(input)) {
    // Size and time come from the listing before Verify runs, because Verify returns at once for a
    // file already verified and then reads neither from the file.
    file->SetCount(details.Size());
    file->SetModified(details.Modified());
  } else if (auto* zip = AdvCast<TZipContainer>(input)) {
    zip->SetModified(details.Modified());
    zip->SetMask(mask_);
  }
  // Entered before Verify, so a file that is there but cannot be opened still counts as found.
  found_.insert(input);
  input->Verify();
}

void TGenericFolder::TakeFolder(TAfsEntity& entity, const TAfsDescriptor& details,
                                const std::string& folder) {
  const std::string delimiter = entity.Volume() ? entity.Volume()->GetDelimiter() : "/";
  const std::string name = folder + WithDelimiter(details.Name(), delimiter);
  auto* sub = AdvCast<TGenericFolder>(FindInput(name));
  if (!sub) {
    sub = static_cast<TGenericFolder*>(ForceInput(name, ClassType()));
    // Volume and settings are given only to a new sub-folder, so a mask set on an existing one
    // lasts from search to search.
    sub->SetVolume(entity.Volume());
    CopySettingsTo(*sub);
  }
  found_.insert(sub);
  sub->Verify();
  sub->SetModified(details.Modified());
}

bool TGenericFolder::Found(const TInput& member) const {
  if (!search_ || found_.contains(&member)) return true;
  try {
    return FoundWith(member, *TAdvMask::Create(mask_));
  } catch (const std::exception&) {  // a mask that cannot be read took nothing
    return true;
  }
}

bool TGenericFolder::FoundWith(const TInput& member, const TAdvMask& mask) const {
  if (!search_ || found_.contains(&member)) return true;
  if (AdvCast<const TGenericFolder>(&member)) return !SearchesSubFolders();
  const std::string_view name = member.Name();
  const std::string_view file_name = name.substr(name.rfind('/') + 1);  // npos + 1 is 0
  // With the mask "*.log", a member "/logs/old.txt" that was not found gives true, as the search
  // would have passed it over, while "/logs/old.log" gives false.
  return !SearchTakesFile(mask, file_name);
}

void TGenericFolder::GetLocation(std::string& text) const {
  const std::string& name = Name();
  if (IsFtp()) {
    // The credentials end at the last '@' before the path.
    const std::size_t path = name.find('/', 6);
    const std::size_t at = name.rfind('@', path == std::string::npos ? name.size() : path);
    text = at == std::string::npos || at < 6 ? name : "ftp://" + name.substr(at + 1);
    return;
  }
  const auto* parent = AdvCast<const TGenericFolder>(Parent());
  if (parent && name.starts_with(parent->Name())) {
    text = name.substr(parent->Name().size());
  } else {
    text = name;
  }
  // Reads volume_ instead of calling GetVolume, so asking for the text makes no volume.
  text = WithoutDelimiter(text, volume_ ? volume_->GetDelimiter() : "/");
}

void TGenericFolder::CopySettingsTo(TGenericFolder& folder) const {
  folder.search_ = search_;
  folder.recurse_ = recurse_;
  folder.mask_ = mask_;
}

const TAdvClassInfo& TGenericFolder::InputClassFor(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // Only the last extension counts, and it keeps its dot: "a.log.gz" gives ".gz".
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot);
  if (extension == ".gzip" || extension == ".gz") return TGZipFile::ClassInfo();
  if (extension == ".bz2") return TBzipFile::ClassInfo();
  if (extension == ".zip") return TZipContainer::ClassInfo();
  return TGenericFile::ClassInfo();
}

void TGenericFolder::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TGenericFolder*>(source);
  other->CopySettingsTo(*this);
  modified_ = other->modified_;
  // The volume is shared, while the count of openings and the found members stay each folder's
  // own.
  volume_ = other->volume_;
}

void TGenericFolder::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Search").DefineBoolean(search_);
  filer.Field("Recurse").DefineBoolean(recurse_);
  filer.Field("Mask").DefineString(mask_);
  if (IsA<TAdvReader>(&filer)) {
    std::string volume_class = "TWindowsVolume";
    // Taken before the name is scrambled below, so the volume of an older file gets the plain
    // location.
    std::string volume_name = Name();
    if (filer.Peek() == TAdvFilerType::String) {
      filer.Field("VolumeClass").DefineString(volume_class);
      filer.Field("Volume").DefineString(volume_name);
    } else {
      // The older form stored the name as it is; Load unscrambles it.
      SetStoredName(ScrambleString(Name(), kFolderLocationScrambleKey));
    }
    volume_ = MakeVolume(volume_class, volume_name);
  } else {
    std::string volume_class = GetVolume()->ClassName();
    std::string volume_name = GetVolume()->Name();
    filer.Field("VolumeClass").DefineString(volume_class);
    filer.Field("Volume").DefineString(volume_name);
  }
}

void TGenericFolder::Save(TAdvFiler& filer) {
  const std::string plain = Name();
  GetVolume();  // named after the plain location
  // SetName would rename the volume and, for an FTP location, the members after the scrambled
  // text; SetStoredName touches only the folder's own name.
  SetStoredName(ScrambleString(plain, kFolderLocationScrambleKey));
  try {
    inherited::Save(filer);
  } catch (...) {
    SetStoredName(plain);
    throw;
  }
  SetStoredName(plain);
}

void TGenericFolder::Load(TAdvFiler& filer) {
  try {
    inherited::Load(filer);
  } catch (...) {
    SetStoredName(UnscrambleString(Name(), kFolderLocationScrambleKey));
    throw;
  }
  SetStoredName(UnscrambleString(Name(), kFolderLocationScrambleKey));
}
