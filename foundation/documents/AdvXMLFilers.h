#pragma once

// The XML form of the filers: the same Define lists as the tagged form
// (AdvFilers.h), written as indented XML text. The document files and the
// storage headers are in this form, so its layout is fixed to the byte.
//
// Layout: one line per value, each line 2 x level blanks, the text and CR LF;
// no XML declaration and no element around the root object:
//
//   value   := "<" element " name=\"" key "\">" text "</" element ">"
//            | "<string name=\"" key "\"><![CDATA[" EncodeHTML(text) "]]></string>"
//            | "<nil name=\"" key "\"></nil>"
//            | object
//   object  := "<object name=\"" key "\" classname=\"" class "\">"
//              fields, one level deeper, items two levels deeper
//              "</object>"
//   item    := "<item name=\"Item[" n "]\">" fields "</item>"
//
// The key is EncodeHTML of the Field name. Elements and texts by operation:
//
//   DefineBoolean     boolean     "True" or "False"
//   DefineInteger     integer     signed decimal
//   DefineCardinal    integer     unsigned decimal
//   DefineInteger64   integer64   signed decimal
//   DefineInteger16   integer16   the 16 bits as unsigned decimal (0..65535)
//   DefineInteger8    integer8    unsigned decimal (0..255)
//   DefineEnumerated  enumerated  unsigned decimal (0..255)
//   DefineReal        real        RealToString (15 digits, the locale's
//                                 decimal separator, "1E20" for large values)
//   DefineString, DefineShortString, DefineCharacter
//                     string      a CDATA section of EncodeHTML of the text
//   DefineBinary      binary      BytesToHex (two upper-case digits per byte)
//   DefineSet         set         BytesToHex of the set's bytes
//
// Reading takes values in order: keys are not compared, attributes of value
// elements are parsed and dropped. Reals accept "." or "," as the separator,
// a sign and an exponent; a real text that is still not a number reads as 0.
// Integers that are not numbers of their width raise EConvertError; cardinals
// read unsigned (0..4294967295). Binary and set texts take at most the bytes
// the buffer holds, and a character that is no hexadecimal digit raises
// EAdvFiler. A string element may hold plain text instead of a CDATA
// section.
//
// The writer refuses what its reader would: an element nested deeper than
// kXMLMaxDepth raises EAdvFiler "Elements nested deeper than 256 levels cannot
// be read back" before its line is written, so a save to a file fails before
// the file is replaced.
//
// One thread per filer, as for every filer.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvStringMatches.h"
#include "foundation/documents/AdvXMLParsers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"

class TAdvXMLWriter : public TAdvWriter {
  ADV_CLASS(TAdvXMLWriter, TAdvWriter)
  ADV_FILER_OVERLOADS;

  // The current nesting level; starts at 0.
  int32_t Level() const { return level_; }

  // 2 x Level blanks, `text` and CR LF.
  void WriteLine(std::string_view text);

  // The element name says the type; no type bytes are written.
  void DefineValue(TAdvFilerType /*type*/) override {}

  // Level + 1. A pending key "Item[..." also writes the item's open line and
  // adds a level for its content; any other key stays pending.
  void DefineBegin() override;
  // Level - 1. A key "Item[..." also writes "</item>" and takes a level off.
  void DefineEnd() override;
  void DefineInteger(int32_t& value) override;
  void DefineInteger64(int64_t& value) override;
  void DefineCardinal(uint32_t& value) override;
  void DefineInteger16(int16_t& value) override;
  void DefineInteger8(uint8_t& value) override;
  void DefineReal(double& value) override;
  void DefineBoolean(bool& value) override;
  void DefineCharacter(char& value) override;
  // The whole text (nothing is cut on writing).
  void DefineShortString(std::string& value) override;
  void DefineString(std::string& value) override;
  void DefineBinary(void* buffer, int32_t count) override;
  void DefineEnumerated(uint8_t& value) override;
  void DefineSet(void* value, int32_t size) override;
  // Writes nothing: the class name is an attribute of the object's line.
  void DefineClass(std::string& /*name*/) override {}
  // No object: the nil line. Otherwise the object's open line with its real
  // class name (ClassName), its Save, and "</object>". The object must be a
  // TAdvPersistent.
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) override;

 protected:
  // The class name written for `object`; its real class name here.
  virtual std::string StoredClassName(const TAdvObject& object) const;

 private:
  // Raises when one more element would nest deeper than the reader takes.
  void CheckDepth(const char* method) const;
  void BeginLine();
  void EndLine();
  // Appends the pending key, encoded, and clears it.
  void AppendKey();
  // One value line: <element name="key">text</element>.
  void WriteValue(std::string_view element, std::string_view text);
  void WriteUnsigned(std::string_view element, uint64_t value);
  void WriteSigned(std::string_view element, int64_t value);
  void WriteString(std::string_view text);
  void WriteHex(std::string_view element, const void* data, int32_t count);

  int32_t level_ = 0;
  int32_t open_elements_ = 0;  // object and item elements written and not closed
  std::string line_;           // the line being built, reused
};

