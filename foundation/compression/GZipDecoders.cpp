/*
 * Decodes gzip members one after another into the caller's buffer. Start parses the first header
 * and readies inflate, and Decode then inflates while keeping the CRC and length. When a member's
 * deflate data ends, EndMember checks its trailer and either finishes or readies the next member,
 * so one Decode call can span several. Header, data and trailer are all read through the one
 * cursor in the zlib record. Faults go to source_, whose error calls do not return.
 */
#include "foundation/compression/GZipDecoders.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

namespace {

constexpr uint8_t kId1 = 0x1F;
constexpr uint8_t kId2 = 0x8B;
constexpr uint8_t kDeflate = 8;
constexpr uint8_t kHeaderCrc = 0x02;
constexpr uint8_t kExtra = 0x04;
constexpr uint8_t kName = 0x08;
constexpr uint8_t kComment = 0x10;

constexpr const char* kInvalidFormat = "Invalid format";
constexpr const char* kUnsupported = "Unsupported compression algorithm used";
constexpr const char* kTruncated = "Unexpected end of compressed data.";
constexpr const char* kCrcMismatch = "CRC error in compressed data.";
constexpr const char* kLengthMismatch = "Length error in compressed data.";

}  // namespace

GZipDecoder::GZipDecoder(GZipSource& source)
    : source_(source), input_(std::make_unique<uint8_t[]>(kInputSize)) {}

void GZipDecoder::Start() {
  z_stream& zs = inflater_.Record();
  zs.next_in = input_.get();
  zs.avail_in = 0;
  pulled_ = 0;
  // Stays idle while the header is parsed, so after a bad header Decode yields nothing.
  state_ = State::kIdle;
  header_ = GZipHeader{};
  ReadHeader(header_, "Open");
  // Bytes pulled less bytes still unread gives the offset: after a first refill of 65536 and a
  // plain 10-byte header, 65526 remain and the data starts at 10.
  data_start_ = pulled_ - zs.avail_in;
  BeginData();
}

void GZipDecoder::Stop() {
  inflater_.End();
  state_ = State::kIdle;
}

void GZipDecoder::BeginData() {
  // The input cursor lives in the record; a restart must not lose it.
  z_stream& zs = inflater_.Record();
  Bytef* next_in = zs.next_in;
  uInt avail_in = zs.avail_in;
  int result = inflater_.Restart();
  if (result != Z_OK) source_.DataError(ZLibMessage(result));
  zs.next_in = next_in;
  zs.avail_in = avail_in;
  // The trailer covers its own member alone, so both values start again for each one.
  crc_ = 0;
  length_ = 0;
  state_ = State::kData;
}

bool GZipDecoder::Refill() {
  z_stream& zs = inflater_.Record();
  int32_t got = source_.ReadCompressed(input_.get(), kInputSize);
  zs.next_in = input_.get();
  // A negative count would turn into a huge unsigned one, so it is taken as no input.
  zs.avail_in = static_cast<uInt>(std::max(got, 0));
  pulled_ += zs.avail_in;
  return zs.avail_in > 0;
}

bool GZipDecoder::NextByte(uint8_t& byte) {
  z_stream& zs = inflater_.Record();
  if (zs.avail_in == 0 && !Refill()) return false;
  byte = *zs.next_in++;
  --zs.avail_in;
  return true;
}

uint32_t GZipDecoder::NextInteger(int width, const char* method) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    uint8_t byte = 0;
    if (!NextByte(byte)) source_.FormatError(method, kInvalidFormat);
    // The lowest byte comes first: 0x34 then 0x12 gives 0x1234. A width above 4 would shift past
    // the 32 bits.
    value |= uint32_t{byte} << (8 * i);
  }
  return value;
}

void GZipDecoder::Skip(uint32_t count, const char* method) {
  z_stream& zs = inflater_.Record();
  while (count > 0) {
    if (zs.avail_in == 0 && !Refill()) source_.FormatError(method, kInvalidFormat);
    // A field may cross refills: skipping 5000 bytes with 1000 buffered takes 1000, refills, and
    // goes on with the other 4000.
    uInt step = std::min<uInt>(zs.avail_in, count);
    zs.next_in += step;
    zs.avail_in -= step;
    count -= step;
  }
}

