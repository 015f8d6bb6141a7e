/*
 * Detects a change of the operating system's major version and carries an earlier installation's
 * files and settings over. The os-release text becomes a fixed-size record, which SaveVersionFile
 * writes and LoadVersionFile reads back for VersionChanged. For an upgrade the holder first reads
 * the older settings, then BuildLists pairs old folders with current ones, and TOSUpgradeRun
 * executes those lists. Run hands relocated items to the Cleanup list, registers the viewer,
 * retains the settings and leaves its outcome in UpdateMarker and Finished.
 */
#include "app/OSUpgrades.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "app/Settings.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/streams/AdvMemories.h"
#include "platform/FileStatus.h"
#include "reports/tasks/Paths.h"

namespace {

// The text follows five 4-byte words, 5 * 4 = 20, and 20 + 128 gives the record's 148 bytes.
constexpr std::size_t kOSRecordTextOffset = 20;
constexpr std::size_t kOSRecordTextBytes = 128;

// Writes the lowest byte first by shifting, so the file is the same whatever the machine's byte
// order: 300 is stored as 2C 01 00 00.
void PutOSRecordWord(TOSVersionRecord& record, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t OSRecordWord(const TOSVersionRecord& record, std::size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | record[offset + i];
  return value;
}

// The value of `key=` in os-release's text, its quotes removed.
std::string OSReleaseValue(const std::string& text, const std::string& key) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    // The match starts at the line's first character and includes the equals sign, so asking for
    // ID does not pick up VERSION_ID=. The first matching line wins.
    if (line.compare(0, key.size() + 1, key + "=") == 0) {
      std::string value = line.substr(key.size() + 1);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
      }
      return value;
    }
    start = end + 1;
  }
  return {};
}

// The first `count` runs of digits of `text`, 0 for those missing.
std::array<uint32_t, 2> LeadingNumbers(const std::string& text) {
  // "22.04" gives 22 and 4, "15" gives 15 and 0; characters other than digits only separate the
  // runs.
  std::array<uint32_t, 2> numbers{0, 0};
  std::size_t found = 0;
  std::size_t i = 0;
  while (found < numbers.size() && i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    uint64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Clamping at each digit keeps the value below 2^32, so the next multiplication by ten
      // cannot overflow 64 bits, and an overlong number ends as 0xFFFFFFFF.
      value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[i] - '0'), 0xFFFFFFFFu);
      ++i;
    }
    numbers[found++] = static_cast<uint32_t>(value);
  }
  return numbers;
}

std::string ReadWholeFile(const std::string& path, bool& read) {
  std::ifstream file(path, std::ios::binary);
  read = static_cast<bool>(file);
  return read ? std::string(std::istreambuf_iterator<char>(file), {}) : std::string();
}

// An empty path stays empty; adding the slash would turn it into the root folder.
std::string WithTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

// `inner` is `outer` or lies inside it.
bool IsSameOrInside(const std::string& inner, const std::string& outer) {
  return inner.compare(0, outer.size(), outer) == 0;
}

// The folder of `name` in a table; empty when it is not listed.
std::string FolderIn(const TPaths& paths, const std::string& name) {
  return paths.Exists(name) ? paths.GetMatch(name) : std::string();
}

// An item moves an older file or folder only when the older place is an
// absolute path that exists, and is neither the new place nor inside it (nor
// the new place inside it): a relative path of a foreign system, or a folder
// that already is the current one, is left alone.
bool OldPlaceMoves(const std::string& old_path, const std::string& new_path, bool folder) {
  if (old_path.empty() || old_path.front() != '/' || new_path.empty()) return false;
  platform::FileStatus status;
  if (!platform::QueryFile(old_path, status)) return false;
  if (status.kind != (folder ? platform::FileKind::kDirectory : platform::FileKind::kRegular)) {
    return false;
  }
  // The slashes make the prefix test respect whole folder names: /data/Tasks2 begins with
  // /data/Tasks, but /data/Tasks2/ does not begin with /data/Tasks/.
  const std::string a = folder ? WithTrailingSlash(old_path) : old_path;
  const std::string b = folder ? WithTrailingSlash(new_path) : new_path;
  return !IsSameOrInside(a, b) && !IsSameOrInside(b, a);
}

}  // namespace

