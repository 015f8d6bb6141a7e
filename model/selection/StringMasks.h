#pragma once

// The mask set: maps a text to the name of the pattern it matches. Exact
// patterns (ASCII case ignored, a later name for the same pattern replaces
// the earlier) are tried first, then the wildcard patterns longest mask
// first. Every answer is remembered until the set is cleared, so a text is
// hashed and the wildcard patterns scanned at most once per distinct text;
// a later exact pattern renames the remembered answer of its own text, so
// the answers stay those of the order above.
//
// The remembered answers are a bounded cache (TTextMemo): memory stays flat
// over any number of distinct texts.
//
// A mask set, with its remembered answers, belongs to one thread; look-ups
// write to it. Workers use copies (Assign copies the patterns only).

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/Hashes.h"
#include "model/selection/StringWilds.h"
#include "model/selection/TextMemos.h"

// A hash entry: the name is the key, with a value text.
class TStringHashable : public THashable {
  ADV_CLASS(TStringHashable, THashable)

  TStringHashable() = default;

  const std::string& Value() const { return value_; }
  void SetValue(std::string_view value) { value_.assign(value); }

  void Assign(const TAdvObject* source) override;

 private:
  std::string value_;
};

// Entries keyed by name, ASCII case ignored.
class TStringHash : public THash {
  ADV_CLASS(TStringHash, THash)

  TStringHash() = default;

  const TAdvClassInfo& ItemClass() const override { return TStringHashable::ClassInfo(); }

  // Finds or adds the entry of `key` and sets its value.
  void SetValue(std::string_view value, std::string_view key);
  // The value of `key`, or `fallback` when the key is missing.
  void GetValue(std::string_view key, std::string_view fallback, std::string& out) const;

  // The entry of `key` whose hash (StringHashBase27 of the key) the caller
  // has already computed; none when missing. Borrowed.
  TStringHashable* FindHashed(std::string_view key, uint32_t hash) const;
};

class TStringMasks : public TAdvPersistent {
  ADV_CLASS(TStringMasks, TAdvPersistent)

  // Remembered answers kept at most.
  static constexpr int32_t kAnswerLimit = TTextMemo::kLimit;

  TStringMasks();

  // With wildcards allowed and a pattern holding a wildcard character, a
  // named wild (raises for an invalid mask); otherwise the exact entry of the
  // pattern gets the name. Remembered answers stay (but for the pattern's
  // own text, which now has that name).
  void AddMask(std::string_view name, std::string_view pattern, bool allow_wildcards);
  // Empties the answers, the wildcard and the exact patterns.
  void Clear();
  // The exact entry of the text (its value is the name), none when missing.
  TStringHashable* FindExact(std::string_view text) const;

  // The name of the text: its exact entry, else a remembered answer, else the
  // first wildcard pattern that matches. True when one was found; otherwise
  // `name` is the text itself.
  bool Lookup(std::string_view text, std::string& name);
  bool Matches(std::string_view text);

  // The number of wildcard patterns.
  int32_t GetCount() const { return wilds_->Count(); }
  int32_t ExactCount() const { return exact_->Count(); }
  int32_t AnswerCount() const { return answers_.Count(); }

  // Copies the exact and the wildcard patterns, not the remembered answers.
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TStringHash> exact_;
  TRef<TStringWilds> wilds_;
  TTextMemo answers_;
};
