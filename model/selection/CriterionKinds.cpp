/*
 * Turns one field of a hit into text and lets the inherited Matches decide whether that text
 * passes. Analysis-side kinds read mostly through the fetching Get accessors, while input-side
 * variants read mostly the plain fields. Numbers, addresses and flags become text first, so one
 * text comparison serves every kind. Departments and input-side profiles also need a helper
 * object, which Prepare opens before hits are tested and Unprepare closes afterwards. Texts built
 * per hit live in a stack buffer or in a buffer of the criterion that the next hit overwrites.
 */
#include "model/selection/CriterionKinds.h"

#include <charconv>
#include <cstdio>

#include "model/ModelContext.h"
#include "model/hits/Hits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/DimensionCaptions.h"
#include "model/selection/Domains.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profilers.h"

namespace {

// Decimal and dotted forms written into a buffer of the caller's stack.
struct TNumberText {
  char text[16];
  // Points into text of the same object, so it must not outlive it; a copy of the struct would
  // still view the first one's buffer.
  std::string_view view;
};

// to_chars writes no terminator, so the length comes from the end pointer it returns. The result
// cannot overflow, as a 32-bit value needs at most ten digits.
std::string_view Decimal(uint32_t value, TNumberText& out) {
  auto result = std::to_chars(out.text, out.text + sizeof out.text, value);
  return out.view = std::string_view(out.text, static_cast<std::size_t>(result.ptr - out.text));
}

// The highest byte comes first: 0xC0A80001 gives 192.168.0.1.
std::string_view Dotted(uint32_t address, TNumberText& out) {
  int length = std::snprintf(out.text, sizeof out.text, "%u.%u.%u.%u", address >> 24,
                             (address >> 16) & 255, (address >> 8) & 255, address & 255);
  // snprintf returns the length without the terminator, at most 15 here, so the view never runs
  // past the buffer.
  return out.view = std::string_view(out.text, static_cast<std::size_t>(length));
}

// An index past the table gives an empty text instead of a read outside the array; the criterion
// then tests that empty text like any other.
template <std::size_t N>
std::string_view CaptionOf(const std::array<std::string_view, N>& captions, std::size_t index) {
  return index < N ? captions[index] : std::string_view();
}

// The key by which Prepare looks up the group in the catalogue. The name shown by GetName is a
// separate literal, so changing one does not change the other.
constexpr std::string_view kDepartmentsGroup = "Departments";

}  // namespace

// ---- Names ---------------------------------------------------------------------

void TDepartmentsCriterion::GetName(std::string& text) const { text = "Departments"; }
void TUsersCriterion::GetName(std::string& text) const { text = "Users / Senders"; }
void TSitesCriterion::GetName(std::string& text) const { text = "Sites / Recipients"; }
void TKeywordsCriterion::GetName(std::string& text) const { text = "Keywords"; }
void TStatusesCriterion::GetName(std::string& text) const { text = "Request Results"; }
void TProtocolsCriterion::GetName(std::string& text) const { text = "Protocols"; }
void TProfilesCriterion::GetName(std::string& text) const { text = "Profiles"; }
void TUserAddressesCriterion::GetName(std::string& text) const { text = "User Addresses"; }
void TUserPortsCriterion::GetName(std::string& text) const { text = "User Ports"; }
void TSiteAddressesCriterion::GetName(std::string& text) const { text = "Site Addresses"; }
void TSitePortsCriterion::GetName(std::string& text) const { text = "Site Ports"; }
void TResourcesCriterion::GetName(std::string& text) const { text = "Resources / Subjects"; }
void TQueriesCriterion::GetName(std::string& text) const { text = "Queries"; }
// Takes a shared caption constant, as the methods kind does, so the criterion's name follows any
// change to that caption.
void TBrowsersCriterion::GetName(std::string& text) const { text = kBrowsersCaption; }
void TInternetUsersCriterion::GetName(std::string& text) const { text = "Internet Users"; }
void TWebsiteDomainsCriterion::GetName(std::string& text) const { text = "Website Domains"; }
void TSenderDomainsCriterion::GetName(std::string& text) const { text = "Sender Domains"; }
void TRecipientDomainsCriterion::GetName(std::string& text) const { text = "Recipient Domains"; }
void TSuffixDomainsCriterion::GetName(std::string& text) const { text = "Domain Suffixes"; }
void TStatusCodesCriterion::GetName(std::string& text) const { text = "HTTP Status Code"; }
void TMethodsCriterion::GetName(std::string& text) const { text = kHttpMethodsCaption; }
void TReferersCriterion::GetName(std::string& text) const { text = "Referers"; }
void TExtensionCriterion::GetName(std::string& text) const { text = "Extensions"; }
void TEmailsCriterion::GetName(std::string& text) const { text = "Emails"; }
void TCachedCriterion::GetName(std::string& text) const { text = "Cached"; }
void TBlockedCriterion::GetName(std::string& text) const { text = "Blocked"; }
void TSuccessCriterion::GetName(std::string& text) const { text = "Succeeded"; }