TOSVersionRecord OSVersionFromRelease(const std::string& os_release) {
  TOSVersionRecord record{};
  const std::string id = OSReleaseValue(os_release, "ID");
  const std::string version = OSReleaseValue(os_release, "VERSION_ID");
  const std::array<uint32_t, 2> numbers = LeadingNumbers(version);
  PutOSRecordWord(record, 0, kOSVersionRecordSize);
  PutOSRecordWord(record, 4, numbers[0]);
  PutOSRecordWord(record, 8, numbers[1]);
  std::string text = id + " " + version;
  // One byte is kept for the terminating zero, which the zero-filled record already holds. When
  // both values are missing, the text is still the single separating space.
  if (text.size() > kOSRecordTextBytes - 1) text.resize(kOSRecordTextBytes - 1);
  std::memcpy(record.data() + kOSRecordTextOffset, text.data(), text.size());
  return record;
}

TOSVersionRecord RunningOSVersion() {
  // The first file that opens decides, even when it lacks the keys. If neither opens, the empty
  // text gives major version 0.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    bool read = false;
    const std::string text = ReadWholeFile(path, read);
    if (read) return OSVersionFromRelease(text);
  }
  return OSVersionFromRelease({});
}

uint32_t OSMajorVersion(const TOSVersionRecord& record) { return OSRecordWord(record, 4); }

// ---- TSettingsHolder -------------------------------------------------------------------

TSettingsHolder::TSettingsHolder() : settings_(MakeRef<TSettings>()) {}

void TSettingsHolder::Define(TAdvFiler& filer) {
  TAdvPersistent::Define(filer);
  filer.Field("Settings").DefineObject(settings_);
}

bool TSettingsHolder::LoadSettingsFrom(const std::string& file) {
  platform::FileStatus status;
  if (!platform::QueryFile(file, status) || status.kind != platform::FileKind::kRegular) {
    return false;
  }
  try {
    bool read = false;
    const std::string bytes = ReadWholeFile(file, read);
    if (!read) return false;
    auto memory = MakeRef<TAdvStretchMemory>();
    memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    memory->SetPosition(0);
    auto reader = TAdvFiler::CreateOn<TTranslatedXMLReader>(memory.get());
    // The root object's type name differs by edition, so each one is mapped to TSettingsHolder
    // before the root is read into this object.
    for (const char* edition :
         {"TTalladorTuvo", "TTalladorOrvalis", "TTalladorAmbertin", "TTallador"}) {
      reader->AddTranslation(edition, "TSettingsHolder");
    }
    TAdvObject* self = this;
    reader->Field("SettingsHolder").DefineObject(self);
    // Success also requires that the pointer handed to the reader still names this object
    // afterwards.
    return self == this;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- TOSUpgrade ------------------------------------------------------------------------

TOSUpgrade::TOSUpgrade() : TOSUpgrade(RunningOSVersion()) {}

TOSUpgrade::TOSUpgrade(const TOSVersionRecord& running)
    : running_(running), holder_(MakeRef<TSettingsHolder>()) {}

void TOSUpgrade::SaveVersionFile(const std::string& path) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(reinterpret_cast<const char*>(running_.data()), running_.size());
  // Flushing before the last test brings out write errors that buffering would otherwise hold back
  // until the destructor, where nothing checks them.
  if (file) file.flush();
  if (!file) {
    Error("TFileStream.Create", "Could not open a stream using Tallador's OS version file " + path +
                                    ". The file may be unreadable, or it may have" +
                                    "been moved or deleted.");
  }
}

bool TOSUpgrade::LoadVersionFile(const std::string& path, bool task_run, const std::string& title,
                                 const std::function<void(const std::string&)>& inform) {
  bool read = false;
  const std::string bytes = ReadWholeFile(path, read);
  // A longer file is accepted and only its first 148 bytes count. On failure stored_ stays as it
  // was, so VersionChanged means something only after a true answer: a fresh checker would compare
  // major version 0.
  if (read && bytes.size() >= kOSVersionRecordSize) {
    std::memcpy(stored_.data(), bytes.data(), kOSVersionRecordSize);
    return true;
  }
  if (!task_run && inform) {
    inform("Could not open " + title + "'s OS version file \r\n\r\n" + path + ". \r\n\r\n" +
           "The file may be unreadable, or it may have been moved or deleted.\r\n\r\n" +
           "You may experience problems if you have upgraded your operating\r\n" + "system since " +
           title + " was last run.");
  }
  return false;
}

bool TOSUpgrade::VersionChanged() const {
  return OSMajorVersion(stored_) != OSMajorVersion(running_);
}

void TOSUpgrade::BuildLists(const TSettings& current) {
  lists_.clear();
  const TPaths& old_user = holder_->Settings().Paths();
  const TPaths& new_user = current.Paths();
  const std::string configuration = FolderIn(current.ProgramPaths(), "Configuration");
  // Cleanup has to come first: Run remembers it on meeting it, and only the lists after it can
  // hand their items over.
  lists_.push_back(std::make_shared<TFileActionList>("Cleanup"));
  lists_.push_back(std::make_shared<TFileActionList>("Backend"));

  auto defaults = std::make_shared<TFileActionList>("Defaults");
  for (const char* name : {"Aliases", "Loaders", "Profiles", "Results", "Tasks", "Templates"}) {
    // Default.Results is looked for in the Tasks folder: with an old Tasks folder of /old/Tasks
    // the source is /old/Tasks/Default.Results, and the destination is Default.Results in the
    // Configuration folder.
    const std::string folder = std::string(name) == "Results" ? "Tasks" : name;
    const std::string file = std::string("Default.") + name;
    const std::string old_folder = FolderIn(old_user, folder);
    if (old_folder.empty() || configuration.empty()) continue;
    const std::string source = WithTrailingSlash(old_folder) + file;
    const std::string destination = WithTrailingSlash(configuration) + file;
    if (!OldPlaceMoves(source, destination, false)) continue;
    defaults->Add(std::make_shared<TFileActionItem>(source, 0, nullptr, name, destination));
  }
  lists_.push_back(defaults);

  auto userdata = std::make_shared<TFileActionList>("Userdata");
  for (const char* name :
       {"Aliases", "Logs", "Profiles", "Reports", "Storages", "Tasks", "Templates"}) {
    const std::string source = FolderIn(old_user, name);
    const std::string destination = FolderIn(new_user, name);
    if (!OldPlaceMoves(source, destination, true)) continue;
    // Each folder names its own Default file as an exception. For Tasks that is Default.Tasks,
    // which the Defaults list sends to the Configuration folder instead.
    auto exceptions = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{std::string("Default.") + name});
    userdata->Add(std::make_shared<TFileActionItem>(source, 5, exceptions, name, destination));
  }
  lists_.push_back(userdata);
}

