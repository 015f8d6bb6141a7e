/*
 * Stores and loads fields and objects as values in a tree of registry keys, with each root's tree
 * kept in a settings file. The string, binary and class methods note a value kind and pass their
 * bytes to Transfer, which takes the pending field name and reads or writes one value of the
 * current key. The current key is held as a path and looked up again in a refreshed store at each
 * access, and each change is saved before the method returns. DefineBegin and DefineEnd step down
 * and up the tree through SetKey and must be paired, since key_stack_ holds the paths to return
 * to.
 */
#include "foundation/documents/AdvRegistries.h"

#include <cstring>
#include <system_error>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvSystem.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/SystemErrors.h"

namespace {

// The codes of read failures, as platform::ErrorText takes them.
constexpr int kNoSuchEntry = static_cast<int>(std::errc::no_such_file_or_directory);
constexpr int kTooSmall = static_cast<int>(std::errc::value_too_large);
constexpr int kReadOnly = static_cast<int>(std::errc::permission_denied);
constexpr int kUnreadable = static_cast<int>(std::errc::io_error);

// A root key, and the settings file of its tree when that is not named
// after the root.
struct TRootName {
  TRegistryKey key;
  const char* name;
  const char* file_title;
};
constexpr TRootName kRootNames[] = {
    {kHKeyClassesRoot, "HKEY_CLASSES_ROOT", kRegistryClassesFileTitle},
    {kHKeyCurrentUser, "HKEY_CURRENT_USER", nullptr},
    {kHKeyLocalMachine, "HKEY_LOCAL_MACHINE", nullptr},
    {kHKeyUsers, "HKEY_USERS", nullptr},
    {kHKeyCurrentConfig, "HKEY_CURRENT_CONFIG", nullptr},
};

const TRootName* RootNameOf(TRegistryKey root) {
  for (const TRootName& entry : kRootNames) {
    if (entry.key == root) return &entry;
  }
  return nullptr;
}

// The file a root's tree was kept in by earlier versions: the root's name
// with ".ini". Empty when that is the file of today.
std::string EarlierRegistryFileName(TRegistryKey root) {
  const TRootName* entry = RootNameOf(root);
  const std::string folder = platform::ApplicationDataFolder();
  // A root without a file title of its own is still kept under its root name, so it has no earlier
  // file to look for.
  if (!entry || !entry->file_title || folder.empty()) return {};
  return folder + entry->name + ".ini";
}

// The file to read and write a root's tree in. The tree of an earlier
// version's file moves to today's name once; when it cannot move (a settings
// folder that takes no renames), it is used where it is. A file of today's
// name, or a rename that another program made first, wins.
std::string RegistryFileInUse(TRegistryKey root) {
  const std::string file_name = RegistryFileName(root);
  const std::string earlier = EarlierRegistryFileName(root);
  if (earlier.empty() || platform::FileIsPresent(file_name) || !platform::FileIsPresent(earlier)) {
    return file_name;
  }
  if (platform::RenameFile(earlier, file_name)) {
    platform::SyncFolderOf(file_name);
    return file_name;
  }
  // The rename may have failed because another program made it first, so today's name is looked
  // for once more before the earlier file is used.
  return platform::FileIsPresent(file_name) ? file_name : earlier;
}

// The registry type each filer kind is stored with.
uint32_t RegistryTypeOf(TAdvFilerType kind) {
  switch (kind) {
    case TAdvFilerType::Integer64:
    case TAdvFilerType::Real:
    case TAdvFilerType::Binary:
    case TAdvFilerType::Set:
      return kRegBinary;
    case TAdvFilerType::String:
    case TAdvFilerType::ShortString:
    case TAdvFilerType::Object:
      return kRegString;
    default:
      return kRegDWord;
  }
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::string RegistryRootName(TRegistryKey root) {
  const TRootName* entry = RootNameOf(root);
  return entry ? entry->name : std::string();
}

std::string RegistryFileName(TRegistryKey root) {
  const TRootName* entry = RootNameOf(root);
  const std::string folder = platform::ApplicationDataFolder();
  if (!entry || folder.empty()) return {};
  // The folder and name are joined with nothing between them, so the folder must end in its
  // separator. kHKeyUsers gives the folder followed by "HKEY_USERS.ini".
  return folder + (entry->file_title ? entry->file_title : entry->name) + ".ini";
}

TAdvRegistry::TAdvRegistry() : key_stack_(MakeRef<TAdvStrings>()) {}

TAdvRegistry::~TAdvRegistry() { CloseKey(); }

void TAdvRegistry::SetRootKey(TRegistryKey key) {
  CloseKey();
  root_key_ = key;
  current_key_ = key;
  key_writable_ = true;
  // The store belongs to the previous root's file; the next access opens the one for the new root.
  store_.reset();
}

void TAdvRegistry::CloseKey() {
  // Equal handles mean that no key is open below the root, so there is nothing to close.
  if (current_key_ == root_key_) return;
  current_key_ = root_key_;
  key_path_.clear();
  key_writable_ = true;
}

// Opens the store on first use and refreshes it on every call. On failure it returns null and sets
// `error`; on success `error` is left as it was, which is why callers start it at 0.
TRegistryStore* TAdvRegistry::Store(int& error) {
  if (!store_) {
    const std::string file_name = RegistryFileInUse(root_key_);
    if (file_name.empty()) {
      error = kNoSuchEntry;
      return nullptr;
    }
    store_ = std::make_unique<TRegistryStore>(file_name);
  }
  platform::TakeLastError();  // so that an earlier call's code is not taken for Refresh's
  if (!store_->Refresh()) {
    const int code = platform::TakeLastError();
    error = code != 0 ? code : kUnreadable;
    return nullptr;
  }
  return store_.get();
}

// Looks the current path up afresh, so a key that has gone since SetKey gives null and
// kNoSuchEntry.
TRegistryStore::TKey* TAdvRegistry::CurrentNode(int& error) {
  TRegistryStore* store = Store(error);
  if (!store) return nullptr;
  TRegistryStore::TKey* node = store->FindKey(key_path_);
  if (!node) error = kNoSuchEntry;
  return node;
}

bool TAdvRegistry::SaveStore() {
  if (store_ && store_->Save()) return true;
  // The tree in memory already has the change that the file did not get, so it must not go on
  // being used as if it were saved.
  if (store_) store_->Invalidate();
  return false;
}

// Accepts no machine name or this computer's own, in any letter case and with any leading
// backslashes: "\\HOST" is compared as "HOST".
void TAdvRegistry::CheckMachine() {
  if (machine_name_.empty()) return;
  std::string_view name(machine_name_);
  while (!name.empty() && name.front() == '\\') name.remove_prefix(1);
  if (!AsciiEqualsIgnoreCase(name, SystemComputerName())) {
    Error("SetKey", "Unable to connect to remote registry on " + Quoted(machine_name_));
  }
}

// Opens the key at `path`, counted from the root and not from the current key. When writing, a
// missing key is created and saved first. All failures are raised before CloseKey, so the earlier
// key then stays open. `path` must not be a view of key_path_, which CloseKey clears before it is
// assigned; the callers here pass copies.
void TAdvRegistry::SetKey(std::string_view path) {
  CheckMachine();
  int error = 0;
  TRegistryStore* store = Store(error);
  if (!writing_) {
    if (!store || !store->FindKey(path)) {
      Error("SetKey", "Unable to change to key " + Quoted(path));
    }
  } else if (!store || !store->FindKey(path)) {
    bool made = false;
    if (store && store->CreateKey(path)) made = SaveStore();
    if (!made) Error("SetKey", "Unable to create/change to key " + Quoted(path));
  }
  CloseKey();
  current_key_ = next_handle_++;
  // Handles are only numbers that mark a key as open. Starting again at 1 below the root keys
  // keeps them from equalling root_key_, which CloseKey would take for no open key.
  if (next_handle_ >= kHKeyClassesRoot) next_handle_ = 1;
  key_path_.assign(path);
  key_writable_ = writing_;
}

// A key that cannot be reached gives an empty list, not an exception.
void TAdvRegistry::GetKeyNames(TAdvStrings& strings) {
  strings.Clear();
  int error = 0;
  const TRegistryStore::TKey* node = CurrentNode(error);
  if (!node) return;
  for (const std::string& name : TRegistryStore::SubKeyNames(*node)) strings.Add(name);
}

// The size in bytes as stored, so a string counts its terminating zero: "abc" gives 4.
int32_t TAdvRegistry::FieldSize(std::string_view name) {
  int error = 0;
  const TRegistryStore::TKey* node = CurrentNode(error);
  const TRegistryValue* value = node ? TRegistryStore::FindValue(*node, name) : nullptr;
  if (!value) Error("FieldSize", "Unable to determine the size of " + Quoted(name));
  return static_cast<int32_t>(value->data.size());
}

int32_t TAdvRegistry::DataSize(std::string_view name) {
  int error = 0;
  const TRegistryStore::TKey* node = CurrentNode(error);
  const TRegistryValue* value = node ? TRegistryStore::FindValue(*node, name) : nullptr;
  // `error` is still 0 when the key was found but the value was not; that case is reported as
  // kNoSuchEntry too.
  if (!value) Error("DataSize", platform::ErrorText(error != 0 ? error : kNoSuchEntry));
  return static_cast<int32_t>(value->data.size());
}

bool TAdvRegistry::ValueExists(std::string_view name) {
  int error = 0;
  const TRegistryStore::TKey* node = CurrentNode(error);
  return node && TRegistryStore::FindValue(*node, name);
}

void TAdvRegistry::DeleteValue(std::string_view name) {
  int error = 0;
  // A key opened while reading is not writable, so the deletion is refused before the store is
  // touched.
  TRegistryStore::TKey* node = key_writable_ ? CurrentNode(error) : nullptr;
  if (!node || !TRegistryStore::DeleteValue(*node, name) || !SaveStore()) {
    Error("Delete", "Unable to delete value " + std::string(name));
  }
}

void TAdvRegistry::DeleteKey(std::string_view name) {
  int error = 0;
  TRegistryStore* store = Store(error);
  const std::string path = key_path_ + "\\" + std::string(name);
  // An empty name is refused because the path would then be the current key's own with a backslash
  // after it.
  if (name.empty() || !store || !store->FindKey(key_path_) || !store->DeleteKey(path) ||
      !SaveStore()) {
    Error("DeleteKey", "Unable to delete key " + std::string(name));
  }
}

// Transfer takes the registry type from this kind, so it must be set before each transfer.
void TAdvRegistry::DefineValue(TAdvFilerType type) { value_kind_ = type; }

// Moves one value between `buffer` and the current key. The field name is taken first, in both
// directions, so a name serves one transfer only.
void TAdvRegistry::Transfer(void* buffer, int32_t count) {
  if (count < 0) count = 0;
  const std::string name = TakeField();
  const uint32_t type = RegistryTypeOf(value_kind_);
  int error = 0;
  if (writing_) {
    TRegistryStore::TKey* node = key_writable_ ? CurrentNode(error) : nullptr;
    if (!node) Error("Write", "Unable to write value " + Quoted(name));
    TRegistryStore::SetValue(
        *node, name, type,
        std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(count)));
    if (!SaveStore()) Error("Write", "Unable to write value " + Quoted(name));
    return;
  }
  const TRegistryStore::TKey* node = CurrentNode(error);
  const TRegistryValue* value = node ? TRegistryStore::FindValue(*node, name) : nullptr;
  if (!value) {
    Error("Read", "Unable to read value " + Quoted(name) + " [" +
                      std::to_string(error != 0 ? error : kNoSuchEntry) + "]");
  }
  if (value->type != type) {
    Error("Read",
          "Different data type in " + Quoted(name) + ", expected " + FilerTypeName(value_kind_));
  }
  // A value too long for the buffer is refused, not cut. A shorter one is accepted and leaves the
  // rest of the buffer as it was.
  if (value->data.size() > static_cast<std::size_t>(count)) {
    Error("Read", "Unable to read value " + Quoted(name) + " [" + std::to_string(kTooSmall) + "]");
  }
  if (!value->data.empty()) std::memcpy(buffer, value->data.data(), value->data.size());
}

std::string TAdvRegistry::ReadText() {
  // PendingName leaves the name in place for Transfer to take; the size has to be known first to
  // make the buffer.
  const int32_t size = FieldSize(PendingName());
  std::string text(static_cast<std::size_t>(size), '\0');
  Transfer(text.data(), size);
  // Strings are written with a zero at the end: "abc" is read as 4 bytes and cut to 3. An empty
  // string is stored as a single zero byte.
  if (!text.empty()) text.pop_back();  // the terminating zero byte
  return text;
}

void TAdvRegistry::DefineString(std::string& value) {
  DefineValue(TAdvFilerType::String);
  if (!writing_) {
    value = ReadText();
    return;
  }
  // The zero is added to a copy, so the caller's string does not change.
  std::string stored = value;
  stored.push_back('\0');
  Transfer(stored.data(), static_cast<int32_t>(stored.size()));
}

void TAdvRegistry::DefineShortString(std::string& value) {
  DefineValue(TAdvFilerType::ShortString);
  if (!writing_) {
    value = ReadText();
    // The length limit is applied on reading as well as on writing, since the stored text may be
    // longer than a short string may be.
    value.resize(ShortStringLength(value));
    return;
  }
  std::string stored = value.substr(0, ShortStringLength(value));
  stored.push_back('\0');
  Transfer(stored.data(), static_cast<int32_t>(stored.size()));
}

void TAdvRegistry::DefineBinary(void* buffer, int32_t count) {
  // Checked here because Transfer would quietly take a negative count as 0.
  if (count < 0) Error("DefineBinary", "Invalid count " + std::to_string(count));
  DefineValue(TAdvFilerType::Binary);
  Transfer(buffer, count);
}

void TAdvRegistry::DefineClass(std::string& name) {
  DefineValue(TAdvFilerType::Object);
  if (!writing_) {
    name = ReadText();
    return;
  }
  std::string stored = name;
  stored.push_back('\0');
  Transfer(stored.data(), static_cast<int32_t>(stored.size()));
}

void TAdvRegistry::DefineBegin() {
  DefineValue(TAdvFilerType::Begin);
  // Pushed even when the field has no name and the key stays the same, so that each DefineEnd
  // finds its entry. With key "A" and field "Item0", "A" is pushed and "A\Item0" is opened.
  key_stack_->Add(key_path_);
  const std::string key = TakeField();
  if (key.empty()) return;
  SetKey(key_path_ + "\\" + key);
  if (!writing_) return;
  std::string default_value;
  // Any key whose name starts with "Item", in just this letter case, is marked as an item and not
  // with the class name.
  if (key.compare(0, 4, "Item") == 0) {
    default_value = "Item";
  } else if (!object_class_name_.empty()) {
    default_value = object_class_name_;
  } else {
    return;  // no object yet: the key keeps no class name
  }
  default_value.push_back('\0');
  int error = 0;
  TRegistryStore::TKey* node = CurrentNode(error);
  if (!node) Error("Write", "Unable to write value ''");
  // The unnamed value holds the class name, which DefineObject reads back to learn what to make.
  TRegistryStore::SetValue(*node, "", kRegString, std::move(default_value));
  if (!SaveStore()) Error("Write", "Unable to write value ''");
}

void TAdvRegistry::DefineEnd() {
  DefineValue(TAdvFilerType::End);
  const int32_t top = key_stack_->Count() - 1;
  if (top < 0) Error("DefineEnd", "No key to return to.");
  const std::string path = key_stack_->GetString(top);
  SetKey(path);
  // The entry is dropped only once SetKey has succeeded, so a failed return leaves the stack as it
  // was.
  key_stack_->SetCount(top);
}

// Writing remembers the class name for DefineBegin and lets the object define itself; a null
// object only uses up its field name. Reading first looks into the object's key for the class
// name, then fills the given object or makes a new one.
void TAdvRegistry::DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) {
  DefineValue(TAdvFilerType::Object);
  if (writing_) {
    object_class_name_ = object ? object->GetClassName() : std::string();
    TakeField();
    if (!object) return;
    AsPersistent(*object, object_class_name_).Define(*this);
    return;
  }
  const std::string remembered = key_path_;
  SetKey(remembered + "\\" + TakeField());
  std::string name;
  {
    int error = 0;
    const TRegistryStore::TKey* node = CurrentNode(error);
    const TRegistryValue* value = node ? TRegistryStore::FindValue(*node, "") : nullptr;
    if (!value || value->type != kRegString) {
      Error("Read", "Unable to read value default [" +
                        std::to_string(error != 0 ? error : kNoSuchEntry) + "]");
    }
    name = value->data.substr(0, 255);
    // The text ends at the first zero: "TFoo" with its zero is 5 bytes and gives "TFoo" again.
    const std::size_t zero = name.find('\0');
    if (zero != std::string::npos) name.resize(zero);
  }
  TRef<TAdvPersistent> made;
  TAdvPersistent* target = nullptr;
  if (object) {
    const std::string held = object->GetClassName();
    // An object passed in must be of exactly the stored class; a descendant is refused as well.
    if (held != name)
      Error("DefineObject", "Expected object " + held + " but found object " + name);
    target = &AsPersistent(*object, name);
  } else {
    made = MakeStoredObject(name, expected);
    target = made.get();
  }
  // Back to the parent key, so that the object's Define starts from the same place as it does on
  // writing.
  SetKey(remembered);
  object_class_name_ = name;
  target->Define(*this);
  // Handed over only after Define has succeeded; if that raises, `made` releases the new object
  // and the caller's pointer stays null.
  if (made) object = made.release();
}