// ---- Analysis side -------------------------------------------------------------

bool TUsersCriterion::Accepts(THit& hit) { return Matches(hit.GetSource()); }
bool TSitesCriterion::Accepts(THit& hit) { return Matches(hit.GetDestination()); }
// The text is built in the criterion's Scratch buffer, which holds it only until the next hit is
// tested.
bool TKeywordsCriterion::Accepts(THit& hit) {
  hit.GetKeywordText(Scratch());
  return Matches(Scratch());
}
// The status value itself is the index into the captions, so the order of the captions decides
// which text a stored criterion meets.
bool TStatusesCriterion::Accepts(THit& hit) {
  return Matches(CaptionOf(StatusCaptions, hit.Status()));
}
bool TProtocolsCriterion::Accepts(THit& hit) {
  return Matches(CaptionOf(ProtocolCaptions, hit.Protocol()));
}
bool TProfilesCriterion::Accepts(THit& hit) { return Matches(hit.Category()); }
// The buffer is a local of this method because Matches receives a view into it; it has to live
// until Matches returns.
bool TUserAddressesCriterion::Accepts(THit& hit) {
  TNumberText text;
  return Matches(Dotted(hit.GetSourceAddress(), text));
}
bool TUserPortsCriterion::Accepts(THit& hit) {
  TNumberText text;
  return Matches(Decimal(hit.SourcePort(), text));
}
bool TSiteAddressesCriterion::Accepts(THit& hit) {
  TNumberText text;
  return Matches(Dotted(hit.GetDestinationAddress(), text));
}
bool TSitePortsCriterion::Accepts(THit& hit) {
  TNumberText text;
  return Matches(Decimal(hit.DestinationPort(), text));
}
bool TResourcesCriterion::Accepts(THit& hit) { return Matches(hit.GetResource()); }
bool TQueriesCriterion::Accepts(THit& hit) { return Matches(hit.GetQuery()); }
bool TBrowsersCriterion::Accepts(THit& hit) { return Matches(hit.GetAgent()); }
bool TWebsiteDomainsCriterion::Accepts(THit& hit) {
  return Matches(WebsiteDomainOf(hit.GetDestination()));
}
bool TSenderDomainsCriterion::Accepts(THit& hit) {
  return Matches(EmailDomainOf(hit.GetSource()));
}
bool TRecipientDomainsCriterion::Accepts(THit& hit) {
  return Matches(EmailDomainOf(hit.GetDestination()));
}
bool TSuffixDomainsCriterion::Accepts(THit& hit) {
  hit.GetDestination();  // a bound hit fetches its site first
  return Matches(hit.GetDomain());
}
// The cast makes the code unsigned 16-bit before it is written, so a code held as -1 is tested as
// 65535 and no minus sign can appear.
bool TStatusCodesCriterion::Accepts(THit& hit) {
  TNumberText text;
  return Matches(Decimal(static_cast<uint16_t>(hit.StatusCode()), text));
}
bool TMethodsCriterion::Accepts(THit& hit) { return Matches(hit.GetMethod()); }
bool TReferersCriterion::Accepts(THit& hit) { return Matches(hit.GetReferer()); }
bool TExtensionCriterion::Accepts(THit& hit) {
  hit.GetExtensionText(Scratch());
  return Matches(Scratch());
}
// The flag is the index: entry 0 is the caption for false, entry 1 the one for true. The blocked
// and succeeded kinds work the same way.
bool TCachedCriterion::Accepts(THit& hit) { return Matches(CachedCaptions[hit.IsCached()]); }
bool TBlockedCriterion::Accepts(THit& hit) { return Matches(BlockedCaptions[hit.IsBlocked()]); }
bool TSuccessCriterion::Accepts(THit& hit) {
  return Matches(SucceededCaptions[hit.IsSucceeded()]);
}

