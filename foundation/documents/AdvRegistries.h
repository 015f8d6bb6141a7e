#pragma once

// TAdvRegistry: the registry filer. Values live in named keys below a root
// key, kept in the settings files of RegistryStores.h: one file per root key
// in the program's settings folder ($XDG_CONFIG_HOME/Vorlex/Tallador Ambertin
// 4.3/), with the key paths and value types the registry has. The classes
// root, which holds the file types and program classes registered for the
// user (the report viewer's registration), is kept in "File Types and
// Classes.ini"; every other root in "<root name>.ini". Earlier versions kept
// the classes root in "HKEY_CLASSES_ROOT.ini": the first filer to open that
// root renames such a file to today's name (and reads it where it is when
// the folder takes no rename). A value is written to its file at once.
//
// Each Define... sets ValueKind and transfers the value under the pending key
// (Field; an empty key is the key's default value), with the registry type
// and byte count of its kind:
//
//   DefineInteger, DefineCardinal           DWORD, 4 bytes
//   DefineInteger16                         DWORD, 2 bytes
//   DefineInteger8, DefineBoolean,
//   DefineEnumerated, DefineCharacter       DWORD, 1 byte
//   DefineInteger64, DefineReal             binary, 8 bytes (a real as an
//                                           IEEE double)
//   DefineBinary                            binary, the count given
//   DefineSet                               binary, the set's bytes
//   DefineString, DefineShortString,
//   DefineClass                             string: the text and its
//                                           terminating zero byte (read: the
//                                           stored size less that last byte;
//                                           a short string cut to 255 bytes)
//
// Reading checks the stored type against the kind's ("Different data type in
// '%s', expected %s") and copies no more than the stored bytes.
//
// Objects: DefineObject writes the object's fields into the current key.
// Reading expects the class name in the default value of the sub-key named
// by the pending key, makes or checks the object, and reads its fields from
// the current key. DefineBegin with a pending key moves into that sub-key
// (writing, it gives the sub-key's default value "Item" when the key's name
// begins with "Item", else the class name of the last DefineObject's object);
// DefineEnd moves back. So a writer whose objects are to be read back writes
// Field(k).DefineObject(o), then Field(k).DefineBegin() and DefineEnd().
//
// Key access follows the direction at SetKey: a key opened while reading
// takes no writes and no value deletions. The "[%d]" of read errors is the
// errno-style code of the failure (2 no such value or key, 75 the variable
// too small for the stored value).
//
// One thread uses a registry filer at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/documents/RegistryStores.h"
#include "foundation/persistence/AdvFilers.h"

// A registry key: a root key, or a key opened below one.
using TRegistryKey = uint32_t;
inline constexpr TRegistryKey kHKeyClassesRoot = 0x80000000;
inline constexpr TRegistryKey kHKeyCurrentUser = 0x80000001;
inline constexpr TRegistryKey kHKeyLocalMachine = 0x80000002;
inline constexpr TRegistryKey kHKeyUsers = 0x80000003;
inline constexpr TRegistryKey kHKeyCurrentConfig = 0x80000005;

// "HKEY_CURRENT_USER" and so on; empty for a key that is no root key.
std::string RegistryRootName(TRegistryKey root);

// The title of the classes root's settings file.
inline constexpr char kRegistryClassesFileTitle[] = "File Types and Classes";

// The settings file that holds a root key's tree; empty for a key that is no
// root key, or without a settings folder.
std::string RegistryFileName(TRegistryKey root);

class TAdvRegistry : public TAdvFiler {
  ADV_CLASS(TAdvRegistry, TAdvFiler)
  ADV_RAISES(EAdvRegistry)
  ADV_FILER_OVERLOADS;

  // HKEY_CURRENT_USER, reading, no key open, this computer.
  TAdvRegistry();

