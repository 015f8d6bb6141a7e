#pragma once

// TDateFormatLoader: a stream loader that owns the date parser of its logs
// and lends it to every text format it hands out, so that an order found
// while reading one input is the loader's order for every input after it,
// and is stored with the loader.
//
// Stored form (tagged filer): the stream loader's keys ("Timezone", "Hash",
// "Default"), then "DateFormat", the parser as an object (its "Indices").

#include "loader/DateParsers.h"
#include "loader/StreamLoaders.h"

class TDateFormatLoader : public TStreamLoader {
  ADV_CLASS(TDateFormatLoader, TStreamLoader)

  // The parser takes the order of GetDateFormat (the locale's short date
  // format); a vendor loader's constructor then sets its product's order
  // with DateParser().SetIndices.
  TDateFormatLoader();

  // Owned; lent to the loader's text formats.
  TDateParser& DateParser() const { return *date_parser_; }

  // The time offset (base), then a text format gets the loader's parser,
  // shared, not copied.
  void PrepareFormat(TFormat& format) override;

  // Base, then the parser's order.
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~TDateFormatLoader() override;

 private:
  TRef<TDateParser> date_parser_;
};
