#pragma once

// Alias files: named entries (aliases) that give raw hit values meaningful
// names, with the name given to values that match none (Unknown), and the
// look-up accessor bound to one file.
//
// Stored form (XML filer, or tagged): Name, Description, Unknown, then Items,
// a TAdvNamedList of aliases of the file's item class. Every change through
// Add, Delete and Clear publishes the aliases to the other instances
// (ModelContext). One thread at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"

class TAlias : public TAdvNamed {
  ADV_CLASS(TAlias, TAdvNamed)

  TAlias() = default;

  // Joins `other` into this alias; nothing here.
  virtual void Merge(const TAlias& other);
  // The text lists and views show for the alias; empty here.
  virtual void GetDescription(std::string& out) const { out.clear(); }
};

class TAliases : public TAdvPersistent {
  ADV_CLASS(TAliases, TAdvPersistent)

  using TCompare = std::function<int32_t(const TAlias*, const TAlias*)>;

  TAliases();
  static TRef<TAliases> CreateNamed(std::string_view name);

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }
  const std::string& Description() const { return description_; }
  void SetDescription(std::string_view text) { description_.assign(text); }
  const std::string& Unknown() const { return unknown_; }
  void SetUnknown(std::string_view text) { unknown_.assign(text); }

  int32_t GetCount() const { return items_->Count(); }
  TAlias* GetAlias(int32_t index) const { return static_cast<TAlias*>(items_->GetObject(index)); }
  bool ExistsByIndex(int32_t index) const { return items_->ExistsByIndex(index); }
  // 1 ascending, -1 descending, for the sorts that follow.
  void SetSortDirection(int32_t direction) { items_->SetDirection(direction); }

  // The class of this file's aliases.
  virtual const TAdvClassInfo& ItemClass() const { return TAlias::ClassInfo(); }
  // A new empty alias of ItemClass.
  virtual TRef<TAlias> NewAlias() const;

  static int32_t CompareByName(const TAlias* a, const TAlias* b);
  // Descriptions ignoring case, ties by name.
  static int32_t CompareByDescription(const TAlias* a, const TAlias* b);
  virtual void SortBy(const TCompare& compare);
  void SortByName() { SortBy(&CompareByName); }
  void SortByDescription() { SortBy(&CompareByDescription); }

  virtual int32_t IndexByName(std::string_view name) const { return items_->IndexByName(name); }
  virtual bool ExistsByName(std::string_view name) const { return IndexByName(name) >= 0; }
  // Borrowed; none when missing.
  virtual TAlias* FindByName(std::string_view name) const;
  // The alias of that name, added (empty) when missing. Borrowed.
  virtual TAlias* ForceByName(std::string_view name);

  // Appends `alias` (taking over the caller's reference; it must be of
  // ItemClass) and answers its index; then Changed.
  virtual int32_t Add(TAlias* alias);
  // Deletes and releases the alias at `index`; then Changed.
  virtual void Delete(int32_t index);
  // Empties the file of aliases; then Changed.
  virtual void Clear();
  // Publishes the aliases to the other running instances; while an update
  // is under way, once when it ends.
  virtual void Changed();
  // Groups the changes of one operation into one publication.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  // False only when the file has no alias but an Unknown name.
  virtual bool IsUsable() const { return GetCount() > 0 || unknown_.empty(); }

  // Same-named aliases are merged (TAlias::Merge), the others added with a
  // new reference.
  virtual void Merge(const TAliases& other);
  // A temporary file of this class, loaded from the XML file, merged in.
  virtual void MergeFromFile(const std::string& path);
  // A temporary file of this class, imported from the CSV file, merged in.
  virtual void MergeFromCSV(const std::string& path);
  // Nothing here.
  virtual void ExportCSV(const std::string& path);
  // Clears the file here.
  virtual void ImportCSV(const std::string& path);

  // The XML form. The file's name becomes the path, also on failure.
  void LoadFromFile(const std::string& path) override;
  void SaveToFile(const std::string& path, uint32_t mode = kDocumentMode) override;

  void Define(TAdvFiler& filer) override;
  // A tagged file whose first value is no text is of an older form:
  // EBackCompat "Unable to load file for <class>. ...". Every item read must
  // be an alias of ItemClass.
  void Load(TAdvFiler& filer) override;
  // Name, description, Unknown and copies of the aliases.
  void Assign(const TAdvObject* source) override;

 protected:
  TAdvNamedList& Items() const { return *items_; }
  // Tells the other running instances; Changed calls it outside updates.
  virtual void Publish();

 private:
  // Runs `work`; then, also when it fails, the file's name is `path`.
  void NamedAfter(const std::string& path, const std::function<void()>& work);
  // Refuses a place without an alias or with an alias of another class.
  void CheckItems() const;

  int32_t updating_ = 0;
  bool changed_while_updating_ = false;
  std::string name_;
  std::string description_;
  std::string unknown_;
  TRef<TAdvNamedList> items_;
};

// A look-up accessor bound to one alias file, which it keeps alive. Closed
// until Open; after its file changed it must be opened again. One thread.
class TAliasAccess : public TAdvObject {
  ADV_CLASS(TAliasAccess, TAdvObject)

  TAliasAccess() = default;

  TAliases* File() const { return file_.get(); }
  void SetFile(TAliases* file) { file_ = TRef<TAliases>::Linked(file); }

  // Both Reset.
  virtual void Open();
  virtual void Close();
  virtual void Reset() {}
  // A file is bound.
  virtual bool IsOpen() const { return file_ != nullptr; }

  // The same file; a worker's copy is opened on its own thread.
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TAliases> file_;
};

// BeginUpdate for the lifetime of the scope. A failing publication at its
// end passes on, unless the scope ends by another exception.
class TUpdateScope {
 public:
  explicit TUpdateScope(TAliases& file);
  ~TUpdateScope() noexcept(false);
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TAliases& file_;
};
