#pragma once

// Deferred file operations: a named, ordered list of copies, moves and
// deletions that is built first, shown to the user, and carried out later in
// one go (the files an earlier installation leaves after an upgrade of the
// operating system). Lists nest.
//
// Item kinds:
//   0 copy the source file to the destination (an existing destination is
//     replaced), its folder made with every missing parent;
//   1 move (rename) the source file to the destination (never over an
//     existing file; to another file system by copying, then deleting);
//   2 delete the source file;
//   3 copy the source folder's files and sub-folders into the destination;
//   4 copy the source folder's files into the destination, recursively,
//     except the names in the exceptions (case ignored);
//   5 as 4, moving;
//   kinds 3 to 5 succeed only when every single file arrived: each one left
//   behind is named in the item's NotMoved;
//   other: nothing, failed.
// A source file that is a symbolic link is refused by kinds 0 and 1 (the
// copy would take what it leads to); kind 2 removes the link alone. A copy
// lands in a temporary file beside the destination and is renamed over it,
// so a failed copy never leaves half a file in its place.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFileAction {
 public:
  TFileAction() = default;
  TFileAction(const TFileAction&) = delete;
  TFileAction& operator=(const TFileAction&) = delete;
  virtual ~TFileAction() = default;

  // A disabled action does nothing and answers true; otherwise it runs,
  // records its outcome in Succeeded and answers it.
  virtual bool Execute() = 0;

  bool Enabled = true;
  bool Succeeded = false;
};

class TFileActionItem final : public TFileAction {
 public:
  using TExceptions = std::shared_ptr<const std::vector<std::string>>;

  TFileActionItem(std::string source, int32_t kind, TExceptions exceptions, std::string caption,
                  std::string destination);

  // Not succeeded, enabled.
  void Reset();
  bool Execute() override;

  int32_t Kind;
  std::string Source;
  std::string Destination;
  std::string Caption;
  // Names kinds 4 and 5 leave alone; the list given (shared with others).
  TExceptions Exceptions;
  // The source paths of the files (or sub-folders) the last run of a kind 3
  // to 5 did not copy or move.
  std::vector<std::string> NotMoved;

 private:
  bool Perform();
};

class TFileActionList final : public TFileAction {
 public:
  explicit TFileActionList(std::string name) : Name(std::move(name)) {}

  // Every item in order, also after a failure; true only when every item
  // succeeded.
  bool Execute() override;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TFileAction& GetItem(int32_t index) const { return *items_.at(static_cast<std::size_t>(index)); }
  const std::shared_ptr<TFileAction>& ItemRef(int32_t index) const {
    return items_.at(static_cast<std::size_t>(index));
  }
  // Adds an item or a nested list (one item may be held by several lists);
  // answers it.
  template <typename TAction>
  TAction& Add(std::shared_ptr<TAction> action) {
    TAction& added = *action;
    items_.push_back(std::move(action));
    return added;
  }

  std::string Name;

 private:
  std::vector<std::shared_ptr<TFileAction>> items_;
};
