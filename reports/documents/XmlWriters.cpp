/*
 * Builds XML line by line in memory. The tag methods wrap names and ready-made attributes in
 * markup and hand the result to AddLine, which indents it by the shared depth, makes it 7-bit and
 * stores it. Callers must pair opening and closing calls themselves, as names are not checked
 * against each other.
 */
#include "reports/documents/XmlWriters.h"

#include "foundation/support/AdvEncodings.h"
#include "reports/documents/WordCharacters.h"

void TXmlWriter::OpenTag(std::string_view name) {
  AddLine("<" + std::string(name) + ">");
  ++depth_;
}

void TXmlWriter::OpenTagWith(std::string_view name, std::string_view attributes) {
  AddLine("<" + std::string(name) + " " + std::string(attributes) + ">");
  ++depth_;
}

void TXmlWriter::CloseTag(std::string_view name) {
  // Lowered before the line is added, so the closing tag lines up with its opening tag.
  --depth_;
  AddLine("</" + std::string(name) + ">");
}

void TXmlWriter::EmptyTag(std::string_view name) { AddLine("<" + std::string(name) + " />"); }

void TXmlWriter::EmptyTagWith(std::string_view name, std::string_view attributes) {
  AddLine("<" + std::string(name) + " " + std::string(attributes) + " />");
}

void TXmlWriter::AddText(std::string_view text) { AddLine(EncodeHTML(text)); }

void TXmlWriter::AddElement(std::string_view name, std::string_view attributes,
                            std::string_view text) {
  AddLine("<" + std::string(name) + " " + std::string(attributes) + ">" + EncodeHTML(text) + "</" +
          std::string(name) + ">");
}

void TXmlWriter::AddLine(std::string_view text) {
  // A depth below zero counts as no indentation.
  std::string line(static_cast<std::size_t>(depth_ > 0 ? depth_ : 0), '\t');
  line.reserve(line.size() + text.size());
  ForEachWordCharacter(text, [&line](char32_t c) {
    if (c >= 0x80) {
      // XML has no U+FFFE or U+FFFF, not even as a reference: they become the
      // replacement character.
      const bool character = c != 0xFFFE && c != 0xFFFF;
      // The reference is added after escaping, so its "&" is not escaped again; U+FFFE comes out
      // as "&#65533;".
      line += "&#" + std::to_string(character ? static_cast<uint32_t>(c) : 0xFFFDu) + ";";
    } else if (c >= 0x20 || c == '\t' || c == '\r' || c == '\n') {
      line += static_cast<char>(c);
    }
  });
  lines_.push_back(std::move(line));
}

void TXmlWriter::RollBack(int32_t count, int32_t depth) {
  // A count outside the list drops nothing, but the depth is still set.
  if (count >= 0 && count < Count()) lines_.resize(static_cast<std::size_t>(count));
  depth_ = depth;
}

std::string TXmlWriter::Attribute(std::string_view name, std::string_view value) {
  return std::string(name) + "=\"" + EncodeHTMLAttribute(value) + "\"";
}
