#pragma once

// The rules of the individual hits table and its captured content pane that
// need no widget: a row's image and colour, the cells that mark the profile
// keyword, the content strip's caption and which panels show, the address
// a hit browses to, and the keywords Add to profile suggests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/gui/Colors.h"

// Protocol pictures 0..10; a failed or blocked hit takes the flagged
// picture of its protocol, 11 places on.
inline constexpr int32_t kHitProtocolImages = 11;  // kProtocolCount
int32_t HitRowImage(uint8_t protocol, bool flagged);
TColor HitRowFontColor(bool flagged);

// A cell with the keyword part in bold: the raw text is split at the
// keyword (start and length clipped to the text), then each piece is
// escaped. A start outside the text or no length leaves the text plain
// (escaped).
std::string KeywordMarkedCell(std::string_view text, int64_t start, int64_t length);
// The site column: the keyword's start counts from the site's first
// character.
std::string SiteKeywordCell(std::string_view site, int32_t start, uint32_t length);
// The resource column: the keyword's start counts from the beginning of the
// site, so the site's length is taken off; a keyword that begins in the
// site continues here, shortened, from the first character.
std::string ResourceKeywordCell(std::string_view resource, int32_t start, uint32_t length,
                                std::size_t site_length);

// The name of protocol 0..10 ("Web" ... "Unknown"); "Unknown" beyond.
std::string_view HitProtocolName(uint8_t protocol);

// The content strip's caption. With a focused hit that has content, or
// with no focused hit: "Decoded " or "Raw " (by the decode button), the
// protocol's name and a blank when there is a hit, "Content", then
// " (Invalid Decode)" after a failed decode. A focused hit without
// content: "No Captured Content".
std::string ContentStripCaption(bool has_focused, bool focused_has_content, uint8_t protocol,
                                bool decode, bool invalid_decode);

// Which parts of the content pane show: the whole pane when some hit of the
// list has content (whatever the content-shown flag says); the browser
// when the flag is on and the focused hit has content; the splitter handle
// when the flag is on and the pane shows.
struct TContentPanels {
  bool content = false;
  bool browser = false;
  bool splitter = false;
};
TContentPanels ContentPanelsOf(bool list_has_content, bool show_content, bool focused_has_content);

// The hit's address: the URL, and "?" and the query when it has one.
std::string HitAddress(std::string_view url, std::string_view query);
// "Browse to: " and the address, or "Browse to:" without one.
std::string BrowseCaption(std::string_view address);

// The keyword suggestions of Add to profile, in order: the site, the
// resource, and for web, file transfer, socks, secure web and gopher hits
// the two joined; empty ones left out.
std::vector<std::string> HitKeywordSuggestions(uint8_t protocol, std::string_view site,
                                               std::string_view resource);
