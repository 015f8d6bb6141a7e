#pragma once

// A text a summary item holds (its name, a URL's host): a short text in
// the object itself; a longer one copied into the item's pool when it has
// one, so that the item allocates nothing of its own, otherwise into memory
// of the item's own, reused while the text fits (and grown by doubling).
// Assigning the bytes it already holds changes nothing, so an item that
// notes a text of every hit copies it only when it differs.

#include <cstdint>
#include <string_view>

class TSummaryPool;

class TItemText {
 public:
  // Texts of this many bytes or fewer are held inline: as many as the
  // pointer to a longer one takes, so that the text costs an item no more
  // than a pointer and a size (most names a collection meets by the million,
  // URLs, paths, queries, are longer anyway).
  static constexpr uint32_t kInline = sizeof(char*);

  TItemText() = default;
  TItemText(const TItemText&) = delete;
  TItemText& operator=(const TItemText&) = delete;
  ~TItemText() {
    if (capacity_) delete[] data_;
  }

  std::string_view View() const {
    return {capacity_ == 0 && size_ <= kInline ? inline_ : data_, size_};
  }

  // `text` held from now on (a long one in `pool` when there is one).
  void Assign(std::string_view text, TSummaryPool* pool) {
    if (text.size() == size_ && text == View()) return;
    Replace(text, pool);
  }
  // As Assign, for a text that many items of the pool hold alike: a long
  // one is shared with them there (TSummaryPool::KeepShared).
  void AssignShared(std::string_view text, TSummaryPool* pool) {
    if (text.size() == size_ && text == View()) return;
    if (pool && text.size() > kInline) {
      Share(text, *pool);
    } else {
      Replace(text, pool);
    }
  }

 private:
  void Replace(std::string_view text, TSummaryPool* pool);
  void Share(std::string_view text, TSummaryPool& pool);
  static uint32_t CheckedSize(std::string_view text);

  uint32_t size_ = 0;
  // Of the memory data_ owns (delete[]), kept for shorter texts too; 0 when
  // the text is inline or the pool's.
  uint32_t capacity_ = 0;
  union {
    char* data_;
    char inline_[kInline] = {};
  };
};
