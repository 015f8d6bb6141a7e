#include "loader/formats/VorlexCoursemeterFormats.h"

#include <cmath>
#include <limits>
#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

constexpr double kCoursemeterMillisecondsPerDay = 86400000.0;
constexpr double kCoursemeterNoise = 1e-6;

}  // namespace

TVorlexCoursemeterFormat::TVorlexCoursemeterFormat() : inputs_(MakeRef<TAdvStrings>()) {
  SetSeparator("\t");
}

bool TVorlexCoursemeterFormat::Recognise(std::string_view head) {
  return !BeginsWithText(head, "BRIGHTEL");
}

void TVorlexCoursemeterFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TVorlexCoursemeterFormat>(source)) {
    inputs_->Assign(other->inputs_.get());
  }
}

void TVorlexCoursemeterFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Inputs").DefineObject(inputs_);
  // A stored nil (a damaged file) must not leave the format without a list.
  if (!inputs_) inputs_ = MakeRef<TAdvStrings>();
}

bool TVorlexCoursemeterFormat::ParseLine(std::string_view line, THit& hit) {
  if (line.starts_with('#')) return false;
  Split(line);
  if (FieldCount() < kMinimumFields) {
    Fail("Found only " + std::to_string(FieldCount()) + " fields, was expecting " +
         std::to_string(kMinimumFields) + ".");
  }
  hit.Clear();
  const TDateTime start = DateToDateTime(Field(7));
  hit.SetDateTime(start);
  std::string unspecified;
  GetUnspecified(unspecified);
  hit.SetResource(unspecified);
  hit.SetSource(unspecified);
  hit.SetDestination(unspecified);
  const uint32_t bytes = static_cast<uint32_t>(ParseIntDef(Field(6), 0));
  int site_port = 0;
  if (inputs_->Exists(Field(3))) {
    hit.SetSourceAddress(ParseIP(Field(0)));
    hit.SetSourcePort(static_cast<uint16_t>(ParseInt(Field(9))));
    hit.SetDestinationAddress(ParseIP(Field(1)));
    site_port = ParseInt(Field(10));
    hit.SetBytesOut(bytes);
  } else {
    hit.SetSourceAddress(ParseIP(Field(1)));
    hit.SetSourcePort(static_cast<uint16_t>(ParseInt(Field(10))));
    hit.SetDestinationAddress(ParseIP(Field(0)));
    site_port = ParseInt(Field(9));
    hit.SetBytesIn(bytes);
  }
  hit.SetDestinationPort(static_cast<uint16_t>(site_port));
  hit.SetProtocol(static_cast<uint8_t>(PortToProtocol(site_port)));
  // The flow's length, its fraction of a millisecond dropped. The difference
  // of two date-times carries rounding noise far below a microsecond, which
  // must not take a whole millisecond off; a flow that ends before it
  // starts, or lasts beyond what a hit holds, is clamped.
  const double milliseconds = std::trunc(
      (DateToDateTime(Field(8)) - start) * kCoursemeterMillisecondsPerDay + kCoursemeterNoise);
  const double most = static_cast<double>(std::numeric_limits<uint32_t>::max());
  hit.SetDuration(milliseconds <= 0      ? 0
                  : milliseconds >= most ? std::numeric_limits<uint32_t>::max()
                                         : static_cast<uint32_t>(milliseconds));
  hit.SetStatus(kStatusSuccessful);
  RequireDate(hit);
  return true;
}