namespace {

// Include sense: either address passing is enough; exclude sense: both must.
bool EitherOrBoth(TCriterion& criterion, THit& hit) {
  // With Matches false for the source and true for the destination, include sense accepts the hit
  // and exclude sense refuses it. The destination is fetched only when the source has not settled
  // the answer.
  if (criterion.Sense()) {
    return criterion.Matches(hit.GetSource()) || criterion.Matches(hit.GetDestination());
  }
  return criterion.Matches(hit.GetSource()) && criterion.Matches(hit.GetDestination());
}

}  // namespace

bool TInternetUsersCriterion::Accepts(THit& hit) {
  // Outside SMTP the destination is not an address of a person to test, so only the source counts.
  if (hit.Protocol() != kProtocolSMTP) return Matches(hit.GetSource());
  return EitherOrBoth(*this, hit);
}
bool TEmailsCriterion::Accepts(THit& hit) { return EitherOrBoth(*this, hit); }

// ---- Departments ---------------------------------------------------------------

TDepartmentsCriterion::TDepartmentsCriterion() : access_(MakeRef<TGroupAccess>()) {
  // Set once for the accessor's life; Prepare rebinds the catalogue and file but does not repeat
  // this.
  access_->SetChained(true);
}

// Runs also for a criterion that was never prepared, so Close has to accept an accessor that is
// not open.
TDepartmentsCriterion::~TDepartmentsCriterion() { access_->Close(); }

void TDepartmentsCriterion::Prepare() {
  inherited::Prepare();
  // Bound here, before any worker tests a hit, and never while hits are
  // tested: a changed catalogue reaches the next run.
  access_->Close();
  // Without a catalogue both the catalogue and the file are set to null, which drops the binding
  // of an earlier run. Open is then skipped and AcceptsSource refuses each hit.
  TCatalogue* catalogue = AccessCatalogue();
  access_->SetCatalogue(catalogue);
  access_->SetFile(catalogue ? catalogue->FindGroup(kDepartmentsGroup) : nullptr);
  if (access_->File()) access_->Open();
}

// Undoes Prepare in reverse: the accessor closes before the base gives up its own state.
void TDepartmentsCriterion::Unprepare() {
  access_->Close();
  inherited::Unprepare();
}

bool TDepartmentsCriterion::AcceptsSource(std::string_view source) {
  // Returns before Matches is reached, so the refusal holds in exclude sense too.
  if (!access_->File()) return false;
  // Map writes the department into the member buffer, which is reused to spare an allocation per
  // hit.
  access_->Map(source, true, department_);
  return Matches(department_);
}

bool TDepartmentsCriterion::Accepts(THit& hit) { return AcceptsSource(hit.GetSource()); }

// ---- Input-side profiles -------------------------------------------------------

TInputProfilesCriterion::TInputProfilesCriterion() : profiler_(MakeRef<TInputProfiler>()) {}

TInputProfilesCriterion::~TInputProfilesCriterion() = default;

void TInputProfilesCriterion::Prepare() {
  inherited::Prepare();
  try {
    // Begun after the base is prepared. If it throws, the base step is undone and the error passed
    // on, so a failed Prepare does not leave the base half prepared.
    profiler_->BeginProfiling();
  } catch (...) {
    inherited::Unprepare();
    throw;
  }
}

