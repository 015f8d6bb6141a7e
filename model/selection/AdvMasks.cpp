/*
 * Matches text against masks with "*", "?" and bracket sets, ignoring ASCII case. SetMask compiles
 * a mask into elements, each with a table of the bytes it accepts, and Matches walks these without
 * looking at the mask text again. A "*" is no element of its own but a floating flag on the
 * element after it. TAdvMasks holds several masks and tries them in list order.
 */
#include "model/selection/AdvMasks.h"

#include <cstring>
#include <exception>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

namespace {

uint8_t Upper(char c) { return static_cast<uint8_t>(AsciiUpper(c)); }

// The text up to its first NUL byte.
std::string_view UpToNul(std::string_view text) {
  if (text.empty()) return text;  // its data may be no pointer at all
  const void* nul = std::memchr(text.data(), 0, text.size());
  return nul ? text.substr(0, static_cast<const char*>(nul) - text.data()) : text;
}

}  // namespace

bool IsWildcard(std::string_view text) {
  return text.find_first_of("*?[") != std::string_view::npos;
}

// Compiles the mask on each call; to test many texts against one mask, keep a TAdvMask instead.
bool MatchesMask(std::string_view text, std::string_view mask) {
  return TAdvMask::Create(mask)->Matches(text);
}

int32_t IndexOfMatchingItem(const TAdvStrings& list, std::string_view mask) {
  return TAdvMask::Create(mask)->IndexOfMatch(list);
}

// ---- TAdvMask

void TAdvMask::TElement::FillAccepts() {
  accepts = {};
  for (unsigned c = 0; c < 256; ++c) {
    // Folding the case here spares Matches from doing it: a literal A sets the bits of both 65 and
    // 97.
    const uint8_t upper = Upper(static_cast<char>(c));
    bool taken = false;
    switch (kind) {
      case TKind::Literal:
        taken = upper == literal;
        break;
      case TKind::Any:
        taken = true;
        break;
      case TKind::Set:
        // The upper two bits pick one of four 64-bit words and the lower six the bit in it: A (65)
        // is bit 1 of word 1. For "[!a]" that bit is set and negate turns the answer to false.
        taken = (((set[upper >> 6] >> (upper & 63)) & 1) != 0) != negate;
        break;
      case TKind::End:
        break;
    }
    if (taken) accepts[c >> 6] |= uint64_t{1} << (c & 63);
  }
}

// Compiling the empty mask still gives an End element, so Matches has one to read, and a new mask
// matches only empty text.
TAdvMask::TAdvMask() : elements_(Compile({})) {}

TRef<TAdvMask> TAdvMask::Create(std::string_view mask) {
  auto made = MakeRef<TAdvMask>();
  made->SetMask(mask);
  return made;
}

void TAdvMask::SetMask(std::string_view mask) {
  // Compiling comes first because it can raise: an invalid mask then leaves the old text and
  // elements in place.
  std::vector<TElement> compiled = Compile(mask);
  mask_.assign(mask);
  elements_ = std::move(compiled);
}

void TAdvMask::Invalid(std::string_view mask, std::size_t position) const {
  Error("SetMask", Format("'%s' is an invalid mask at (%d)",
                          {std::string(mask), static_cast<int32_t>(position + 1)}));
  std::terminate();  // Error never returns
}

std::vector<TAdvMask::TElement> TAdvMask::Compile(std::string_view mask) const {
  const std::string_view text = UpToNul(mask);
  std::vector<TElement> out;
  bool floating = false;
  int32_t floating_count = 0;
  auto write = [&](TElement element, std::size_t position) {
    // Only elements that follow a "*" count towards the limit, and a run such as "**" counts once.
    if (floating && ++floating_count > kMaxFloating) Invalid(mask, position);
    element.floating = floating;
    element.FillAccepts();
    out.push_back(element);
    floating = false;
  };
  for (std::size_t p = 0; p < text.size(); ++p) {
    const char c = text[p];
    if (c == '*') {
      floating = true;
    } else if (c == '?') {
      // Directly after a "*" a "?" writes nothing, so "*?" compiles to the same elements as "*".
      if (!floating) write({.kind = TKind::Any}, p);
    } else if (c == '[') {
      TElement set{.kind = TKind::Set};
      p = ScanSet(mask, text, p, set);
      write(set, p);
    } else {
      write({.kind = TKind::Literal, .literal = Upper(c)}, p);
    }
  }
  // End takes up a pending "*": in "a*" it is floating, and Matches then accepts whatever text is
  // left.
  write({.kind = TKind::End}, text.size());
  return out;
}

