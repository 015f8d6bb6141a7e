#pragma once

// The label markup of one news article, and the only links an article
// follows. The feed is outside input: its texts are escaped, a description
// keeps only bold, italic, line breaks, paragraphs and web links, and its
// markup is read by one forward scan (no pattern matcher whose depth grows
// with the text). The markup is the HTML label's subset
// (foundation/widgets/HTMLLabelLayout.h). Qt-free; any thread.

#include <string>
#include <string_view>

#include "app/NewsLoaders.h"

// "<b>title</b><br><i>date</i><br>description<br> " with the title and date
// escaped; the date loses " 00:00:00". In the description:
// - <b>, <i> and their closing tags stay (closed at its end when left open,
//   a closing tag without its opening one dropped), <br> stays, and a <p>
//   or </p> starts a new line;
// - <a href="http(s)://..."> (double quotes, no other attribute) and its
//   </a> stay a link;
// - any other tag, comment or declaration is dropped, its text kept;
// - a "<" that starts no tag, and all other text, shows as text.
std::string NewsArticleMarkup(const TNewsArticle& article);

// The description part of NewsArticleMarkup.
std::string NewsDescriptionMarkup(std::string_view description);

// The address a news link's identifier opens: for an identifier that begins
// with "href=", the rest without its last character, spaces and double
// quotes trimmed from both ends; empty for any other identifier and for an
// address that is not http or https.
std::string NewsLinkAddress(std::string_view link_id);