// The pointer still belongs to the lists passed in, so it must not be kept across a BuildLists
// call, which clears them.
TFileActionList* UserdataListOf(const std::vector<std::shared_ptr<TFileActionList>>& lists) {
  for (const auto& list : lists) {
    if (AsciiEqualsIgnoreCase(list->Name, "Userdata")) return list.get();
  }
  return nullptr;
}

std::string OSUpgradeReviewText(const TOSUpgradeChoices& choices, const TFileActionList* userdata) {
  std::string text;
  auto line = [&text](const std::string& l) { text += l + "\r\n"; };
  if (choices.standard) {
    line("Upgrade type : Standard");
    line("");
    return text;
  }
  line("Upgrade type : Custom");
  line("");
  if (choices.retain_userdata) {
    line("Retain User data? : Yes");
    for (int32_t i = 0; userdata && i < userdata->Count(); ++i) {
      // The cast is unchecked, so the list may hold only TFileActionItem objects, as BuildLists
      // fills it.
      const auto& item = static_cast<const TFileActionItem&>(userdata->GetItem(i));
      if (item.Enabled) line("  " + item.Caption + " --> " + item.Destination);
      line("");
    }
  } else {
    line("Retain User data ? : No");
    line("");
  }
  line(choices.retain_settings ? "Retain Settings? : Yes" : "Retain Settings? : No");
  line("");
  return text;
}

// ---- TOSUpgradeRun ---------------------------------------------------------------------

TOSUpgradeRun::TOSUpgradeRun(TOSUpgrade& upgrade, TSettings& current,
                             const TOSUpgradeChoices& choices)
    : upgrade_(upgrade), current_(current), choices_(choices) {
  // The standard upgrade keeps everything: user data and settings.
  if (choices_.standard) choices_.retain_userdata = choices_.retain_settings = true;
  // Cleared user data: none of its items runs, none is cleaned up.
  TFileActionList* userdata = UserdataListOf(upgrade_.Lists());
  if (userdata && !choices_.retain_userdata) userdata->Enabled = false;
}

