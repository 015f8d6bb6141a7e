// TProfileAccess: building the tries and the classification scans.
#include "model/selection/Profiles.h"

#include <cstring>

#include "foundation/objects/AsciiCase.h"

TProfileAccess::TProfileAccess()
    : nodes_(MakeRef<TProfileNodes>()), includes_(MakeRef<TProfileDictionary>()) {}

void TProfileAccess::Reset() {
  inherited::Reset();
  includes_->Clear();
  nodes_->Clear();
  classifying_ = false;
}

void TProfileAccess::Open() {
  inherited::Open();  // resets
  TProfiles* file = Profiles();
  if (!file || file->GetCount() == 0) return;
  for (int32_t i = 0; i < file->GetCount(); ++i) {
    TProfile* profile = file->GetProfile(i);
    if (!profile->Enabled()) continue;
    TProfileNode* node = nodes_->ForceNode(profile);
    const TAdvStrings& includes = profile->Includes();
    for (int32_t k = 0; k < includes.Count(); ++k) {
      const std::string& keyword = includes.GetString(k);
      // An empty keyword would make every text match.
      if (keyword.empty()) continue;
      std::string lower(keyword);
      for (char& c : lower) c = AsciiLower(c);
      includes_->Add(lower, node);
    }
  }
  includes_->Freeze();
  for (int32_t i = 0; i < nodes_->Count(); ++i) nodes_->GetNode(i)->SetPosition(i);
  classifying_ = true;
}

std::string_view TProfileAccess::DefaultName() const {
  const TProfiles* file = Profiles();
  return file ? std::string_view(file->Unknown()) : std::string_view();
}

// The scan of the include trie. The first position where a keyword of an
// accepting profile starts wins; at one position the shortest keyword,
// unless its profile refuses the text, then longer keywords on the same
// path. After a rejected extension FindProfile goes on from the character
// after the rejected keyword's start, ProfileName (kResumeAtRejected) from
// where the extension stopped. Every outer step moves on by one character
// at least.
template <bool kResumeAtRejected>
const TProfileNode* TProfileAccess::Scan(std::string_view text, int32_t& position,
                                         int32_t& length) const {
  using TNode = TProfileDictionary::TNode;
  const TProfileDictionary& trie = *includes_;
  // A text ends at its first NUL.
  const void* nul = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size());
  if (nul) {
    text = text.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
  }
  size_t p = 0;
  while ((p = trie.NextStart(text, p)) < text.size()) {
    const size_t start = p;
    size_t skip = 0;
    int32_t count = 0;
    TNode node = trie.Walk(TProfileDictionary::kRoot, text, p, count);
    bool have_node = true;
    while (have_node && trie.IsTerminal(node)) {
      const TProfileNode* found = trie.ObjectOf(node);
      if (found && found->Accepts(text)) {
        position = static_cast<int32_t>(p - skip);
        length = static_cast<int32_t>(skip) + count;
        return found;
      }
      // Look for a longer keyword on the same path.
      const size_t q = p;
      p += static_cast<size_t>(count);
      skip += static_cast<size_t>(count);
      if (p < text.size()) {
        if (const TNode child = trie.Child(node, text[p])) {
          node = child;
          ++p;
          ++skip;
        }
      }
      node = trie.Walk(node, text, p, count);
      if (trie.IsTerminal(node)) {
        found = trie.ObjectOf(node);
        if (found && found->Accepts(text)) {
          position = static_cast<int32_t>(p - skip);
          length = static_cast<int32_t>(skip) + count;
          return found;
        }
      }
      if (count == 0) {
        if (!kResumeAtRejected) p = q + 1;
        have_node = false;
      }
    }
    if (have_node) ++p;
    if (p <= start) p = start + 1;
  }
  return nullptr;
}

const TProfileNode* TProfileAccess::FindProfile(std::string_view text) {
  match_position_ = -1;
  match_length_ = 0;
  if (!classifying_) return nullptr;
  int32_t position = -1;
  int32_t length = 0;
  const TProfileNode* found = Scan<false>(text, position, length);
  if (found) {
    match_position_ = position;
    match_length_ = static_cast<uint32_t>(length);
  }
  return found;
}

std::string_view TProfileAccess::ProfileName(std::string_view text) const {
  if (!classifying_) return DefaultName();
  int32_t position = -1;
  int32_t length = 0;
  const TProfileNode* found = Scan<true>(text, position, length);
  return found ? std::string_view(found->Name()) : DefaultName();
}
