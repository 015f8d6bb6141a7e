// The build's last step for the viewer program: writes the program's size
// into the 32-bit little-endian field at offset 844, where a self-viewing
// report program keeps the offset of its report (foundation/volumes/
// VXRVolumes.h).
//
//   report_stub_size PROGRAM SECTION
//
// The field must lie inside the program's section SECTION, which the program
// reserves for it (ReportStubMain.cpp, ReportStubLayout.ld.in): anywhere else
// the bytes belong to the program's headers or code. The step fails, and so
// the build, when the program is no 64-bit little-endian ELF file, its
// program headers reach the field, or the section is missing, holds no file
// bytes or does not cover bytes 844-847; the message says what to change.
//
// Standard C++ only: it runs on the build machine before anything is tested.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/volumes/VXRBaseOffsets.h"

namespace {

constexpr auto kStubSizePosition = static_cast<std::uint64_t>(kVXRBaseOffsetPosition);
constexpr std::uint64_t kProgramHeaderSize = 56;  // Elf64_Phdr
constexpr std::uint32_t kSectionHoldingNoBytes = 8;  // SHT_NOBITS

std::uint64_t StubLittle(const std::vector<unsigned char>& bytes, std::uint64_t at, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<unsigned>(i)];
  return value;
}

// "844-847", the field's bytes.
std::string StubSizeFieldBytes() {
  return std::to_string(kStubSizePosition) + "-" + std::to_string(kStubSizePosition + 3);
}

int StubSizeFailure(const std::string& program, const std::string& text) {
  std::cerr << "report_stub_size: " << program << ": " << text << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: report_stub_size PROGRAM SECTION\n";
    return 2;
  }
  const std::string program = argv[1];
  const std::string wanted = argv[2];
  std::vector<unsigned char> bytes;
  {
    std::ifstream in(program, std::ios::binary);
    if (!in) return StubSizeFailure(program, "cannot be read");
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.size() < 64 || std::memcmp(bytes.data(), "\x7f" "ELF", 4) != 0 || bytes[4] != 2 ||
      bytes[5] != 1)
    return StubSizeFailure(program, "is no 64-bit little-endian ELF file");
  if (bytes.size() > UINT32_MAX) return StubSizeFailure(program, "is larger than 4 GiB");

  const std::uint64_t headers = StubLittle(bytes, 0x20, 8);       // e_phoff
  const std::uint64_t header_count = StubLittle(bytes, 0x38, 2);  // e_phnum
  const std::uint64_t headers_end = headers + header_count * kProgramHeaderSize;
  if (headers < kStubSizePosition + 4 && headers_end > kStubSizePosition)
    return StubSizeFailure(
        program, "its " + std::to_string(header_count) + " program headers end at byte " +
                     std::to_string(headers_end) + ", over the size field at bytes " + StubSizeFieldBytes() +
                     ": at most " +
                     std::to_string((kStubSizePosition - headers) / kProgramHeaderSize) +
                     " fit; leave out what adds a segment to the viewer program (thread-local "
                     "data, another note or a writable segment of its own)");
  const std::uint64_t table = StubLittle(bytes, 0x28, 8);        // e_shoff
  const std::uint64_t entry_size = StubLittle(bytes, 0x3a, 2);   // e_shentsize
  const std::uint64_t count = StubLittle(bytes, 0x3c, 2);        // e_shnum
  const std::uint64_t names_index = StubLittle(bytes, 0x3e, 2);  // e_shstrndx
  if (entry_size < 64 || names_index >= count || table > bytes.size() ||
      count * entry_size > bytes.size() - table)
    return StubSizeFailure(program, "has a damaged section table");
  const auto header = [&](std::uint64_t index) { return table + index * entry_size; };
  const std::uint64_t names = StubLittle(bytes, header(names_index) + 0x18, 8);
  const std::uint64_t names_size = StubLittle(bytes, header(names_index) + 0x20, 8);
  if (names > bytes.size() || names_size > bytes.size() - names)
    return StubSizeFailure(program, "has a damaged section name table");

  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t name = StubLittle(bytes, header(i), 4);
    if (name >= names_size) continue;
    const char* text = reinterpret_cast<const char*>(bytes.data() + names + name);
    if (std::string(text, strnlen(text, names_size - name)) != wanted) continue;
    const std::uint64_t type = StubLittle(bytes, header(i) + 4, 4);
    const std::uint64_t offset = StubLittle(bytes, header(i) + 0x18, 8);
    const std::uint64_t size = StubLittle(bytes, header(i) + 0x20, 8);
    if (type == kSectionHoldingNoBytes || offset > kStubSizePosition ||
        offset + size < kStubSizePosition + 4)
      return StubSizeFailure(program, "section " + wanted + " (file bytes " +
                                          std::to_string(offset) + " to " +
                                          std::to_string(offset + size) +
                                          ") does not hold bytes " + StubSizeFieldBytes() +
                                          ": link the program with lld and the script "
                                          "ReportStubLayout.ld.in puts the section by");
    const auto total = static_cast<std::uint32_t>(bytes.size());
    const unsigned char field[4] = {static_cast<unsigned char>(total),
                                    static_cast<unsigned char>(total >> 8),
                                    static_cast<unsigned char>(total >> 16),
                                    static_cast<unsigned char>(total >> 24)};
    std::fstream out(program, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(kStubSizePosition));
    out.write(reinterpret_cast<const char*>(field), 4);
    out.close();
    if (!out) return StubSizeFailure(program, "cannot be written");
    return 0;
  }
  return StubSizeFailure(program, "has no section " + wanted);
}
