#pragma once

// TXmlWriter: XML built in memory as a list of lines, each indented with one
// tab per open element. Lines are 7-bit: AddLine writes every character past
// ASCII as a character reference ("&#233;", "&#8364;"), U+FFFE and U+FFFF
// (no XML character) as U+FFFD's, and drops the control characters XML
// cannot hold (all but tab, CR and LF), so a document declared as ASCII stays
// well-formed whatever the texts hold. Attribute texts are
// written as the callers build them; Attribute builds one safely.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TXmlWriter : public TAdvObject {
  ADV_CLASS(TXmlWriter, TAdvObject)

  TXmlWriter() = default;

  int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
  const std::string& Line(int32_t index) const { return lines_.at(index); }
  int32_t Depth() const { return depth_; }

  // "<name>", then one level deeper.
  void OpenTag(std::string_view name);
  // "<name attributes>", then one level deeper.
  void OpenTagWith(std::string_view name, std::string_view attributes);
  // One level up, then "</name>".
  void CloseTag(std::string_view name);
  // "<name />".
  void EmptyTag(std::string_view name);
  // "<name attributes />".
  void EmptyTagWith(std::string_view name, std::string_view attributes);
  // The text with '&', '<' and '>' escaped.
  void AddText(std::string_view text);
  // "<name attributes>text</name>" on one line, the text escaped.
  void AddElement(std::string_view name, std::string_view attributes, std::string_view text);
  // The depth's tabs, then the text made 7-bit (see above).
  void AddLine(std::string_view text);
  // Drops the lines from `count` on and goes back to `depth`: what was
  // written since Count and Depth gave them is undone.
  void RollBack(int32_t count, int32_t depth);

  // name="value" with the value escaped for a quoted attribute.
  static std::string Attribute(std::string_view name, std::string_view value);

 protected:
  ~TXmlWriter() override = default;

 private:
  std::vector<std::string> lines_;
  int32_t depth_ = 0;
};
