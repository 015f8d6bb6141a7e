#pragma once

// TTalladorHit, a hit read back from a storage's day store, and
// TTalladorHits, a list of them.
//
// The stored record holds dictionary indexes, not texts. A bound hit fetches
// a text from the storage's dictionary the first time it is asked for and
// keeps it in its own field for the rest of the record (Clear, and so every
// Load, empties the fields again). A text that is really empty in the
// dictionary is looked up on every ask. The extension, the keyword and the
// source address are fetched on every ask and never kept.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/hits/Hits.h"

class TStorage;

class TTalladorHit : public THit {
  ADV_CLASS(TTalladorHit, THit)

  TTalladorHit() = default;

  // The storage the hit was read from; borrowed, none for an unbound hit.
  TStorage* Storage() const { return storage_; }
  void SetStorage(TStorage* storage) {
    storage_ = storage;
    SetIndexedStorage(storage);
  }
  // The file path of that storage, set on hits with content so that the
  // content can be found again once the store is closed.
  const std::string& StoragePath() const { return storage_path_; }
  void SetStoragePath(std::string_view path) { storage_path_.assign(path); }

  std::string_view GetSource() override;
  std::string_view GetDestination() override;
  std::string_view GetResource() override;
  std::string_view GetQuery() override;
  std::string_view GetAgent() override;
  std::string_view GetReferer() override;
  std::string_view GetMethod() override;
  // "_SourceIP"; not kept.
  uint32_t GetSourceAddress() override;
  // "_DestinationIP"; also kept as DestinationAddress.
  uint32_t GetDestinationAddress() override;
  // "_Extensions" and "_Keywords"; not kept.
  void GetExtensionText(std::string& text) override;
  void GetKeywordText(std::string& text) override;

  // THit's answers after fetching the texts they are made of.
  std::string_view GetSubject();
  std::string GetDomain();
  void GetURL(std::string& text);

  // THit's copy, then the storage binding.
  void Assign(const TAdvObject* source) override;

 private:
  TStorage* storage_ = nullptr;
  std::string storage_path_;
  std::string fetched_;  // reused by the multi-window dictionaries
};

class TTalladorHits : public THits {
  ADV_CLASS(TTalladorHits, THits)

  TTalladorHits() = default;

  TTalladorHit* GetHit(int32_t index) const {
    return static_cast<TTalladorHit*>(GetObject(index));
  }
  const TAdvClassInfo& ItemClass() const override { return TTalladorHit::ClassInfo(); }

  // Set by the hit summary when it adds a hit that has content.
  bool HasContent() const { return has_content_; }
  void SetHasContent(bool has_content) { has_content_ = has_content; }
  // Empties the list and the content flag.
  void Clear() override;

  // Text comparers over the fetched texts, ties by date. Plain hits in the
  // list compare by their own fields.
  static int CompareBySource(const THit* a, const THit* b);
  static int CompareByDestination(const THit* a, const THit* b);
  static int CompareByResource(const THit* a, const THit* b);
  static int CompareByQuery(const THit* a, const THit* b);
  static int CompareByAgent(const THit* a, const THit* b);
  static int CompareByReferer(const THit* a, const THit* b);
  static int CompareByMethod(const THit* a, const THit* b);

  // Each fetches the texts it sorts on first, in dictionary index order, so
  // that a multi-window dictionary loads each of its windows once.
  void SortBySource();
  void SortByDestination();
  void SortByResource();
  void SortByQuery();
  void SortByAgent();
  void SortByReferer();
  void SortByMethod();

 private:
  // Asks every hit for one text, in the order of the indexes `index` gives.
  void FetchInIndexOrder(uint32_t (THit::*index)() const, std::string_view (THit::*fetch)());

  bool has_content_ = false;
};
