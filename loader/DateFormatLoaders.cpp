#include "loader/DateFormatLoaders.h"

#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "loader/TextFormats.h"

TDateFormatLoader::TDateFormatLoader() : date_parser_(MakeRef<TDateParser>()) {
  std::string order;
  GetDateFormat(order);
  try {
    date_parser_->SetIndices(order);
  } catch (const EDateTime&) {
    // A short date format that names no order leaves the parser's own.
  }
}

TDateFormatLoader::~TDateFormatLoader() = default;

void TDateFormatLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* text_format = AdvCast<TTextFormat>(&format)) {
    text_format->SetDateParser(date_parser_.get());
  }
}

void TDateFormatLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  date_parser_->Assign(static_cast<const TDateFormatLoader*>(source)->date_parser_.get());
}

void TDateFormatLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("DateFormat").DefineObject(date_parser_);
  // A stored nil (a damaged file) must not leave the formats without a
  // parser.
  if (!date_parser_) date_parser_ = MakeRef<TDateParser>();
}
