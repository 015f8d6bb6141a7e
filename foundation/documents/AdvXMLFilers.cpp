// Writing the XML form (the layout is in AdvXMLFilers.h).

#include "foundation/documents/AdvXMLFilers.h"

#include <algorithm>
#include <charconv>

#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"

namespace {

// Decides which lists become elements: a key such as "Item[0]" gets an item element, while "Items"
// or "item[0]" only changes the indentation. DefineBegin and DefineEnd must apply the same test,
// or elements would not pair up.
constexpr std::string_view kItemPrefix = "Item[";

// Appends EncodeHTML of `text`, without a copy when there is nothing to encode.
void AppendEncoded(std::string& out, std::string_view text) {
  if (text.find_first_of("&<>") == std::string_view::npos) {
    out += text;
  } else {
    out += EncodeHTML(text);
  }
}

}  // namespace

void TAdvXMLWriter::CheckDepth(const char* method) const {
  // Counts elements still open, not the indentation level, which also grows for lists without an
  // element. Callers check before they write or change any state, so a refused element leaves no
  // partial line behind.
  if (open_elements_ >= kXMLMaxDepth) {
    Error(method, "Elements nested deeper than " + std::to_string(kXMLMaxDepth) +
                      " levels cannot be read back");
  }
}

void TAdvXMLWriter::BeginLine() {
  // Starts the shared line buffer afresh with two spaces per level, dropping whatever it held, so
  // a line must be finished with EndLine before another begins. The max keeps a negative level
  // from turning into a huge size.
  line_.assign(static_cast<std::size_t>(2 * std::max(level_, 0)), ' ');
}

void TAdvXMLWriter::EndLine() {
  line_ += "\r\n";
  // The whole line goes out in one Transfer, so nothing reaches the output until the line is
  // complete.
  Transfer(line_.data(), static_cast<int32_t>(line_.size()));
}

void TAdvXMLWriter::WriteLine(std::string_view text) {
  BeginLine();
  line_ += text;
  EndLine();
}

void TAdvXMLWriter::AppendKey() {
  AppendEncoded(line_, PendingName());
  // Clears the key after it has been copied, so that a following value without its own Field does
  // not repeat this name.
  Field({});  // taken
}

void TAdvXMLWriter::WriteValue(std::string_view element, std::string_view text) {
  CheckDepth("Define");
  BeginLine();
  line_ += '<';
  line_ += element;
  line_ += " name=\"";
  AppendKey();
  line_ += "\">";
  // The text goes in unencoded, so callers may pass only text free of markup, as the digits, hex,
  // real and boolean forms here are.
  line_ += text;
  line_ += "</";
  line_ += element;
  line_ += '>';
  EndLine();
}

void TAdvXMLWriter::WriteUnsigned(std::string_view element, uint64_t value) {
  // Large enough for any 64-bit value, which needs at most 20 characters, sign included. to_chars
  // writes no terminating zero, hence the view built from the end pointer.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  WriteValue(element, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void TAdvXMLWriter::WriteSigned(std::string_view element, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  WriteValue(element, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void TAdvXMLWriter::WriteString(std::string_view text) {
  CheckDepth("DefineString");
  BeginLine();
  line_ += "<string name=\"";
  AppendKey();
  line_ += "\"><![CDATA[";
  // Encoded even inside the CDATA section: because '>' is replaced, a text containing "]]>" cannot
  // end the section early. A reader therefore has to decode the text after taking it out of the
  // section.
  AppendEncoded(line_, text);
  line_ += "]]></string>";
  EndLine();
}

void TAdvXMLWriter::WriteHex(std::string_view element, const void* data, int32_t count) {
  WriteValue(element, BytesToHex(data, static_cast<std::size_t>(count)));
}

void TAdvXMLWriter::DefineBegin() {
  // The depth is checked before level_ changes, so a raise leaves the indentation as it was. A
  // list without an element adds no depth and needs no check.
  if (PendingName().starts_with(kItemPrefix)) CheckDepth("DefineBegin");
  ++level_;
  if (!PendingName().starts_with(kItemPrefix)) return;  // the key stays pending
  ++open_elements_;
  BeginLine();
  line_ += "<item name=\"";
  AppendKey();
  line_ += "\">";
  EndLine();
  // An item takes two levels, one for its tag and one for its contents. From level 0, the tag is
  // indented by 2 spaces and the values inside by 4.
  ++level_;
}