  TRegistryKey RootKey() const { return root_key_; }
  // Closes the open key; the new root becomes the current key.
  void SetRootKey(TRegistryKey key);
  // The open key; RootKey when none is open.
  TRegistryKey CurrentKey() const { return current_key_; }
  // The path of the open key below the root.
  const std::string& KeyPath() const { return key_path_; }
  bool Writing() const { return writing_; }
  void SetWriting(bool writing) { writing_ = writing; }
  // The filer type of the value being transferred.
  TAdvFilerType ValueKind() const { return value_kind_; }
  // The class name of the object of the last DefineObject (empty: none), which
  // DefineBegin writes as a new key's default value.
  const std::string& ObjectClassName() const { return object_class_name_; }
  // The paths saved by DefineBegin.
  TAdvStrings& KeyStack() const { return *key_stack_; }
  // The computer whose registry is used: empty (or this computer's name) for
  // this one; no other computer's registry can be reached.
  const std::string& MachineName() const { return machine_name_; }
  void SetMachineName(std::string_view name) { machine_name_.assign(name); }

  // When a key is open: closes it; the current key is the root again and
  // KeyPath is empty.
  void CloseKey();
  // Opens `path` below the root (always from the root): reading, an existing
  // key ("Unable to change to key '%s'"); writing, made when missing ("Unable
  // to create/change to key '%s'"). Then the previous key is closed and
  // KeyPath := path. Another computer's registry: "Unable to connect to
  // remote registry on '%s'".
  void SetKey(std::string_view path);
  // Clears the list and adds the names of the current key's sub-keys.
  void GetKeyNames(TAdvStrings& strings);
  // The stored size of a value in bytes; "Unable to determine the size of
  // '%s'" (FieldSize), the system's error text (DataSize) when there is none.
  int32_t FieldSize(std::string_view name);
  int32_t DataSize(std::string_view name);

  // The value can be read.
  virtual bool ValueExists(std::string_view name);
  // "Unable to delete value %s" (method "Delete") when it cannot.
  virtual void DeleteValue(std::string_view name);
  // Deletes a sub-key (a path below the current key) that has no sub-keys of
  // its own; "Unable to delete key %s" when it cannot.
  virtual void DeleteKey(std::string_view name);

  // Records the kind of the value that follows.
  void DefineValue(TAdvFilerType type) override;
  // Reads or writes the pending value with ValueKind's registry type (see
  // above): "Unable to read value '%s' [%d]", "Different data type in '%s',
  // expected %s" (method "Read"), "Unable to write value '%s'" ("Write").
  void Transfer(void* buffer, int32_t count) override;

  void DefineBegin() override;
  // SetKey of the path DefineBegin saved last, which is removed.
  void DefineEnd() override;
  void DefineString(std::string& value) override;
  void DefineShortString(std::string& value) override;
  void DefineBinary(void* buffer, int32_t count) override;
  void DefineClass(std::string& name) override;
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) override;

 protected:
  // Closes the open key.
  ~TAdvRegistry() override;

 private:
  // The store of the root key, read again when its file changed; none when
  // the root has no file or the file cannot be read (`error` then holds the
  // code).
  TRegistryStore* Store(int& error);
  // The node of the current key; none, with `error` set, when it is gone or
  // its store cannot be read.
  TRegistryStore::TKey* CurrentNode(int& error);
  // Saves a change; on failure the store is read again before its next use.
  bool SaveStore();
  // Raises when MachineName names another computer.
  void CheckMachine();
  // Reads a string value: its stored size, its bytes, the last byte dropped.
  std::string ReadText();

  TRegistryKey root_key_ = kHKeyCurrentUser;
  TRegistryKey current_key_ = kHKeyCurrentUser;
  TRegistryKey next_handle_ = 1;
  std::string key_path_;
  bool writing_ = false;
  bool key_writable_ = true;  // the root key takes writes
  TAdvFilerType value_kind_ = TAdvFilerType::Unknown;
  std::string object_class_name_;
  TRef<TAdvStrings> key_stack_;
  std::string machine_name_;
  std::unique_ptr<TRegistryStore> store_;
};
