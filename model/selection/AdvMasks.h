#pragma once

// Wildcard masks, the one mask syntax of the whole system: "*" any run of
// characters, "?" one character, "[...]" one character of a set ("!" right
// after "[" negates it, "a-z" a range), anything else itself; ASCII case is
// ignored and the whole text must match.
//
// Compiled form: one element per mask position, the last one the end of the
// text. An element after "*" is floating (it may be found anywhere further
// on); a "?" right after "*" is dropped, so *? compiles like *. At most
// kMaxFloating elements may float.
//
// Matching walks text and elements together and, on a mismatch, goes back
// only to the last floating element with one more character skipped: every
// element takes exactly one character, so retrying an earlier "*" can never
// help. That gives the answers of a full backtracking search in at most
// text length x element count steps.
//
// Characters are bytes: a character of several UTF-8 bytes is matched byte
// by byte. A text ends at its first NUL byte.
//
// A mask is immutable while it is matched, so one mask may be matched from
// several threads; SetMask belongs to its owner's thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvLists.h"

class TAdvStrings;

// True when the text holds "*", "?" or "[".
bool IsWildcard(std::string_view text);
// Compiles a temporary mask and matches the text; an invalid mask raises.
bool MatchesMask(std::string_view text, std::string_view mask);
// The highest index of `list` whose string matches the mask, -1 for none.
int32_t IndexOfMatchingItem(const TAdvStrings& list, std::string_view mask);

class TAdvMask : public TAdvObject {
  ADV_CLASS(TAdvMask, TAdvObject)

  static constexpr int32_t kMaxFloating = 30;

  // The empty mask, which matches only the empty text.
  TAdvMask();
  // Compiled from `mask`; raises for an invalid mask.
  static TRef<TAdvMask> Create(std::string_view mask);

  // Recompiles from `mask`. An invalid mask raises (method "SetMask")
  // "'<mask>' is an invalid mask at (<position>)", the 1-based position of
  // the character being read, and leaves the mask as it was.
  void SetMask(std::string_view mask);
  const std::string& Mask() const { return mask_; }
  int32_t ElementCount() const { return static_cast<int32_t>(elements_.size()); }

  virtual bool Matches(std::string_view text) const;
  // SetMask(mask), then Matches(text).
  virtual bool MatchesWith(std::string_view text, std::string_view mask);
  // The highest index of `list` whose string matches, -1 for none.
  virtual int32_t IndexOfMatch(const TAdvStrings& list) const;
  // The text a match reports: the mask text here, a name in descendants.
  virtual void GetMask(std::string& out) const { out = mask_; }

  // Recompiles from the source's mask text.
  void Assign(const TAdvObject* source) override;

 private:
  enum class TKind : uint8_t { Literal, Any, Set, End };

  struct TElement {
    bool floating = false;
    TKind kind = TKind::End;
    bool negate = false;   // sets only
    uint8_t literal = 0;   // literals only; upper-cased
    std::array<uint64_t, 4> set{};  // sets only; upper-cased members
    // Every byte the element takes, both cases included: matching tests one
    // bit per character.
    std::array<uint64_t, 4> accepts{};

    bool Accepts(uint8_t c) const { return (accepts[c >> 6] >> (c & 63)) & 1; }
    void FillAccepts();
  };

  std::vector<TElement> Compile(std::string_view mask) const;
  // Reads the set that starts at the "[" at `p` of `text` (the mask up to
  // its first NUL) into `set`; answers the place of its "]".
  std::size_t ScanSet(std::string_view mask, std::string_view text, std::size_t p,
                      TElement& set) const;
  // Raises the invalid-mask error for the character at `position`.
  [[noreturn]] void Invalid(std::string_view mask, std::size_t position) const;

  std::string mask_;
  std::vector<TElement> elements_;
};

// A list of masks (owns them), compared by mask text ignoring ASCII case.
class TAdvMasks : public TAdvList {
  ADV_CLASS(TAdvMasks, TAdvList)

  TAdvMasks() = default;

  TAdvMask* GetMask(int32_t index) const { return static_cast<TAdvMask*>(GetObject(index)); }

  // Adds a mask compiled from `text`; raises for an invalid mask.
  void AddMask(std::string_view text);
  // Tests the members first to last: the first that matches gives `name`
  // (its GetMask) and true; otherwise `name` is the text and the answer false.
  bool FindMatch(std::string_view text, std::string& name) const;
  bool MatchesAny(std::string_view text) const;

  // The lengths of the two mask texts compared as numbers.
  static int32_t CompareByLength(const TAdvObject* a, const TAdvObject* b);

  const TAdvClassInfo& ItemClass() const override { return TAdvMask::ClassInfo(); }
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
};
