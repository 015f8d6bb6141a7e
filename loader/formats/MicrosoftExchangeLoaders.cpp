/*
 * Keeps two sets of event codes and message tables, one for Exchange 5.5 and one for 2000, that
 * outlive the single formats using them. The constructor fills the default codes, PrepareFormat
 * passes a format the set of its generation, and Define stores or restores all four objects by
 * name. Codes are treated as settings and messages as import state: Assign copies only the former,
 * Reset empties only the latter.
 */
#include "loader/formats/MicrosoftExchangeLoaders.h"

#include "foundation/persistence/AdvFilers.h"
#include "loader/formats/MicrosoftExchangeFormats.h"

namespace {

void SetExchangeCodes(TMicrosoftExchangeCodes& codes, std::initializer_list<const char*> texts) {
  codes.Clear();
  for (const char* text : texts) codes.Add(text);
}

// A stored nil (a damaged file) must not leave the formats without one.
template <class T>
void EnsureExchangeObject(TRef<T>& object) {
  if (!object) object = MakeRef<T>();
}

}  // namespace

TMicrosoftExchangeLoader::TMicrosoftExchangeLoader()
    : codes55_(MakeRef<TMicrosoftExchangeCodes>()),
      codes2k_(MakeRef<TMicrosoftExchangeCodes>()),
      messages55_(MakeRef<TMicrosoftExchangeTable>()),
      messages2k_(MakeRef<TMicrosoftExchangeTable>()) {
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
  RegisterFormat<TMicrosoftExchange55Format>();
  RegisterFormat<TMicrosoftExchange2007Format>();
  RegisterFormat<TMicrosoftExchange2KFormat>();
  SetExchangeCodes(*codes55_, {"0", "4", "1000", "1011", "1012"});
  SetExchangeCodes(*codes2k_, {"7", "9", "1000", "1003", "1004", "1011", "1012"});
}

TMicrosoftExchangeLoader::~TMicrosoftExchangeLoader() = default;

void TMicrosoftExchangeLoader::PrepareFormat(TFormat& format) {
  inherited::PrepareFormat(format);
  if (auto* exchange55 = AdvCast<TMicrosoftExchange55Format>(&format)) {
    exchange55->Tables().Lend(messages55_.get(), codes55_.get());
  } else if (auto* exchange2k = AdvCast<TMicrosoftExchange2KFormat>(&format)) {
    exchange2k->Tables().Lend(messages2k_.get(), codes2k_.get());
  }
}

void TMicrosoftExchangeLoader::Reset() {
  inherited::Reset();
  messages55_->Clear();
  messages2k_->Clear();
}

void TMicrosoftExchangeLoader::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  if (const auto* other = AdvCast<TMicrosoftExchangeLoader>(source)) {
    // Assigned object to object instead of sharing the reference, so each loader keeps lists of
    // its own.
    codes55_->Assign(other->codes55_.get());
    codes2k_->Assign(other->codes2k_.get());
  }
}

void TMicrosoftExchangeLoader::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Codes2K").DefineObject(codes2k_);
  filer.Field("Codes55").DefineObject(codes55_);
  filer.Field("Messages2K").DefineObject(messages2k_);
  filer.Field("Messages55").DefineObject(messages55_);
  // The checks follow the reads, since a nil can only come from them; Reset and the accessors
  // dereference all four references without a test.
  EnsureExchangeObject(codes2k_);
  EnsureExchangeObject(codes55_);
  EnsureExchangeObject(messages2k_);
  EnsureExchangeObject(messages55_);
}
