/*
 * Maps the transfer log's columns to hit attributes. The date is spread over three fields, so
 * GetDate parses the text that DateText puts together.
 */
#include "loader/formats/ProFTPFormats.h"

#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

TProFTPFormat::TProFTPFormat() {
  SetSeparator(" ");
  using A = TIndexAttribute;
  SetIndex(A::Time, 3);
  SetIndex(A::User, 6);
  SetIndex(A::DestinationSize, 7);
  SetIndex(A::Resource, 8);
}

std::string_view TProFTPFormat::DateText() {
  // Day first, as "5/Jan/2026", to agree with the loader's "D/M/Y" order. The returned view lasts
  // until the next call rebuilds the text.
  date_text_.assign(Field(2));
  date_text_ += '/';
  date_text_ += Field(1);
  date_text_ += '/';
  date_text_ += Field(4);
  return date_text_;
}

TDateTime TProFTPFormat::GetDate() { return ParseDate(DateText()); }

std::string_view TProFTPFormat::GetSite() { return "Server"; }

int TProFTPFormat::GetProtocol() { return kProtocolFTP; }