void TInputProfilesCriterion::Unprepare() {
  // Reverse order of Prepare: profiling ends while the base is still prepared.
  profiler_->EndProfiling();
  inherited::Unprepare();
}

bool TInputProfilesCriterion::Accepts(THit& hit) {
  // A category already on the hit wins, and the profiler is asked only when there is none.
  if (!hit.Category().empty()) return Matches(hit.Category());
  profiler_->GetProfileName(hit.Destination(), hit.Resource(), profile_, hit.Protocol());
  return Matches(profile_);
}

// ---- Input side ----------------------------------------------------------------

bool TInputDepartmentsCriterion::Accepts(THit& hit) { return AcceptsSource(hit.Source()); }
bool TInputUsersCriterion::Accepts(THit& hit) { return Matches(hit.Source()); }
bool TInputSitesCriterion::Accepts(THit& hit) { return Matches(hit.Destination()); }
// Uses Scratch like the analysis side, but fills it from GetKeywords rather than the fetched
// keyword text.
bool TInputKeywordsCriterion::Accepts(THit& hit) {
  hit.GetKeywords(Scratch());
  return Matches(Scratch());
}
bool TInputUserAddressesCriterion::Accepts(THit& hit) {
  TNumberText text;
  return Matches(Dotted(hit.SourceAddress(), text));
}
bool TInputSiteAddressesCriterion::Accepts(THit& hit) {
  TNumberText text;
  return Matches(Dotted(hit.DestinationAddress(), text));
}
bool TInputResourcesCriterion::Accepts(THit& hit) { return Matches(hit.Resource()); }
bool TInputQueriesCriterion::Accepts(THit& hit) { return Matches(hit.Query()); }
bool TInputBrowsersCriterion::Accepts(THit& hit) { return Matches(hit.Agent()); }
bool TInputInternetUsersCriterion::Accepts(THit& hit) {
  if (hit.Protocol() != kProtocolSMTP) return Matches(hit.Source());
  // Sense is not consulted here, unlike in EitherOrBoth: a mail whose Source fails and whose
  // Destination passes is accepted in exclude sense as well.
  return Matches(hit.Source()) || Matches(hit.Destination());
}
bool TInputWebsiteDomainsCriterion::Accepts(THit& hit) {
  return Matches(WebsiteDomainOf(hit.Destination()));
}
bool TInputSenderDomainsCriterion::Accepts(THit& hit) {
  return Matches(EmailDomainOf(hit.Source()));
}
bool TInputRecipientDomainsCriterion::Accepts(THit& hit) {
  return Matches(EmailDomainOf(hit.Destination()));
}
// Needs no GetDestination call first, as the analysis side does for a bound hit.
bool TInputSuffixDomainsCriterion::Accepts(THit& hit) { return Matches(hit.GetDomain()); }
// The block's fields read alike on both sides.
bool TInputStatusCodesCriterion::Accepts(THit& hit) { return TStatusCodesCriterion::Accepts(hit); }
bool TInputMethodsCriterion::Accepts(THit& hit) { return Matches(hit.Method()); }
bool TInputReferersCriterion::Accepts(THit& hit) { return Matches(hit.Referer()); }
bool TInputExtensionCriterion::Accepts(THit& hit) { return Matches(hit.GetExtension()); }
bool TInputEmailsCriterion::Accepts(THit& hit) {
  return Matches(hit.Source()) || Matches(hit.Destination());
}
// The class name in the call matters: a plain Accepts(hit) would be virtual and call this method
// again without end. The override still gives the input side a class of its own.
bool TInputCachedCriterion::Accepts(THit& hit) { return TCachedCriterion::Accepts(hit); }
bool TInputBlockedCriterion::Accepts(THit& hit) { return TBlockedCriterion::Accepts(hit); }
bool TInputSuccessCriterion::Accepts(THit& hit) { return TSuccessCriterion::Accepts(hit); }
