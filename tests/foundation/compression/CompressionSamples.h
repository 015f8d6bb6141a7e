#pragma once

// Compressed samples made on the spot with zlib and libbzip2, for the tests
// and benchmarks of the compression readers.

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include <bzlib.h>
#include <zlib.h>

#include "foundation/streams/AdvMemories.h"

namespace samples {

// Log-like text: lines that repeat their shape with varying numbers, so it
// compresses like real logs (about 5:1).
inline std::string LogText(std::size_t size, uint32_t seed = 1) {
  std::mt19937 random(seed);
  static const char* const kPaths[] = {"/index.html", "/images/logo.png", "/api/v1/items",
                                       "/search?q=weather", "/css/site.css"};
  std::string text;
  text.reserve(size + 200);
  while (text.size() < size) {
    text += "10.0." + std::to_string(random() % 256) + "." + std::to_string(random() % 256) +
            " - - [12/Mar/2004:10:" + std::to_string(10 + random() % 50) + ":" +
            std::to_string(10 + random() % 50) + " +0100] \"GET " + kPaths[random() % 5] +
            " HTTP/1.1\" 200 " + std::to_string(random() % 50000) + "\r\n";
  }
  text.resize(size);
  return text;
}

// Bytes that do not compress.
inline std::string RandomBytes(std::size_t size, uint32_t seed = 7) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Deflates `plain` with the given window bits (15 zlib, -15 raw, 31 gzip) and
// level; `header` is set on gzip output when given.
inline std::string Deflate(const std::string& plain, int window_bits, int level = 6,
                           gz_header* header = nullptr) {
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  if (header) deflateSetHeader(&zs, header);
  std::string out(deflateBound(&zs, plain.size()) + 4096, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  zs.avail_in = static_cast<uInt>(plain.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

inline std::string ZLibBlock(const std::string& plain) { return Deflate(plain, 15); }
inline std::string RawDeflate(const std::string& plain) { return Deflate(plain, -15); }

// The optional fields of a gzip member header.
struct GzipFields {
  std::string name;     // FNAME when not empty
  std::string comment;  // FCOMMENT when not empty
  std::string extra;    // FEXTRA when not empty
  bool header_crc = false;
  bool text = false;
  int level = 6;

  GzipFields& Name(std::string value) {
    name = std::move(value);
    return *this;
  }
  GzipFields& Comment(std::string value) {
    comment = std::move(value);
    return *this;
  }
  GzipFields& Extra(std::string value) {
    extra = std::move(value);
    return *this;
  }
  GzipFields& HeaderCrc() {
    header_crc = true;
    return *this;
  }
  GzipFields& Text() {
    text = true;
    return *this;
  }
  GzipFields& Level(int value) {
    level = value;
    return *this;
  }
};

inline std::string GzipMember(const std::string& plain, const GzipFields& fields = {}) {
  gz_header header{};
  header.text = fields.text;
  header.time = 1078993800;
  header.os = 3;
  header.extra = fields.extra.empty()
                     ? Z_NULL
                     : reinterpret_cast<Bytef*>(const_cast<char*>(fields.extra.data()));
  header.extra_len = static_cast<uInt>(fields.extra.size());
  header.name = fields.name.empty()
                    ? Z_NULL
                    : reinterpret_cast<Bytef*>(const_cast<char*>(fields.name.c_str()));
  header.comment = fields.comment.empty()
                       ? Z_NULL
                       : reinterpret_cast<Bytef*>(const_cast<char*>(fields.comment.c_str()));
  header.hcrc = fields.header_crc;
  return Deflate(plain, 31, fields.level, &header);
}

inline std::string Bzip2Stream(const std::string& plain, int block_size = 9) {
  auto size = static_cast<unsigned>(plain.size() + plain.size() / 100 + 600);
  std::string out(size, '\0');
  int result = BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(plain.data()),
                                        static_cast<unsigned>(plain.size()), block_size, 0, 0);
  if (result != BZ_OK) throw std::runtime_error("BZ2_bzBuffToBuffCompress");
  out.resize(size);
  return out;
}

// A memory stream holding `bytes`, positioned at 0.
inline TRef<TAdvMemory> MemoryOf(const std::string& bytes) {
  auto memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(bytes.size()));
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  memory->SetPosition(0);
  return memory;
}

}  // namespace samples
