/*
 * Loads, creates and sorts a table of named folders. LoadFromFile merges the file with the pairs
 * held before, while ForceAll and Force make the folders on disk from the paths.
 */
#include "reports/tasks/Paths.h"

#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvStrings.h"

TPaths::TPaths() { SetForced(true); }

void TPaths::LoadFromFile(const std::string& file_name) {
  TRef<TPaths> before(new TPaths());
  before->Assign(this);
  Clear();
  try {
    inherited::LoadFromFile(file_name);
  } catch (...) {
    Assign(before.get());
    throw;
  }
  // The file's path wins for a name in both: with A=/x/ and B=/y/ held and A=/z/ loaded, the table
  // ends as A=/z/ and B=/y/.
  for (int32_t i = 0; i < before->Count(); ++i) {
    if (!Exists(before->GetKey(i))) Add(before->GetKey(i), before->GetValue(i));
  }
}

bool TPaths::ForceAll() const {
  bool all = true;
  for (int32_t i = 0; i < Count(); ++i) {
    if (!GetValue(i).empty() && !FolderForce(GetValue(i))) all = false;
  }
  return all;
}

bool TPaths::Force(std::string_view name) const {
  const int32_t index = IndexByKey(name);
  return index >= 0 && !GetValue(index).empty() && FolderForce(GetValue(index));
}

void TPaths::SortByName() {
  SortedBy([](const TMatchItem& a, const TMatchItem& b) {
    return StringCompareInsensitive(a.Key, b.Key);
  });
}

void TPaths::SortByPath() {
  SortedBy([](const TMatchItem& a, const TMatchItem& b) {
    return StringCompareInsensitive(a.Value, b.Value);
  });
}