void TAdvXMLWriter::DefineEnd() {
  --level_;
  // The caller must set the item's key again before DefineEnd, since DefineBegin used it up for
  // the opening tag. From level 2, the closing tag is written at level 1, in line with the opening
  // one, and the level then returns to 0.
  const bool item = PendingName().starts_with(kItemPrefix);
  Field({});  // taken
  if (!item) return;
  WriteLine("</item>");
  --open_elements_;
  --level_;
}

void TAdvXMLWriter::DefineInteger(int32_t& value) { WriteSigned("integer", value); }

void TAdvXMLWriter::DefineInteger64(int64_t& value) { WriteSigned("integer64", value); }

void TAdvXMLWriter::DefineCardinal(uint32_t& value) { WriteUnsigned("integer", value); }

void TAdvXMLWriter::DefineInteger16(int16_t& value) {
  // Written as the unsigned bit pattern, so -1 appears as 65535, whereas DefineInteger writes it
  // as -1.
  WriteUnsigned("integer16", static_cast<uint16_t>(value));
}

void TAdvXMLWriter::DefineInteger8(uint8_t& value) { WriteUnsigned("integer8", value); }

void TAdvXMLWriter::DefineEnumerated(uint8_t& value) { WriteUnsigned("enumerated", value); }

void TAdvXMLWriter::DefineReal(double& value) { WriteValue("real", RealToString(value)); }

void TAdvXMLWriter::DefineBoolean(bool& value) { WriteValue("boolean", BooleanToString(value)); }

void TAdvXMLWriter::DefineCharacter(char& value) { WriteString(std::string_view(&value, 1)); }

void TAdvXMLWriter::DefineShortString(std::string& value) { WriteString(value); }

void TAdvXMLWriter::DefineString(std::string& value) { WriteString(value); }

void TAdvXMLWriter::DefineBinary(void* buffer, int32_t count) {
  // WriteHex casts the count to size_t without a check of its own, so negative counts have to be
  // stopped here, as DefineSet does for its size.
  if (count < 0) Error("DefineBinary", "Invalid count " + std::to_string(count));
  WriteHex("binary", buffer, count);
}

void TAdvXMLWriter::DefineSet(void* value, int32_t size) {
  if (size < 0) Error("DefineSet", "Invalid set size " + std::to_string(size));
  WriteHex("set", value, size);
}

std::string TAdvXMLWriter::StoredClassName(const TAdvObject& object) const {
  return object.ClassName();
}

void TAdvXMLWriter::DefineObject(TAdvObject*& object, const TAdvClassInfo& /*expected*/) {
  CheckDepth("DefineObject");
  if (!object) {
    BeginLine();
    line_ += "<nil name=\"";
    AppendKey();
    line_ += "\"></nil>";
    EndLine();
    return;
  }
  // Converted before the line is begun, so a failure here writes no opening tag and leaves the key
  // pending.
  TAdvPersistent& persistent = AsPersistent(*object, object->ClassName());
  BeginLine();
  line_ += "<object name=\"";
  AppendKey();
  line_ += "\" classname=\"";
  line_ += StoredClassName(*object);
  line_ += "\">";
  EndLine();
  // Counted as open while Save runs, so nested values and objects see the added depth. The object
  // leaves level_ alone; Save must balance its DefineBegin and DefineEnd calls for the closing tag
  // to line up with the opening one.
  ++open_elements_;
  persistent.Save(*this);
  WriteLine("</object>");
  --open_elements_;
}

TTranslatedXMLWriter::TTranslatedXMLWriter() : translations_(MakeRef<TAdvStringMatch>()) {
  translations_->SetForced(true);
}

void TTranslatedXMLWriter::AddTranslation(std::string_view class_name,
                                          std::string_view written_name) {
  translations_->SetMatch(class_name, written_name);
}

std::string TTranslatedXMLWriter::StoredClassName(const TAdvObject& object) const {
  const std::string& translated = translations_->GetMatch(object.ClassName());
  // An empty match means no translation, so the class's own name is written. Adding a translation
  // to an empty name therefore has the same effect as adding none.
  return translated.empty() ? inherited::StoredClassName(object) : translated;
}
