#include "views/summaries/HitRows.h"

#include <algorithm>
#include <array>

#include "foundation/support/AdvEncodings.h"
#include "model/hits/Hits.h"

namespace {

uint8_t KnownHitProtocol(uint8_t protocol) { return std::min(protocol, kProtocolUnknown); }

}  // namespace

int32_t HitRowImage(uint8_t protocol, bool flagged) {
  return KnownHitProtocol(protocol) + (flagged ? kHitProtocolImages : 0);
}

TColor HitRowFontColor(bool flagged) { return flagged ? clRed : clWindowText; }

std::string KeywordMarkedCell(std::string_view text, int64_t start, int64_t length) {
  const auto size = static_cast<int64_t>(text.size());
  if (start < 0 || start >= size || length <= 0) return EncodeHTML(text);
  const int64_t marked = std::min(length, size - start);
  const auto at = static_cast<std::size_t>(start);
  const auto count = static_cast<std::size_t>(marked);
  return EncodeHTML(text.substr(0, at)) + "<b>" + EncodeHTML(text.substr(at, count)) + "</b>" +
         EncodeHTML(text.substr(at + count));
}

std::string SiteKeywordCell(std::string_view site, int32_t start, uint32_t length) {
  return KeywordMarkedCell(site, start, length);
}

std::string ResourceKeywordCell(std::string_view resource, int32_t start, uint32_t length,
                                std::size_t site_length) {
  if (start < 0) return EncodeHTML(resource);  // the hit was not profiled
  int64_t from = int64_t{start} - static_cast<int64_t>(site_length);
  int64_t left = length;
  if (from < 0) {
    left += from;
    from = 0;
  }
  return KeywordMarkedCell(resource, from, left);
}

std::string_view HitProtocolName(uint8_t protocol) {
  return ProtocolCaptions[KnownHitProtocol(protocol)];
}

std::string ContentStripCaption(bool has_focused, bool focused_has_content, uint8_t protocol,
                                bool decode, bool invalid_decode) {
  if (has_focused && !focused_has_content) return "No Captured Content";
  std::string caption = decode ? "Decoded " : "Raw ";
  if (has_focused) caption += std::string(HitProtocolName(protocol)) + " ";
  caption += "Content";
  if (invalid_decode) caption += " (Invalid Decode)";
  return caption;
}

TContentPanels ContentPanelsOf(bool list_has_content, bool show_content, bool focused_has_content) {
  TContentPanels panels;
  panels.content = list_has_content;
  panels.browser = list_has_content && show_content && focused_has_content;
  panels.splitter = list_has_content && show_content;
  return panels;
}

std::string HitAddress(std::string_view url, std::string_view query) {
  std::string address(url);
  if (!query.empty()) address += "?" + std::string(query);
  return address;
}

std::string BrowseCaption(std::string_view address) {
  if (address.empty()) return "Browse to:";
  return "Browse to: " + std::string(address);
}

std::vector<std::string> HitKeywordSuggestions(uint8_t protocol, std::string_view site,
                                               std::string_view resource) {
  std::vector<std::string> suggestions;
  for (std::string_view text : {site, resource}) {
    if (!text.empty()) suggestions.emplace_back(text);
  }
  constexpr std::array<uint8_t, 5> kJoined = {0, 3, 4, 6, 8};
  if (std::find(kJoined.begin(), kJoined.end(), protocol) != kJoined.end() && !site.empty() &&
      !resource.empty()) {
    suggestions.push_back(std::string(site) + std::string(resource));
  }
  return suggestions;
}
