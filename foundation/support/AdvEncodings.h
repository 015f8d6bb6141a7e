#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Textual forms of bytes and texts: Base64 (RFC 4648, basic alphabet, '='
// padding, no line breaks), uuencoded lines, quoted-printable, HTML/XML
// escaping, URL percent-encoding and the doubling of '&' in captions.
//
// None of these routines keeps state or raises. The decoders take outside
// input: they read only the given length and write only within the stated
// buffer sizes; malformed input gives the outputs described below.

// 4 x ceiling(count / 3): the characters that Base64EncodeBlock writes.
std::size_t Base64EncodedLength(std::size_t count);

// Encodes `count` bytes into `buffer` (which must hold
// Base64EncodedLength(count) characters; no terminator is written). Every
// three bytes give four characters, high bits first; a last group of one byte
// gives two characters and "==", of two bytes three characters and "=".
// Answers the number of characters written.
std::size_t Base64EncodeBlock(const void* bytes, char* buffer, std::size_t count);

// Decodes `length` characters of Base64 text into `buffer`. Characters
// outside the alphabet are skipped; '=' ends the data. Four alphabet
// characters give three bytes; a last group of two characters gives one byte
// and of three characters two (a lone last character gives none). The buffer
// must hold three bytes for every four characters, rounded up
// (3 x ceiling(length / 4)). Answers the number of bytes written.
std::size_t Base64DecodeBuffer(const char* text, void* buffer, std::size_t length);

// The bytes of one full uuencoded line.
inline constexpr std::size_t kUULineBytes = 45;

// Decodes one uuencoded line of `length` characters (without its line end)
// into `buffer`, which must hold kUULineBytes bytes; all of them are written,
// bits that the line does not carry as 0. Characters with the codes 96 and
// 33..95 carry the values 0 and 1..63; any other character reads as 0. The
// first character is the line's byte count; when it is 45 the next 60
// characters are decoded, otherwise the characters after the first up to the
// line's end, never more than 60. Answers the byte count, at most 45.
std::size_t UUDecodeLine(const char* line, void* buffer, std::size_t length);

// Decodes quoted-printable text: "=" CR LF (a soft line break) gives nothing,
// "=" and two further characters give the byte they spell in hexadecimal
// (a non-hex character counts as the digit 0), every other byte is copied. An
// "=" with fewer than two characters after it, at the end, is dropped
// together with them.
std::string QuotedPrintableDecode(std::string_view text);

// '&' -> "&amp;", '<' -> "&lt;", '>' -> "&gt;"; quotes stay. For element
// content only; see EncodeHTMLAttribute for attribute values.
std::string EncodeHTML(std::string_view text);

// As EncodeHTML, and also '"' -> "&quot;" and '\'' -> "&#39;", so that the
// text is safe inside a quoted attribute value of either kind.
std::string EncodeHTMLAttribute(std::string_view text);

// "&lt;" -> '<', then "&gt;" -> '>', then "&amp;" -> '&' (case-sensitive);
// nothing else is decoded, so "&amp;lt;" gives "&lt;".
std::string DecodeHTML(std::string_view text);

// Letters, digits and '%', '.', '/', ':', ';', '?' stay; every other byte
// (blank, '-', '_', '=', '&' and bytes above 127 included) becomes '%' and two
// upper-case hex digits. '%' itself is not encoded, so "100%" stays as it is.
std::string URLEncode(std::string_view text);

// '%' and two hex digits give that byte; a '%' followed by two characters that
// are not both hex digits is dropped together with them; a '%' at the end or
// followed by only one character is dropped with it. '+' stays.
std::string DecodeURL(std::string_view text);

// Every '&' -> "&&", so that captions show the character instead of taking it
// as the accelerator mark.
std::string EscapeAmpersands(std::string_view text);

// Every "&&" -> '&', scanning from the left ("&&&" gives "&&").
std::string UnescapeAmpersands(std::string_view text);
