/*
 * Builds a node tree from a byte stream by alternating between text up to '<' and a tag up to '>',
 * both passed on in one shared buffer. The current node is where text and tags are added: an
 * opening tag moves it down, a closing tag back to the parent. The extractor feeds a string
 * through the same parser and answers the tree's plain text.
 */
#include "controls/HTMLParsers.h"

#include <algorithm>

#include "foundation/streams/AdvMemories.h"

namespace {

constexpr int32_t kBufferCapacity = 4096;

}  // namespace

// ---- THTMLParser

THTMLParser::THTMLParser() : root_(new THTMLNode()) { buffer_.reserve(kBufferCapacity); }

THTMLParser::~THTMLParser() = default;

void THTMLParser::SetSource(TAdvStream* source) { source_ = TRef<TAdvStream>::Linked(source); }

void THTMLParser::Parse() {
  // The state is reset first, so a parser can be used again; without a source the tree is left
  // empty.
  current_ = root_.get();
  depth_ = 0;
  flattened_.clear();
  root_->Children()->Clear();
  if (!source_) return;
  while (source_->Readable() > 0) {
    ReadText();
    ReadTag();
  }
}

// The stop byte is consumed but not stored. At the end of the source the answer is false and the
// buffer holds what was read.
bool THTMLParser::ReadUpTo(char stop) {
  buffer_.clear();
  char byte = 0;
  while (source_->Readable() > 0) {
    source_->Read(&byte, 1);
    if (byte == stop) return true;
    buffer_.push_back(byte);
  }
  return false;
}

void THTMLParser::ReadText() {
  ReadUpTo('<');
  if (!buffer_.empty()) current_->Add(new THTMLText(buffer_));
}

void THTMLParser::ReadTag() {
  ReadUpTo('>');
  if (buffer_.empty()) return;
  if (buffer_[0] == '/') {
    CloseTag();
  } else {
    OpenTag();
  }
}

void THTMLParser::OpenTag() {
  TRef<THTMLTag> tag = MakeRef<THTMLTag>(buffer_);
  // Beyond the depth limit only the name is remembered; the tag's content is added to the current
  // node, and the matching closing tag removes the name again.
  if (!tag->SelfClosing() && depth_ >= kMaxDepth) {
    flattened_.push_back(tag->Name());
    return;
  }
  THTMLTag* added = tag.get();
  current_->Add(tag.release());
  if (added->SelfClosing()) return;
  current_ = added;
  ++depth_;
}

void THTMLParser::CloseTag() {
  // Only the open tag may be closed, and the root (no tag open) never is.
  const auto* open = AdvCast<THTMLTag>(current_);
  const bool flattened = !flattened_.empty();
  // Flattened tags were opened after the current node, so the last of them must close first.
  const std::string name = flattened ? flattened_.back() : open ? open->Name() : std::string();
  const std::string_view closed = std::string_view(buffer_).substr(1);
  // Only the start is compared, so with "b" open, "/b " with a trailing blank also closes it.
  if ((!flattened && open == nullptr) || closed.substr(0, name.size()) != name) {
    Error("ReadTag", "Expected </" + name + ">, found <" + buffer_ + ">");
  }
  if (flattened) {
    flattened_.pop_back();
    return;
  }
  current_ = static_cast<THTMLNode*>(current_->Parent());
  --depth_;
}

// ---- THTMLExtractor

THTMLExtractor::THTMLExtractor() : memory_(new TAdvMemory()) {}

std::string THTMLExtractor::Extract(std::string_view markup) {
  const auto length = static_cast<int32_t>(std::min<std::size_t>(markup.size(), INT32_MAX));
  if (memory_->GetCapacity() < length) memory_->SetCapacity(length);
  memory_->Reset();
  memory_->SetSize(0);
  memory_->Write(markup.data(), length);
  memory_->Reset();
  SetSource(memory_.get());
  try {
    Parse();
  } catch (const EAdvanced& error) {
    // A parsing error is answered as the text, so the caller gets a string instead of an
    // EAdvanced.
    return error.Message();
  }
  return Root()->GetPlainText();
}
