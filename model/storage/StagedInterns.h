#pragma once

// TStagedInterns: the hits of a store whose growing dictionaries' look-ups
// (resources, referrers, queries; see HitInterns.h) are left to the hits
// written after them, so that the memory has a whole parsed line's time to
// bring what each look-up reads. A hit's growing texts are copied and
// hashed and their table slots asked for when it is written; at the next
// hit the texts those slots lead to are asked for; at the one after it they
// are interned and the hit's stored record, held in the write buffer until
// then, is completed. Hits complete in the order written, so every
// dictionary interns its texts in the same order as hit by hit.

#include <cstdint>
#include <string>

#include "model/hits/Hits.h"
#include "model/storage/HitInterns.h"

class TStorage;

class TStagedInterns {
 public:
  // Hits held at most.
  static constexpr int kLate = 2;

  bool Empty() const { return count_ == 0; }
  // Before a hit is taken: completes the oldest hit when kLate are held,
  // then asks for the texts of the next one.
  void Advance(TStorage& storage);
  // Copies the hit's growing texts, hashes them and asks for their slots.
  void Ask(const TStorage& storage, const THit& hit);
  // Holds the hit asked for last: its stored block, whose record at
  // `record` is written, without the growing indexes, when it completes.
  void Hold(const THitBlock& block, uint8_t* record);
  // Completes every hit held, oldest first.
  void FinishAll(TStorage& storage);
  // When a look-up fails (Advance or FinishAll raise), every hit held is
  // dropped: this is the record of the failing hit, the first of those that
  // cannot be completed (every later one follows it in the write buffer).
  uint8_t* FailedRecord() const { return failed_record_; }

 private:
  struct TLate {
    std::string resource;
    std::string referer;
    std::string query;
    TGrowingTexts texts;
    THitBlock block;
    uint8_t* record = nullptr;
  };

  TLate& At(int age) { return late_[(first_ + age) % (kLate + 1)]; }
  void FinishOldest(TStorage& storage);

  TLate late_[kLate + 1];
  int first_ = 0;
  int count_ = 0;
  uint8_t* failed_record_ = nullptr;
};