// Enters with p at the "[" and returns the place of the closing "]", which the caller's loop then
// steps past.
std::size_t TAdvMask::ScanSet(std::string_view mask, std::string_view text, std::size_t p,
                              TElement& set) const {
  const std::size_t n = text.size();
  if (++p < n && text[p] == '!') {
    set.negate = true;
    ++p;
  }
  bool has_last = false;
  uint8_t last = 0;
  bool empty = true;
  auto include_range = [&](uint8_t from, uint8_t to) {
    // The counter is wider than a byte so that a range ending at 255 can finish. A reversed range
    // such as "[z-a]" adds nothing and leaves the set empty, hence invalid.
    for (unsigned member = from; member <= to; ++member) {
      set.set[member >> 6] |= uint64_t{1} << (member & 63);
      empty = false;
    }
  };
  // The character after "-" ends a range, even a "]".
  for (; p < n && text[p] != ']'; ++p) {
    if (text[p] == '-') {
      // Not joined to a character before it: a range from the last one.
      if (!has_last) Invalid(mask, p);
      if (++p >= n) Invalid(mask, p);
      // The range starts at the last single character or range start, not at a range's end:
      // "[a-c-e]" takes A to C and then A to E.
      include_range(last, Upper(text[p]));
      continue;
    }
    last = Upper(text[p]);
    has_last = true;
    // In "[a-]" the "]" is taken as the range's end, so no closing bracket is left and the mask is
    // invalid.
    if (p + 2 < n && text[p + 1] == '-') {
      p += 2;
      include_range(last, Upper(text[p]));
    } else {
      include_range(last, last);
    }
  }
  if (p >= n || empty) Invalid(mask, p);
  return p;
}

// Goes forward and, on a mismatch, returns only to the last floating element. For "*ab" on "aab",
// A is found at 0 and B fails at 1; the retry finds A at 1, B at 2, and the text ends with the
// mask.
bool TAdvMask::Matches(std::string_view whole) const {
  const std::string_view text = UpToNul(whole);
  const std::size_t n = text.size();
  const TElement* elements = elements_.data();
  std::size_t i = 0;
  std::size_t e = 0;
  // The last floating element met and the place it was found at.
  std::size_t star_element = SIZE_MAX;
  std::size_t star_place = 0;
  for (;;) {
    const TElement& element = elements[e];
    if (element.floating) {
      if (element.kind == TKind::End) return true;
      std::size_t j = i;
      while (j < n && !element.Accepts(static_cast<uint8_t>(text[j]))) ++j;
      // Not found further on: going back to an earlier "*" only starts later.
      if (j == n) return false;
      star_element = e;
      star_place = j;
      i = j + 1;
      ++e;
      continue;
    }
    if (element.kind == TKind::End) {
      if (i == n) return true;
    } else if (i < n && element.Accepts(static_cast<uint8_t>(text[i]))) {
      ++i;
      ++e;
      continue;
    }
    if (star_element == SIZE_MAX) return false;
    e = star_element;
    // Retrying one past the last find moves star_place forward each time, so the loop ends.
    i = star_place + 1;
  }
}

bool TAdvMask::MatchesWith(std::string_view text, std::string_view mask) {
  SetMask(mask);
  return Matches(text);
}

int32_t TAdvMask::IndexOfMatch(const TAdvStrings& list) const {
  // Runs from the end, so the last matching item is the one answered.
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    if (Matches(list.GetString(i))) return i;
  }
  return -1;
}

void TAdvMask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TAdvMask>(source);
  if (!other) throw EAdvAssign(this, source);
  SetMask(other->mask_);
}

// ---- TAdvMasks

void TAdvMasks::AddMask(std::string_view text) { Add(TAdvMask::Create(text).release()); }

bool TAdvMasks::FindMatch(std::string_view text, std::string& name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TAdvMask* mask = GetMask(i);
    if (mask && mask->Matches(text)) {
      // On a match the caller gets the mask's own text; without one, name receives the text that
      // was tested.
      mask->GetMask(name);
      return true;
    }
  }
  name.assign(text);
  return false;
}

bool TAdvMasks::MatchesAny(std::string_view text) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (GetMask(i) && GetMask(i)->Matches(text)) return true;
  }
  return false;
}

int32_t TAdvMasks::CompareByLength(const TAdvObject* a, const TAdvObject* b) {
  const auto length = [](const TAdvObject* item) {
    // A missing item counts as length 0, and the length is that of the mask text, wildcards
    // included.
    return item ? static_cast<const TAdvMask*>(item)->Mask().size() : std::size_t{0};
  };
  return CompareValues(length(a), length(b));
}

int32_t TAdvMasks::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  const auto text = [](const TAdvObject* item) {
    return item ? std::string_view(static_cast<const TAdvMask*>(item)->Mask()) : std::string_view();
  };
  const int c = StringCompareInsensitive(text(a), text(b));
  return (c > 0) - (c < 0);
}
