/*
 * Downloads a news feed on a thread of its own, parses it into articles and passes them, or an
 * error text, to the caller's routine. The constructor starts the thread, which saves the feed to
 * a file, reads that file back whole and parses it. The atomic cancel flag is the only state that
 * changes between the threads: the download polls it, and it is tested once more before the
 * hand-over. Destruction sets the flag and then waits for the thread.
 */
#include "app/NewsLoaders.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "foundation/documents/AdvXMLParsers.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvMemories.h"

namespace {

// Text up to the next tag; a ">" in it is text too.
std::string ReadNewsText(TAdvXMLParser& parser) {
  std::string text;
  while (parser.PeekChar() != '<') {
    text += parser.ReadTextOrCDATA();
    if (parser.PeekChar() == '>') text += parser.NextChar();
  }
  return text;
}

// A field's text: a CDATA section as it stands, else the text with its
// entities decoded.
std::string ReadNewsField(TAdvXMLParser& parser) {
  // Entities are decoded only on the plain path: "&lt;b&gt;" comes back as "<b>", while the same
  // characters in a CDATA section stay as written.
  if (parser.PeekChar() == '<') return parser.ReadTextOrCDATA();
  return DecodeXMLEntities(ReadNewsText(parser));
}

// The article's field of that element name; none for other children.
std::string* NewsFieldOf(TNewsArticle& article, std::string_view name) {
  if (name == "title") return &article.Title;
  if (name == "link") return &article.Link;
  if (name == "pubDate") return &article.PubDate;
  if (name == "description") return &article.Description;
  return nullptr;
}

}  // namespace

TNewsArticles ReadNewsFeed(std::string_view document) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(document.data(), static_cast<int32_t>(document.size()));
  memory->Reset();
  auto parser = TAdvStreamAdapter::CreateOn<TAdvXMLParser>(memory.get());
  parser->SetCDATAMayHoldTagEnd(true);
  TNewsArticles articles;
  std::vector<std::string> open;  // the elements open around the parse position
  std::string name;
  // With rss, channel and item open, the item's depth is 2. A child such as title is a field only
  // while three elements are open before it, so a title of the channel or one nested deeper is not
  // taken.
  int32_t item_depth = -1;  // the depth of the "item" being read; -1 outside
  while (parser->More()) {
    if (parser->PeekChar() != '<' && parser->PeekedTag().empty()) {
      ReadNewsText(*parser);  // text outside a field
      continue;
    }
    const std::string& tag = parser->PeekTag();
    if (tag.starts_with("/")) {
      parser->ReadCloseTag(name);
      // A close tag without an open element is tolerated; pop_back on an empty vector would be
      // undefined.
      if (!open.empty()) open.pop_back();
      if (static_cast<int32_t>(open.size()) == item_depth) item_depth = -1;
    } else if (tag.starts_with("!")) {
      std::string comment;
      parser->ConsumeComment(comment);
    } else {
      parser->ReadOpenTag(nullptr, name);
      // An empty element has no close tag to come, so it must not be pushed on the stack. An empty
      // item still counts as an article, with all its texts empty.
      if (parser->LastTagEmpty()) {
        if (name == "item" && item_depth < 0) articles.emplace_back();
        continue;
      }
      const bool field = item_depth >= 0 && static_cast<int32_t>(open.size()) == item_depth + 1;
      open.push_back(name);
      if (name == "item" && item_depth < 0) {
        item_depth = static_cast<int32_t>(open.size()) - 1;
        articles.emplace_back();
      } else if (std::string* target = field ? NewsFieldOf(articles.back(), name) : nullptr) {
        *target = ReadNewsField(*parser);
      }
    }
  }
  return articles;
}

// The thread member is declared last and so initialised last: Execute may run at once and needs
// the addresses, the limits and the cancel flag complete.
TNewsLoader::TNewsLoader(std::string address, std::string folder, TNewsHandOver hand_over,
                         TDownloadLimits limits)
    : address_(std::move(address)),
      folder_(std::move(folder)),
      hand_over_(std::move(hand_over)),
      limits_(limits),
      thread_([this] { Execute(); }) {}

// The order matters: cancelling first keeps the wait short. Without the join, destroying a running
// std::thread would end the program.
TNewsLoader::~TNewsLoader() {
  Cancel();
  Join();
}

// After a first join the thread is no longer joinable, so the destructor may follow an explicit
// call.
void TNewsLoader::Join() {
  if (thread_.joinable()) thread_.join();
}

void TNewsLoader::Execute() {
  std::string error;
  TNewsArticles articles;
  try {
    const std::string path = folder_ + "News.xml";
    const TDownloadResult download =
        DownloadToFile(address_, path, limits_, [this] { return cancelled_.load(); });
    // Raised here so that a failed download takes the same path as a parse error: no articles, and
    // the reason as the text.
    if (!download.ok) throw EAdvanced("TNewsLoader.Execute", std::string(kNewsRetrieveFailed));
    std::ifstream file(path, std::ios::binary);
    const std::string document((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    articles = ReadNewsFeed(document);
  } catch (const EAdvanced& e) {
    articles.clear();
    error = e.Reason();
  } catch (const std::exception& e) {
    // The thread never ends with an exception: any failure is the reason.
    articles.clear();
    error = e.what();
  }
  // A cancelled download also arrives here with an error text, which this test holds back. A
  // cancel that comes after the test no longer stops the hand-over.
  if (!cancelled_ && hand_over_) hand_over_(error, std::move(articles));
}
