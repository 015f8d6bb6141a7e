/*
 * Turns the texts of a news article, which come from outside, into the small markup a label shows,
 * and turns a clicked link's id back into a web address. A description is split at its angle
 * brackets; text is escaped, and a few known tags are written anew from their parsed names, so no
 * source tag is copied through. Other tags are dropped while the text between them stays. The
 * writer tracks what is open so that it can close it at the end. Web addresses are checked both
 * when a link is written and when it is read back.
 */
#include "app/NewsMarkups.h"

#include <cstdint>

#include "foundation/widgets/HTMLLabelLayout.h"

namespace {

// ASCII letters only and independent of the locale; the bytes of a UTF-8 character pass unchanged.
char NewsLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool NewsIsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool NewsIsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

bool NewsBeginsIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (NewsLower(text[i]) != NewsLower(prefix[i])) return false;
  }
  return true;
}

std::string_view NewsSkipBlanks(std::string_view text) {
  while (!text.empty() && NewsIsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// One tag of the description, the text between "<" and ">" (both left out).
struct TNewsTag {
  bool closing = false;
  std::string name;  // lower case; empty for a comment or declaration
  std::string_view attributes;
};

// The tag's parts; false when the text cannot open a tag (so its "<" is
// text): a tag begins with a letter, "/" and a letter, "!" or "?".
bool ReadNewsTag(std::string_view inside, TNewsTag& tag) {
  if (inside.empty()) return false;
  // A comment or declaration counts as a tag but keeps an empty name, which the writer matches to
  // nothing and so drops.
  if (inside.front() == '!' || inside.front() == '?') return true;
  if (inside.front() == '/') {
    tag.closing = true;
    inside.remove_prefix(1);
  }
  if (inside.empty() || !NewsIsLetter(inside.front())) return false;
  std::size_t end = 0;
  // The name also ends at a slash, so "br/" gives the name "br" and the attributes "/".
  while (end < inside.size() && !NewsIsBlank(inside[end]) && inside[end] != '/') {
    tag.name += NewsLower(inside[end]);
    ++end;
  }
  tag.attributes = inside.substr(end);
  return true;
}

// The web address of an opening "a" tag written as href="http(s)://..."
// with nothing else in it; empty for any other form.
std::string_view NewsAnchorAddress(std::string_view attributes) {
  // Deliberately strict: a second attribute, single quotes or a missing closing quote all give an
  // empty address, and the link's text is then shown without a link.
  if (attributes.empty() || !NewsIsBlank(attributes.front())) return {};
  std::string_view rest = NewsSkipBlanks(attributes);
  if (!NewsBeginsIgnoringCase(rest, "href")) return {};
  rest = NewsSkipBlanks(rest.substr(4));
  // This also turns away longer names that begin alike, such as "hreflang", because "l" follows
  // where "=" must stand.
  if (rest.empty() || rest.front() != '=') return {};
  rest = NewsSkipBlanks(rest.substr(1));
  if (rest.empty() || rest.front() != '"') return {};
  rest.remove_prefix(1);
  const std::size_t quote = rest.find('"');
  if (quote == std::string_view::npos) return {};
  const std::string_view address = rest.substr(0, quote);
  if (!NewsSkipBlanks(rest.substr(quote + 1)).empty()) return {};
  const bool web =
      NewsBeginsIgnoringCase(address, "http://") || NewsBeginsIgnoringCase(address, "https://");
  return web ? address : std::string_view();
}

bool NewsEndsWithBreak(const std::string& markup) {
  return markup.size() >= 4 && markup.compare(markup.size() - 4, 4, "<br>") == 0;
}

// Writes the description's kept markup as it is read.
class TNewsDescriptionWriter {
 public:
  void Text(std::string_view text) { markup_ += HTMLLabelEscape(text); }

  // Opening and closing paragraph tags are treated alike: "a<p>b</p><p>c" becomes "a<br>b<br>c",
  // since the second opening finds a break already there.
  void Tag(const TNewsTag& tag) {
    if (tag.name == "b" || tag.name == "i") {
      int32_t& depth = tag.name == "b" ? bold_ : italic_;
      // A closing tag with nothing open is ignored, so the depth cannot fall below zero and no
      // stray closing tag is written.
      if (tag.closing && depth == 0) return;
      depth += tag.closing ? -1 : 1;
      markup_ += (tag.closing ? "</" : "<") + tag.name + ">";
    } else if (tag.name == "br") {
      markup_ += "<br>";
    } else if (tag.name == "p") {
      // A paragraph starts on a line of its own.
      if (!markup_.empty() && !NewsEndsWithBreak(markup_)) markup_ += "<br>";
    } else if (tag.name == "a") {
      Anchor(tag);
    }
  }

  // Closes whatever the description left open, so that its formatting does not run on into the
  // text that follows. The markup is moved out, so the writer is finished after this call.
  std::string Finish() {
    if (in_link_) markup_ += "</a>";
    for (; italic_ > 0; --italic_) markup_ += "</i>";
    for (; bold_ > 0; --bold_) markup_ += "</b>";
    return std::move(markup_);
  }

 private:
  // Links do not nest: an opening tag inside a link is ignored. An anchor that was refused leaves
  // in_link_ false, so its closing tag is dropped as well.
  void Anchor(const TNewsTag& tag) {
    if (tag.closing) {
      if (in_link_) markup_ += "</a>";
      in_link_ = false;
      return;
    }
    if (in_link_) return;
    const std::string_view address = NewsAnchorAddress(tag.attributes);
    if (address.empty()) return;
    markup_ += "<a href=\"" + HTMLLabelEscape(address) + "\">";
    in_link_ = true;
  }

  std::string markup_;
  int32_t bold_ = 0;
  int32_t italic_ = 0;
  bool in_link_ = false;
};

}  // namespace

std::string NewsDescriptionMarkup(std::string_view description) {
  TNewsDescriptionWriter writer;
  std::size_t at = 0;
  // Where the next ">" stands, found once and kept while it lies ahead, so
  // that a text of many "<" and no ">" is still read in one pass.
  std::size_t tag_end = description.find('>');
  while (at < description.size()) {
    const std::size_t lt = description.find('<', at);
    if (lt == std::string_view::npos) {
      writer.Text(description.substr(at));
      break;
    }
    writer.Text(description.substr(at, lt - at));
    // Searched again only once the last ">" found lies behind the current "<". When none is left,
    // the value stays npos and each further "<" is plain text.
    if (tag_end != std::string_view::npos && tag_end < lt) tag_end = description.find('>', lt);
    TNewsTag tag;
    // In "1 < 2 <b>x" the first "<" is followed by a blank and is written as text. Reading resumes
    // just after it, not after the ">", so the real tag further on is still found.
    if (tag_end == std::string_view::npos ||
        !ReadNewsTag(description.substr(lt + 1, tag_end - lt - 1), tag)) {
      writer.Text("<");
      at = lt + 1;
      continue;
    }
    writer.Tag(tag);
    at = tag_end + 1;
  }
  return writer.Finish();
}

// The title and the date are escaped as plain text, so tags in them show as characters; only the
// description may carry markup.
std::string NewsArticleMarkup(const TNewsArticle& article) {
  std::string date = article.PubDate;
  // A time of exactly midnight is cut out with its leading blank, 9 characters: "Mon, 02 Jan 2006
  // 00:00:00 GMT" becomes "Mon, 02 Jan 2006 GMT".
  for (std::size_t at = date.find(" 00:00:00"); at != std::string::npos;
       at = date.find(" 00:00:00")) {
    date.erase(at, 9);
  }
  return "<b>" + HTMLLabelEscape(article.Title) + "</b><br><i>" + HTMLLabelEscape(date) +
         "</i><br>" + NewsDescriptionMarkup(article.Description) + "<br> ";
}

std::string NewsLinkAddress(std::string_view link_id) {
  // At least 6 characters are needed, or the unsigned size() - 6 below would wrap round.
  if (!link_id.starts_with("href=") || link_id.size() < 6) return {};
  std::string_view address = link_id.substr(5, link_id.size() - 6);
  while (!address.empty() && (address.front() == ' ' || address.front() == '"')) {
    address.remove_prefix(1);
  }
  while (!address.empty() && (address.back() == ' ' || address.back() == '"')) {
    address.remove_suffix(1);
  }
  const std::size_t scheme = NewsBeginsIgnoringCase(address, "https://")  ? 8
                             : NewsBeginsIgnoringCase(address, "http://") ? 7
                                                                          : 0;
  return scheme > 0 && address.size() > scheme ? std::string(address) : std::string();
}
