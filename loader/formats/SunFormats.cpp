/*
 * Reads access-log lines by fixed column positions. Split keeps quoted texts whole, so the request
 * line stays one field, and the getters then repair the date, user and resource texts.
 */
#include "loader/formats/SunFormats.h"

#include "loader/LoaderSupport.h"

using A = TIndexAttribute;

TSunOneWebserverFormat::TSunOneWebserverFormat() {
  SetSeparator(" ");
  SetKeepEmpty(true);
  SetIndex(A::UserIP, 0);
  SetIndex(A::User, 2);
  SetIndex(A::Date, 3);
  SetIndex(A::Resource, 5);
  SetIndex(A::Status, 6);
  SetIndex(A::StatusCode, 6);
  SetIndex(A::SourceSize, 7);
  SetIndex(A::Referer, 8);
  SetIndex(A::Agent, 9);
  SetIndex(A::HTTPMethod, 10);
  SetIndex(A::Query, 12);
  SetIndex(A::Protocol, 13);
}

void TSunOneWebserverFormat::Split(std::string_view line) {
  SetFieldCount(SplitQuotedFields(line, ' ', GetFields(), true));
}

bool TSunOneWebserverFormat::IsValid() { return !BeginsWithText(Field(0), "format="); }

TDateTime TSunOneWebserverFormat::GetDateTime() {
  static const TCharSet kSunDateBrackets("[]");
  date_text_.assign(TrimChars(GetField(A::Date), kSunDateBrackets));
  // In "15/Jun/2026:10:00:01 +0200" the date fills indices 0 to 10 and index 11 is the colon,
  // which becomes a blank. A text of 11 characters or fewer has no such place and stays as it is.
  if (date_text_.size() > 11) date_text_[11] = ' ';
  return DateToDateTime(date_text_);
}

std::string_view TSunOneWebserverFormat::GetUser() {
  const std::string_view user = GetField(A::User);
  return user == "-" ? GetField(A::UserIP) : user;
}

std::string_view TSunOneWebserverFormat::GetResource() {
  const std::string_view request = GetField(A::Resource);
  const std::size_t blank = request.find(' ');
  if (blank == std::string_view::npos) return request;
  // "GET /index.html HTTP/1.1" gives "/index.html".
  return FieldAfterSeparators(request, ' ', 1);
}