class TAdvXMLReader : public TAdvReader {
  ADV_CLASS(TAdvXMLReader, TAdvReader)
  ADV_FILER_OVERLOADS;

  TAdvXMLReader();

  // The attributes of the last object tag read; an absent one reads as the
  // empty text. Owned.
  TAdvXMLAttributes& Attributes() const { return *attributes_; }
  // The parser over the reader's stream. Owned.
  TAdvXMLParser& Parser() const { return *parser_; }

  // Gives the stream to the parser too.
  void SetStream(TAdvStream* stream) override;
  // The stream's BytesLeft plus what the parser read ahead; -1 when unknown.
  int64_t StreamBytesLeft() const override;

  // End (9) for a close tag or an empty tag name, otherwise the type whose
  // name the next tag has (Unknown for "item" and comments, Object for
  // "object"). The tag is peeked, not consumed.
  TAdvFilerType Peek() override;
  // The element name says the type; nothing is read.
  void DefineValue(TAdvFilerType /*expected*/) override {}

  // A pending key whose first five characters are "Item[" (ignoring case)
  // reads the item's open or close tag; otherwise nothing is read.
  void DefineBegin() override;
  void DefineEnd() override;
  void DefineInteger(int32_t& value) override;
  void DefineInteger64(int64_t& value) override;
  // 0..4294967295; a negative text down to -2147483648 is taken as its
  // 32-bit pattern.
  void DefineCardinal(uint32_t& value) override;
  // The low 16 bits of a 32-bit integer text: "65535" reads as -1.
  void DefineInteger16(int16_t& value) override;
  void DefineInteger8(uint8_t& value) override;
  void DefineReal(double& value) override;
  // True when the text is "True", ignoring case.
  void DefineBoolean(bool& value) override;
  // The first character, 0 for the empty text.
  void DefineCharacter(char& value) override;
  // As DefineString, cut to 255 bytes at a character boundary.
  void DefineShortString(std::string& value) override;
  void DefineString(std::string& value) override;
  // At most `count` bytes and at most half the text's length; bytes beyond
  // are left as they were. A digit pair read that is not hexadecimal raises
  // "Invalid hexadecimal digit".
  void DefineBinary(void* buffer, int32_t count) override;
  // The same bytes as DefineBinary, as many as the text holds.
  void DefineBinaryBytes(std::string& bytes, int32_t count) override;
  void DefineEnumerated(uint8_t& value) override;
  // At most `size` bytes; a shorter text fills the first bytes, an odd last
  // digit being the high half of its byte. Hexadecimal digits only.
  void DefineSet(void* value, int32_t size) override;
  // The "object" open tag with its attributes; `name` is its "classname"
  // attribute (empty when absent).
  void DefineClass(std::string& name) override;
  // An "object" element: its class name (DefineClass). A held object must
  // match it (Factory().Matches, so a registered alias matches too) and is
  // loaded in place; an empty variable gets a new object made through the
  // factory, which must be of class `expected` or a descendant and
  // persistent. A "nil" element (read whole first) releases the held object
  // and empties the variable. A close tag next (a file written before the field existed)
  // reads nothing and leaves the variable as it was; any other element
  // raises "Expected an object or nil but found '%s'".
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) override;

 private:
  // Reads one value element into text_ (plain text, or a string's content).
  const std::string& ReadValue(std::string_view element);
  const std::string& ReadString();

  TRef<TAdvXMLAttributes> attributes_;
  TRef<TAdvXMLParser> parser_;
  std::string text_;  // the last value's text, reused
};

// Writes objects of some classes under other class names.
class TTranslatedXMLWriter : public TAdvXMLWriter {
  ADV_CLASS(TTranslatedXMLWriter, TAdvXMLWriter)

  TTranslatedXMLWriter();

  // Class name to written name; absent names read as empty. Owned.
  TAdvStringMatch& Translations() const { return *translations_; }
  // Objects of class `class_name` are written as `written_name`.
  void AddTranslation(std::string_view class_name, std::string_view written_name);

 protected:
  // The translation of the real class name when it is not empty.
  std::string StoredClassName(const TAdvObject& object) const override;

 private:
  TRef<TAdvStringMatch> translations_;
};

// Reads objects stored under some class names as other classes.
class TTranslatedXMLReader : public TAdvXMLReader {
  ADV_CLASS(TTranslatedXMLReader, TAdvXMLReader)

  TTranslatedXMLReader();

  // Stored name to class name; absent names read as empty. Owned.
  TAdvStringMatch& Translations() const { return *translations_; }
  // Objects stored as `stored_name` are made and matched as `class_name`.
  void AddTranslation(std::string_view stored_name, std::string_view class_name);

  // The stored class name, or its translation when that is not empty.
  void DefineClass(std::string& name) override;

 private:
  TRef<TAdvStringMatch> translations_;
};
