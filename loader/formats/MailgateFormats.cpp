#include "loader/formats/MailgateFormats.h"


#include "loader/LoaderSupport.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

using A = TIndexAttribute;

namespace {

constexpr std::string_view kMailgateNameError =
    "The filename must be a valid date in the form 'RQYYMMDD.log'";

// The file name of a place: what follows its last "\", "/" or ":".
std::string_view MailgateFileName(std::string_view location) {
  const std::size_t cut = location.find_last_of("\\/:");
  return cut == std::string_view::npos ? location : location.substr(cut + 1);
}

}  // namespace

TMailgateRQFormat::TMailgateRQFormat() {
  SetIndex(A::Time, 0);
  SetIndex(A::UserIP, 2);
  SetIndex(A::User, 3);
  SetIndex(A::Resource, 4);
}

void TMailgateRQFormat::Open() {
  // The day is known before the reader is made, so a refused input leaves
  // nothing open.
  RequireInput("Open").GetLocation(location_);
  const std::string_view name = MailgateFileName(location_);
  const std::size_t at = name.find("RQ");
  const std::string_view digits =
      at == std::string_view::npos ? std::string_view() : name.substr(at + 2, 6);
  int parts[3] = {0, 0, 0};
  bool read = digits.size() == 6;
  for (std::size_t i = 0; read && i < digits.size(); ++i) {
    read = digits[i] >= '0' && digits[i] <= '9';
    parts[i / 2] = parts[i / 2] * 10 + (digits[i] - '0');
  }
  // The name's digits are always year, month, day: they are read as such,
  // never by the log's date order, which a name must not change.
  if (!read || !DateTryEncode(CompleteYear(parts[0]), parts[1], parts[2], file_day_)) {
    Error("Open", std::string(kMailgateNameError));
  }
  inherited::Open();
}

bool TMailgateRQFormat::IsValid() { return FieldCount() > 4; }

TDateTime TMailgateRQFormat::GetDate() { return file_day_; }

std::string_view TMailgateRQFormat::GetUser() {
  const std::string_view user = GetField(A::User);
  return user == "-" ? GetField(A::UserIP) : user;
}
