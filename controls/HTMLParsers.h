#pragma once

// A tolerant parser of the cell markup into a tree (HTMLTags.h), and the
// extractor that turns markup into plain text (the hint of a cut-off cell).
// Qt-free.
//
// Parsing reads the source a byte at a time: text up to "<", then a tag up
// to ">". A closing tag must name the open tag (compared over the open tag's
// name only); tags still open at the end are not an error.
//
// The tree is at most kMaxDepth tags deep, so that walking or freeing it
// cannot exhaust the stack whatever the markup. A tag opened deeper is
// flattened: it makes no node, its texts and self-closing tags go to the
// deepest tag kept, so the plain text stays whole; its closing tag is
// checked against it as for any other tag.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/HTMLTags.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvObjects.h"

class TAdvMemory;
class TAdvStream;

ADV_EXCEPTION(EParser, EAdvanced);

class THTMLParser : public TAdvObject {
  ADV_CLASS(THTMLParser, TAdvObject)
  ADV_RAISES(EParser)

  static constexpr int32_t kMaxDepth = 256;

  THTMLParser();

  // The stream parsed, read while it has bytes left (Readable); linked by
  // the parser.
  TAdvStream* Source() const { return source_.get(); }
  void SetSource(TAdvStream* source);

  // The root of the last parse; owned by the parser, never none.
  THTMLNode* Root() const { return root_.get(); }

  // Parses the source (from its position to its end) into the root,
  // replacing the root's children. A closing tag that does not match the
  // open tag, or closes a tag while none is open, raises EParser from
  // "ReadTag": "Expected </name>, found <tag text>".
  void Parse();

 protected:
  ~THTMLParser() override;

 private:
  // Fills the buffer up to (not including) `stop` or the end; answers
  // whether `stop` was met.
  bool ReadUpTo(char stop);
  void ReadText();
  void ReadTag();
  void OpenTag();
  void CloseTag();

  TRef<TAdvStream> source_;
  std::string buffer_;  // reused from parse to parse
  TRef<THTMLNode> root_;
  THTMLNode* current_ = nullptr;  // the root or a node below it
  int32_t depth_ = 0;             // of current_: 0 for the root
  // The names of the open tags flattened below current_, innermost last.
  std::vector<std::string> flattened_;
};

class THTMLExtractor : public THTMLParser {
  ADV_CLASS(THTMLExtractor, THTMLParser)

  THTMLExtractor();

  // The plain text of `markup` (GetPlainText of the parsed root). When the
  // parse raises an EAdvanced, that exception's message instead; other
  // exceptions pass.
  std::string Extract(std::string_view markup);

 private:
  TRef<TAdvMemory> memory_;
};
