#pragma once

// The tree the markup parser builds (HTMLParsers.h): inner nodes, tags and
// the texts between them, on the persistent tree node. The root of every
// parse is a plain THTMLNode. Qt-free.

#include <string>
#include <string_view>

#include "foundation/collections/AdvTrees.h"

class THTMLNode : public TAdvTree {
  ADV_CLASS(THTMLNode, TAdvTree)

  // The child at `index`, borrowed.
  THTMLNode* Node(int32_t index) const;

  // The children's markup, concatenated.
  virtual std::string GetMarkup() const;
  // The children's plain text, concatenated.
  virtual std::string GetPlainText() const;
};

// A tag and the nodes up to its closing tag.
class THTMLTag : public THTMLNode {
  ADV_CLASS(THTMLTag, THTMLNode)

  THTMLTag() = default;
  // Content is the whole tag text (between "<" and ">"); Name its text up to
  // the first blank, or all of it; SelfClosing whether it ends with "/".
  explicit THTMLTag(std::string_view content);

  const std::string& Content() const { return content_; }
  const std::string& Name() const { return name_; }
  bool SelfClosing() const { return self_closing_; }

  // Self-closing: "<" Content ">"; otherwise "<" Content ">" children
  // "</" Name ">".
  std::string GetMarkup() const override;
  // CR LF for the tag named "br/" (children ignored); otherwise the
  // children's plain text.
  std::string GetPlainText() const override;
  void Assign(const TAdvObject* source) override;

 private:
  std::string content_;
  std::string name_;
  bool self_closing_ = false;
};

// The text between two tags, still encoded.
class THTMLText : public THTMLNode {
  ADV_CLASS(THTMLText, THTMLNode)

  THTMLText() = default;
  explicit THTMLText(std::string_view text) : text_(text) {}

  const std::string& Text() const { return text_; }

  // The text unchanged.
  std::string GetMarkup() const override { return text_; }
  // DecodeHTML of the text.
  std::string GetPlainText() const override;
  void Assign(const TAdvObject* source) override;

 private:
  std::string text_;
};