int32_t TOSUpgradeRun::StepCount() const {
  int32_t enabled = 0;
  for (const auto& list : upgrade_.Lists()) enabled += list->Enabled ? 1 : 0;
  // The fixed 1 is the registry step. With all four lists enabled and the settings retained this
  // gives 4 + 1 + 1 = 6, which matches the calls Run makes to showing: three relocations, the
  // registry, the settings and the closing text, which takes the place of the silent clean-up.
  return enabled + 1 + (choices_.retain_settings ? 1 : 0);
}

bool TOSUpgradeRun::Step(const std::string& text, bool shown, const std::function<bool()>& action) {
  if (shown && showing) showing(text + "...");
  bool ok = false;
  // An exception counts as a failed step and goes no further, so Run can carry on and the log
  // still gets its line.
  try {
    ok = action();
  } catch (const std::exception&) {
    ok = false;
  }
  if (logged) logged(text + " : " + (ok ? "Done" : "Failed"));
  return ok;
}

bool TOSUpgradeRun::Run() {
  TFileActionList* cleanup = nullptr;
  bool all = true;
  for (const auto& list : upgrade_.Lists()) {
    if (AsciiEqualsIgnoreCase(list->Name, "Cleanup")) {
      cleanup = list.get();
      continue;
    }
    if (!list->Enabled) continue;
    // The &= operator does not short-circuit: every enabled list runs even after an earlier one
    // failed, while a single failure keeps the total false.
    all &= Step("Relocating " + list->Name + " Files", true, [&] { return list->Execute(); });
    LogFilesLeftBehind(*list);
    // What was relocated is removed from its old place afterwards; only
    // what arrived, so a failed copy never costs the original.
    for (int32_t i = 0; cleanup && i < list->Count(); ++i) {
      auto item = std::dynamic_pointer_cast<TFileActionItem>(list->ItemRef(i));
      if (!item || !item->Enabled || !item->Succeeded) continue;
      // The item is shared with its own list, not copied, so the new Kind shows there too. It may
      // be changed only after that list has executed and its leftovers are logged.
      item->Kind = 2;
      cleanup->Add(item);
    }
  }
  // This waits until all relocations are over, and its result stays out of the total, so a
  // leftover original does not keep the marker from being updated.
  Step("File relocation clean-up (non-critical)", false,
       [&] { return cleanup == nullptr || cleanup->Execute(); });
  all &= Step("Updating registry", true, [&] { return !registrar || registrar(); });
  if (choices_.retain_settings) {
    all &= Step("Retaining Settings", true, [&] { return RetainSettings(); });
  }
  if (showing) showing(kOSUpgradeDoneText);
  // Finished says only that the run reached its end; UpdateMarker tells whether everything that
  // counts succeeded.
  upgrade_.UpdateMarker = all;
  upgrade_.Finished = true;
  return all;
}

void TOSUpgradeRun::LogFilesLeftBehind(const TFileActionList& list) {
  if (!logged) return;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (const auto* nested = dynamic_cast<const TFileActionList*>(&list.GetItem(i))) {
      LogFilesLeftBehind(*nested);
      continue;
    }
    const auto* item = dynamic_cast<const TFileActionItem*>(&list.GetItem(i));
    if (!item || !item->Enabled || item->Succeeded) continue;
    // A failed item that names no single files is reported by its source path as a whole.
    if (item->NotMoved.empty()) {
      logged("  Not relocated: " + item->Source);
      continue;
    }
    for (const std::string& path : item->NotMoved) logged("  Not relocated: " + path);
  }
}

bool TOSUpgradeRun::RetainSettings() {
  // Without the older file there is nothing to retain: taking the holder's
  // defaults would reset the user's settings.
  if (!upgrade_.OlderSettingsLoaded()) return false;
  // Loading the older settings overwrites both path tables. The current ones are set aside first
  // and put back afterwards, because the relocated files now lie in the current folders, not in
  // the older installation's.
  auto user_paths = MakeRef<TPaths>();
  auto program_paths = MakeRef<TPaths>();
  user_paths->Assign(&current_.Paths());
  program_paths->Assign(&current_.ProgramPaths());
  auto memory = MakeRef<TAdvStretchMemory>();
  upgrade_.Holder().Settings().SaveToStream(memory.get());
  memory->SetPosition(0);
  current_.LoadFromStream(memory.get());
  current_.Paths().Assign(user_paths.get());
  current_.ProgramPaths().Assign(program_paths.get());
  return true;
}
