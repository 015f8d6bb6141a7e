/*
 * Turns a parsed tree back into markup or into plain text by recursion: the base node joins what
 * its children answer through the virtual methods, tags wrap or replace that, and texts end the
 * descent with their own string.
 */
#include "controls/HTMLTags.h"

#include "foundation/support/AdvEncodings.h"

// ---- THTMLNode

THTMLNode* THTMLNode::Node(int32_t index) const {
  return static_cast<THTMLNode*>(Children()->GetTree(index));
}

std::string THTMLNode::GetMarkup() const {
  std::string markup;
  for (int32_t i = 0; i < Children()->Count(); ++i) markup += Node(i)->GetMarkup();
  return markup;
}

std::string THTMLNode::GetPlainText() const {
  std::string text;
  for (int32_t i = 0; i < Children()->Count(); ++i) text += Node(i)->GetPlainText();
  return text;
}

// ---- THTMLTag

THTMLTag::THTMLTag(std::string_view content)
    : content_(content),
      name_(content.substr(0, content.find(' '))),
      self_closing_(!content.empty() && content.back() == '/') {}

std::string THTMLTag::GetMarkup() const {
  std::string markup = "<" + content_ + ">";
  if (self_closing_) return markup;
  // Content "a Import" opens with its whole text but closes with the name "a" alone.
  return markup + THTMLNode::GetMarkup() + "</" + name_ + ">";
}

std::string THTMLTag::GetPlainText() const {
  // The name keeps the slash: content "br/" gives the line break, while "br /" has the name "br"
  // and gives its children's text.
  return name_ == "br/" ? std::string("\r\n") : THTMLNode::GetPlainText();
}

void THTMLTag::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* tag = static_cast<const THTMLTag*>(source);
  // Name and flag are derived from the content only in the constructor, so a copy must take all
  // three.
  content_ = tag->content_;
  name_ = tag->name_;
  self_closing_ = tag->self_closing_;
}

// ---- THTMLText

std::string THTMLText::GetPlainText() const { return DecodeHTML(text_); }

void THTMLText::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  text_ = static_cast<const THTMLText*>(source)->text_;
}