std::string GZipDecoder::NextText(const char* method) {
  std::string text;
  uint8_t byte = 0;
  while (true) {
    if (!NextByte(byte)) source_.FormatError(method, kInvalidFormat);
    if (byte == 0) return text;
    // Bytes over the limit are still consumed up to the zero, so the cursor ends at the next
    // header field.
    if (text.size() < GZipHeader::kMaxText) text.push_back(static_cast<char>(byte));
  }
}

void GZipDecoder::ReadHeader(GZipHeader& header, const char* method) {
  uint8_t fixed[10];
  for (uint8_t& byte : fixed) {
    if (!NextByte(byte)) source_.FormatError(method, kInvalidFormat);
  }
  header.id1 = fixed[0];
  header.id2 = fixed[1];
  header.method = fixed[2];
  header.flags = fixed[3];
  header.modified = uint32_t{fixed[4]} | uint32_t{fixed[5]} << 8 | uint32_t{fixed[6]} << 16 |
                    uint32_t{fixed[7]} << 24;
  header.extra_flags = fixed[8];
  header.os = fixed[9];
  if (header.id1 != kId1 || header.id2 != kId2) source_.FormatError(method, kInvalidFormat);
  if (header.method != kDeflate) source_.FormatError(method, kUnsupported);
  // The optional fields carry no tags, so they must be read in this order: extra, name, comment,
  // header CRC. Skipping or swapping one would misread those after it.
  if (header.flags & kExtra) Skip(NextInteger(2, method), method);
  if (header.flags & kName) header.name = NextText(method);
  if (header.flags & kComment) header.comment = NextText(method);
  if (header.flags & kHeaderCrc) header.header_crc = static_cast<uint16_t>(NextInteger(2, method));
}

void GZipDecoder::EndMember() {
  uint32_t trailer[2];
  for (uint32_t& value : trailer) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t byte = 0;
      // Raw inflate stops at the end of the deflate data, leaving these eight bytes to be read
      // here. Running out now is a data fault, whereas in a header it is a format fault.
      if (!NextByte(byte)) source_.DataError(kTruncated);
      value |= uint32_t{byte} << (8 * i);
    }
  }
  if (trailer[0] != crc_) source_.DataError(kCrcMismatch);
  if (trailer[1] != length_) source_.DataError(kLengthMismatch);
  if (!AtNextMember()) {
    state_ = State::kEnd;
    return;
  }
  // A separate header keeps header_ holding the first member's fields, which Header() returns.
  GZipHeader next;
  ReadHeader(next, "Read");
  BeginData();
}

bool GZipDecoder::AtNextMember() {
  z_stream& zs = inflater_.Record();
  bool padding = false;
  uint8_t byte;
  while (NextByte(byte)) {
    if (byte == 0) {
      padding = true;
      continue;
    }
    // Another member may follow directly but not after padding: 1F straight after a trailer starts
    // a header, while 00 1F is a fault.
    if (padding) source_.FormatError("Read", kInvalidFormat);
    // Give the byte back: it is the first of the next header.
    --zs.next_in;
    ++zs.avail_in;
    return true;
  }
  return false;
}

int32_t GZipDecoder::Decode(uint8_t* out, int32_t count) {
  z_stream& zs = inflater_.Record();
  int32_t produced = 0;
  // EndMember may change state_ inside this loop. It stays kData when another member follows, and
  // kEnd stops the loop with fewer than count bytes.
  while (produced < count && state_ == State::kData) {
    if (zs.avail_in == 0 && !Refill()) source_.DataError(kTruncated);
    uInt room = static_cast<uInt>(count - produced);
    uInt avail_in = zs.avail_in;
    zs.next_out = out + produced;
    zs.avail_out = room;
    int result = inflate(&zs, Z_NO_FLUSH);
    uInt made = room - zs.avail_out;
    if (made > 0) {
      crc_ = static_cast<uint32_t>(crc32(crc_, out + produced, made));
      // Unsigned wrap-around is wanted here, as the trailer holds the length mod 2^32.
      length_ += made;
      produced += static_cast<int32_t>(made);
    }
    if (result == Z_STREAM_END) {
      EndMember();
    } else if (result != Z_OK) {
      source_.DataError(ZLibMessage(result));
    } else if (made == 0 && zs.avail_in == avail_in) {
      // zlib answers Z_BUF_ERROR when it cannot move; never spin on it.
      source_.DataError(ZLibMessage(Z_BUF_ERROR));
    }
  }
  return produced;
}
