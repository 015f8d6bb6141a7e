#pragma once

// The format table of a stream loader: one entry per input name holding the
// format recognised for that input, so a later import of the same input
// reads on with the same instance (its detected date order, its pending
// records). Only the names are stored; after loading, every entry is empty
// and its input is recognised again on first use.
//
// Stored form: the named hash's (tagged filer), each entry a TFormatHashable
// with "Name" only.

#include "foundation/persistence/AdvHashes.h"
#include "loader/StreamFormats.h"

class TFormatHashable : public TAdvStringHashable {
  ADV_CLASS(TFormatHashable, TAdvStringHashable)

  // The entry's format; owned (released with the entry or when replaced).
  TStreamFormat* Format() const { return format_.get(); }
  void SetFormat(TRef<TStreamFormat> format) { format_ = std::move(format); }

  // The name only: a copied entry recognises its input again.
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TStreamFormat> format_;
};

class TFormatHash : public TAdvStringHash {
  ADV_CLASS(TFormatHash, TAdvStringHash)

  TFormatHash();

  // The entry of that input name (ignoring case), made empty when missing;
  // borrowed.
  TFormatHashable& ForceName(std::string_view name);
  TFormatHashable* Find(std::string_view name) {
    return static_cast<TFormatHashable*>(GetByName(name));
  }
};
