// The news feed the start page reads: the RSS document's items, then each
// article as the label shows it. The markup may open links only to web
// addresses, every one of which the article's link handler accepts; the
// same markup rules run over the whole input as one description too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/NewsLoaders.h"
#include "app/NewsMarkups.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/widgets/HTMLLabelLayout.h"
#include "fuzz/FuzzInputs.h"

namespace {

// One pixel a byte, lines ten high: the layout's links do not depend on
// the font.
class TNewsFuzzMetrics final : public THTMLLabelMetrics {
 public:
  int TextWidth(std::string_view text, bool, bool) const override {
    return static_cast<int>(text.size());
  }
  int TextHeight(bool, bool) const override { return 10; }
};

void CheckNewsMarkup(const std::string& markup) {
  const TNewsFuzzMetrics metrics;
  THTMLLayoutOptions options;
  options.word_wrap = true;
  const THTMLLayout layout = LayoutHTMLCaption(markup, {0, 0, 300, 10}, metrics, options);
  for (const TLinkEntry& link : layout.links) {
    if (NewsLinkAddress(link.ID).empty()) std::abort();
  }
  for (const THTMLRun& run : layout.runs) {
    if (run.in_link && NewsLinkAddress(run.link_id).empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  CheckNewsMarkup(NewsDescriptionMarkup(document));
  TNewsArticles articles;
  try {
    articles = ReadNewsFeed(document);
  } catch (const EAdvanced& e) {
    fuzzing::Refused(e);
    return 0;
  }
  for (const TNewsArticle& article : articles) {
    CheckNewsMarkup(NewsArticleMarkup(article));
    NewsLinkAddress("href=\"" + article.Link + "\"");
  }
  return 0;
}
