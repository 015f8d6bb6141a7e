/*
 * Builds a block list in memory and writes it to disk in one step at the end. Begin clears the
 * gathered text and adds the opening lines, WriteItem adds a line for an item, and End adds the
 * closing lines and hands the whole text to the file replacement. The open flag, set and cleared
 * in the base class, ties these steps together. The two families treat unsuitable input
 * differently: the URL sets repair an item's text so that it fits XML, while the hosts file leaves
 * the item out and counts it.
 */
#include "app/BlockListExporters.h"

#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/FileReplacements.h"
#include "foundation/support/Utf8Characters.h"
#include "foundation/support/Windows1252.h"
#include "platform/Hosts.h"

namespace {

// The longest host name a resolver takes.
constexpr size_t kBlockListMaxHostName = 253;

// Plain range comparisons keep the answer independent of the locale and refuse bytes above 127,
// whether char is signed or not. An underscore is refused too.
bool IsBlockListHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

std::string JoinBlockListLine(std::string_view before, std::string_view value,
                              std::string_view after) {
  std::string line;
  line.reserve(before.size() + value.size() + after.size());
  line.append(before).append(value).append(after);
  return line;
}

// An item as the text of a URL-set element of a UTF-8 XML file: '&', '<' and
// '>' escaped, bytes that are no UTF-8 read as Windows-1252 (as the text
// reader reads them), the characters XML cannot hold (the controls but tab,
// CR and LF, U+FFFE and U+FFFF) dropped, so the file is well-formed whatever
// the log held.
std::string UrlSetElementText(std::string_view item) {
  std::string text;
  text.reserve(item.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(item.data());
  const auto* end = bytes + item.size();
  // The loop header has no step: each branch moves p on by the bytes it has used, and a new branch
  // must do the same or the loop never ends.
  for (const uint8_t* p = bytes; p < end;) {
    const uint8_t byte = *p;
    if (byte < 0x80) {
      ++p;
      if (byte == '&') {
        text += "&amp;";
      } else if (byte == '<') {
        text += "&lt;";
      } else if (byte == '>') {
        text += "&gt;";
      } else if (byte >= 0x20 || byte == '\t' || byte == '\r' || byte == '\n') {
        // Other control characters, NUL among them, match no branch and so vanish from the text.
        text += static_cast<char>(byte);
      }
      continue;
    }
    const int length = Utf8SequenceLength(p, end);
    if (length > 0) {
      // U+FFFE and U+FFFF are the bytes EF BF BE and EF BF BF. Testing the length first keeps p[1]
      // and p[2] inside the item.
      const bool noncharacter = length == 3 && p[0] == 0xEF && p[1] == 0xBF && p[2] >= 0xBE;
      if (!noncharacter) text.append(reinterpret_cast<const char*>(p), length);
      p += length;
      continue;
    }
    char utf8[4];
    // Only the one byte is converted, and decoding starts afresh at the next. A lone E9, for
    // example, is code point U+00E9 and goes out as C3 A9. Four bytes hold the longest UTF-8
    // sequence.
    text.append(utf8, AppendUtf8(utf8, Windows1252CodePoint(byte)));
    ++p;
  }
  return text;
}

}  // namespace

// --- TBlockListExporter ---

TRef<TBlockListExporter> TBlockListExporter::CreateExporter(const TAdvClassInfo& exporter_class,
                                                            std::string_view list_name,
                                                            std::string_view file_name,
                                                            std::string_view parameter) {
  // The ancestry test is what makes the static_cast below valid, and a class without a create
  // function cannot be instantiated. Both cases must be refused before CreateInstance.
  if (!exporter_class.InheritsFrom(TBlockListExporter::ClassInfo()) ||
      !exporter_class.create) {
    throw EAdvanced("CreateExporter",
                    std::string("Not a block-list exporter: ") + exporter_class.name);
  }
  TRef<TBlockListExporter> exporter(
      static_cast<TBlockListExporter*>(exporter_class.CreateInstance()));
  // The instance is made from run-time class information, without constructor arguments, so the
  // names and the parameter are filled in here, before the caller can run Begin.
  exporter->list_name_ = list_name;
  exporter->file_name_ = file_name;
  exporter->parameter_ = parameter;
  return exporter;
}

void TBlockListExporter::Begin() {
  text_.clear();
  open_ = true;
}

void TBlockListExporter::End() {
  if (!open_) return;
  open_ = false;
  // The exporter is closed and emptied before the save. If saving raises an error, the list is
  // gone and another End does nothing; the caller has to start again from Begin.
  const std::string text = std::move(text_);
  text_.clear();
  SaveFileReplacing(
      file_name_, kDocumentMode,
      [&text](TAdvFile& file) {
        if (!text.empty()) file.Write(text.data(), static_cast<int32_t>(text.size()));
      },
      "End");
}

void TBlockListExporter::WriteLine(std::string_view text, int32_t indent) {
  // The indent must not be negative: converted to size_t it would become a huge count.
  text_.append(static_cast<size_t>(indent), ' ');
  text_.append(text);
  text_.append("\r\n");
}

void TBlockListExporter::CheckOpen(const char* method) const {
  if (!open_) Error(method, "Not open");
}

// --- TISAURLSetExporter ---

void TISAURLSetExporter::Begin() {
  // The base class clears the text, so it has to run before the first WriteLine; called later, it
  // would wipe the header.
  inherited::Begin();
  const std::string edition = GetEdition();
  // The edition text alone selects the optional header lines: "16" gets Build, ExportItemScope and
  // DNSName, "32" only DNSName, and "80" none of them.
  const bool is_2006_standard = edition == "16";
  WriteLine(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  WriteLine(
      R"(<fpc4:Root xmlns:fpc4="http://schemas.microsoft.com/isa/config-4" )"
      R"(xmlns:dt="urn:schemas-microsoft-com:datatypes" StorageName="FPC" StorageType="0">)");
  if (is_2006_standard) WriteLine(R"(<fpc4:Build dt:dt="string">5.0.5604.100</fpc4:Build>)", 2);
  WriteLine(R"(<fpc4:Comment dt:dt="string"/>)", 2);
  WriteLine(JoinBlockListLine(R"(<fpc4:Edition dt:dt="int">)", edition, "</fpc4:Edition>"), 2);
  WriteLine(
      R"(<fpc4:ExportItemClassCLSID dt:dt="string">{AA2E238A-0B11-4EF8-9257-DA4864F87A5A})"
      R"(</fpc4:ExportItemClassCLSID>)",
      2);
  if (is_2006_standard) WriteLine(R"(<fpc4:ExportItemScope dt:dt="int">0</fpc4:ExportItemScope>)", 2);
  WriteLine(
      R"(<fpc4:ExportItemStorageName dt:dt="string">{8E0379B2-EE85-448D-B330-6F2252EB6197})"
      R"(</fpc4:ExportItemStorageName>)",
      2);
  WriteLine(JoinBlockListLine(R"(<fpc4:IsaXmlVersion dt:dt="string">)", GetVersion(),
                              "</fpc4:IsaXmlVersion>"),
            2);
  WriteLine(R"(<fpc4:OptionalData dt:dt="int">12</fpc4:OptionalData>)", 2);
  WriteLine(R"(<fpc4:Upgrade dt:dt="boolean">0</fpc4:Upgrade>)", 2);
  WriteLine(R"(<fpc4:Arrays StorageName="Arrays" StorageType="0">)", 2);
  WriteLine(
      R"(<fpc4:Array StorageName="{7C3B2C8E-C4BD-4F7F-B19F-7D5C1D83158F}" StorageType="0">)", 4);
  WriteLine(R"(<fpc4:Components dt:dt="int">-1</fpc4:Components>)", 6);
  if (edition == "32" || is_2006_standard) WriteLine(R"(<fpc4:DNSName dt:dt="string"/>)", 6);
  WriteLine(R"(<fpc4:Name dt:dt="string"/>)", 6);
  WriteLine(R"(<fpc4:RuleElements StorageName="RuleElements" StorageType="0">)", 6);
  WriteLine(R"(<fpc4:URLSets StorageName="URLSets" StorageType="0">)", 8);
  // This StorageName repeats the identifier written as ExportItemStorageName in the header, so the
  // two lines should stay equal.
  WriteLine(
      R"(<fpc4:URLSet StorageName="{8E0379B2-EE85-448D-B330-6F2252EB6197}" StorageType="1">)",
      10);
  // The list name is the program's own ("Block list"), written as it stands.
  WriteLine(JoinBlockListLine(R"(<fpc4:Name dt:dt="string">)", ListName(), "</fpc4:Name>"), 12);
  WriteLine(R"(<fpc4:Predefined dt:dt="boolean">0</fpc4:Predefined>)", 12);
  WriteLine("<fpc4:URLStrings>", 12);
}

void TISAURLSetExporter::WriteItem(std::string_view item) {
  CheckOpen("WriteItem");
  WriteLine(JoinBlockListLine(R"(<fpc4:Str dt:dt="string">)", UrlSetElementText(item), "</fpc4:Str>"),
            14);
}

void TISAURLSetExporter::End() {
  // The closing tags mirror the elements Begin left open, innermost first, with the same indents.
  // They must be added before the inherited End, which takes the text away and saves it. Without
  // the test, a second End would gather tags in a closed exporter.
  if (IsOpen()) {
    WriteLine("</fpc4:URLStrings>", 12);
    WriteLine("</fpc4:URLSet>", 10);
    WriteLine("</fpc4:URLSets>", 8);
    WriteLine("</fpc4:RuleElements>", 6);
    WriteLine("</fpc4:Array>", 4);
    WriteLine("</fpc4:Arrays>", 2);
    WriteLine("</fpc4:Root>");
  }
  inherited::End();
}

// --- THostsFileExporter ---

bool IsBlockableHostName(std::string_view item) {
  if (item.empty() || item.size() > kBlockListMaxHostName) return false;
  for (char c : item) {
    if (!IsBlockListHostCharacter(c)) return false;
  }
  return true;
}

void THostsFileExporter::Begin() {
  // Checked before anything changes, so a refused address leaves the earlier count, text and open
  // state as they were.
  if (!platform::IsNumericAddress(Parameter())) {
    Error("Begin", "Not an IP address: " + Parameter());
  }
  skipped_ = 0;
  inherited::Begin();
  WriteLine("# BEGIN BLOCK LIST");
  WriteLine(JoinBlockListLine("# \"", ListName(), "\" - Exported by Vorlex"));
}

void THostsFileExporter::WriteItem(std::string_view item) {
  CheckOpen("WriteItem");
  if (!IsBlockableHostName(item)) {
    ++skipped_;
    return;
  }
  WriteLine(JoinBlockListLine(Parameter(), "\t", item));
}

void THostsFileExporter::End() {
  if (IsOpen()) WriteLine("# END BLOCK LIST");
  inherited::End();
}
