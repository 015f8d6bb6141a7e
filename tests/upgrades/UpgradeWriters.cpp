/*
 * Builds old data files in memory for the upgrade tests, from single numbers up to a whole file.
 * DataFileBytes drives the path: HitsStream packs the hit records into pages and notes where each
 * page starts, ObjectStream puts those positions among the tagged values written through TTagged,
 * and BlockStream cuts the bytes into blocks and compresses them. The hits have to be packed
 * before the object stream is built, although they follow it in the file. Lengths are cast to the
 * width of their field without a check, so callers must keep them in range.
 */
#include "tests/upgrades/UpgradeWriters.h"

#include <cstring>
#include <map>

namespace upgrade_writers {

namespace {

void PutWord16LE(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Writes sizeof(T) bytes in the machine's own order, so it relies on a little-endian machine. The
// argument's type fixes the field's width, hence the casts at some calls.
template <class T>
void PutLittle(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

}  // namespace

// Output is the flag byte, then groups of a two-byte control word and up to 16 items: plain bytes,
// copies of earlier text, or runs. An empty answer means the gain would be under 32 bytes: with n
// at 32 the first check already gives up, as 1 + 32 > 32.
std::string CompressLZRW1(std::string_view in) {
  const std::size_t n = in.size();
  if (n == 0) return {};
  std::vector<int16_t> table(32768, -1);
  std::string out(1, '\x40');
  std::size_t control_at = 0;
  uint16_t control = 0;
  int items = 16;  // a new control word before the first item
  const auto give_up = [&] { return out.size() + 32 > n; };
  std::size_t at = 0;
  while (at < n) {
    if (give_up()) return {};
    if (items == 16) {
      // Position 0 holds the flag byte, so a control_at of 0 can only mean that no control word is
      // open yet.
      if (control_at) {
        out[control_at] = static_cast<char>(control >> 8);
        out[control_at + 1] = static_cast<char>(control & 0xFF);
      }
      control_at = out.size();
      out.append(2, '\0');
      control = 0;
      items = 0;
    }
    // A run of at least 16 equal bytes.
    std::size_t run = 1;
    while (at + run < n && run < 4095 && in[at + run] == in[at]) ++run;
    // The count is at most 4095 - 16 = 4079, so the byte after the zero stays below 16. That tells
    // a run from a copy, whose offset of at least 1 leaves a nonzero bit in its upper 12. Twenty
    // equal bytes become 00 00 04 and the byte itself.
    if (run >= 16) {
      control |= static_cast<uint16_t>(0x8000 >> items);
      const std::size_t count = run - 16;
      out += '\0';
      out += static_cast<char>(count >> 8);
      out += static_cast<char>(count & 0xFF);
      out += in[at];
      at += run;
      ++items;
      continue;
    }
    std::size_t length = 0;
    std::size_t offset = 0;
    if (at + 3 < n) {
      const auto b = [&](std::size_t i) { return static_cast<uint8_t>(in[at + i]); };
      const std::size_t key = ((((b(0) * 16u) ^ b(1)) * 16u ^ b(2)) * 16u ^ b(3)) & 0x7FFF;
      // The table holds the last position entered under a key, and different bytes can share a
      // key, so the loop below compares the text itself. Positions from 32768 to 65535 turn
      // negative in int16_t and count as no candidate.
      const int16_t candidate = table[key];
      table[key] = static_cast<int16_t>(at);
      if (candidate >= 0 && at - candidate <= 4095 && at > static_cast<std::size_t>(candidate)) {
        while (length < 18 && at + length < n && in[candidate + length] == in[at + length]) {
          ++length;
        }
        offset = at - candidate;
      }
    }
    // A copy takes two bytes, 12 bits of offset and 4 of length less 3, so it pays from length 3
    // and ends at 18. Offset 100 with length 5 gives 06 42.
    if (length >= 3) {
      control |= static_cast<uint16_t>(0x8000 >> items);
      out += static_cast<char>(offset >> 4);
      out += static_cast<char>(((offset & 15) << 4) | (length - 3));
      at += length;
    } else {
      out += in[at];
      ++at;
    }
    ++items;
  }
  if (give_up()) return {};
  out[control_at] = static_cast<char>(control >> 8);
  out[control_at + 1] = static_cast<char>(control & 0xFF);
  return out;
}

std::string CompressLZW(std::string_view in) {
  // The table as the reader keeps it: strings by slot, slots by hash.
  std::map<std::string, uint16_t> slots;
  std::vector<bool> taken(65536, false);
  // The hash weighs the characters by 7, 49, 343 and so on: A alone goes to 65 * 7 = 455 and AB to
  // 455 + 66 * 49 = 3689.
  const auto home = [](std::string_view s) {
    uint32_t hash = 0, weight = 1;
    for (char c : s) {
      weight *= 7;
      hash += static_cast<uint8_t>(c) * weight;
    }
    return static_cast<int32_t>(hash & 0xFFFF);
  };
  // A code is the slot a string lands in, and taken slots are passed by steps of 1, 2, 3 and so
  // on, so the order of insertions decides the codes. A reader must insert in the same order.
  const auto insert = [&](const std::string& s) {
    int32_t slot = home(s);
    int32_t step = 1;
    while (taken[static_cast<std::size_t>(slot)]) {
      slot += step++;
      if (slot > 65535) slot -= 65536;
    }
    taken[static_cast<std::size_t>(slot)] = true;
    slots[s] = static_cast<uint16_t>(slot);
  };
  for (int b = 0; b < 256; ++b) insert(std::string(1, static_cast<char>(b)));
  std::string out;
  const auto emit = [&](const std::string& s) {
    const uint16_t code = slots.at(s);
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  };
  std::string current;
  for (const char c : in) {
    if (current.size() < 15) {
      const std::string grown = current + c;
      if (slots.contains(grown)) {
        current = grown;
        continue;
      }
      // The string grown by one byte goes in before current is emitted. AAAA gives the codes of A,
      // AA and A, where AA is used right after it was entered.
      if (!current.empty()) insert(grown);
    }
    if (!current.empty()) emit(current);
    current.assign(1, c);
  }
  if (!current.empty()) emit(current);
  return out;
}

std::string RawBlock(uint16_t plain, uint16_t stored, std::string_view data) {
  std::string out;
  PutWord16LE(out, plain);
  PutWord16LE(out, stored);
  out.append(data);
  return out;
}

std::string BlockStream(std::string_view plain, int kind, std::size_t block_size) {
  std::string out;
  for (std::size_t at = 0; at < plain.size(); at += block_size) {
    const std::string_view block = plain.substr(at, block_size);
    const std::string packed = kind == 0 ? CompressLZRW1(block) : CompressLZW(block);
    const auto p = static_cast<uint16_t>(block.size());
    // Equal P and S mark a plain block, so a packed form counts only if it is strictly smaller.
    if (!packed.empty() && packed.size() < block.size()) {
      out += RawBlock(p, static_cast<uint16_t>(packed.size()), packed);
    } else {
      out += RawBlock(p, p, block);
    }
  }
  return out;
}

TTagged& TTagged::Byte(uint8_t value) {
  bytes_ += static_cast<char>(value);
  return *this;
}
TTagged& TTagged::Raw(std::string_view bytes) {
  bytes_.append(bytes);
  return *this;
}
// Leaves the object open: the caller owes one End.
TTagged& TTagged::Object(std::string_view class_name) {
  Byte(7).Byte(static_cast<uint8_t>(class_name.size()));
  bytes_.append(class_name);
  return Begin();
}
TTagged& TTagged::Boolean(bool value) { return Byte(1).Byte(value ? 1 : 0); }
TTagged& TTagged::Integer(int32_t value) {
  Byte(2);
  PutLittle(bytes_, value);
  return *this;
}
// Shares type byte 2 with Integer; the stream does not tell signed from unsigned.
TTagged& TTagged::Cardinal(uint32_t value) {
  Byte(2);
  PutLittle(bytes_, value);
  return *this;
}
TTagged& TTagged::Integer64(int64_t value) {
  Byte(11);
  PutLittle(bytes_, value);
  return *this;
}
TTagged& TTagged::Integer16(int16_t value) {
  Byte(12);
  PutLittle(bytes_, value);
  return *this;
}
TTagged& TTagged::Integer8(uint8_t value) { return Byte(13).Byte(value); }
TTagged& TTagged::Real(double value) {
  Byte(4);
  PutLittle(bytes_, value);
  return *this;
}
TTagged& TTagged::String(std::string_view text) {
  Byte(3);
  PutLittle(bytes_, static_cast<int32_t>(text.size()));
  bytes_.append(text);
  return *this;
}
TTagged& TTagged::ShortString(std::string_view text) {
  Byte(14).Byte(static_cast<uint8_t>(text.size()));
  bytes_.append(text);
  return *this;
}
TTagged& TTagged::Binary(std::string_view bytes) {
  Byte(5);
  PutLittle(bytes_, static_cast<int32_t>(bytes.size()));
  bytes_.append(bytes);
  return *this;
}
TTagged& TTagged::Enumerated(uint8_t value) { return Byte(6).Byte(value); }
TTagged& TTagged::Set16(uint16_t bits) {
  Byte(15);
  PutLittle(bytes_, bits);
  return *this;
}
TTagged& TTagged::Strings(const std::vector<std::string>& texts) {
  Object("TAdvStrings");
  for (const std::string& text : texts) Begin().String(text).End();
  return End();
}
TTagged& TTagged::Integers(const std::vector<int32_t>& values) {
  Object("TAdvIntegers");
  for (const int32_t value : values) Begin().Integer(value).End();
  return End();
}

std::string RecordBytes(const THitRecord& r) {
  std::string out;
  const auto text = [&](const std::string& s) {
    out += static_cast<char>(s.size());
    out += s;
  };
  out += static_cast<char>(r.protocol);
  text(r.user);
  PutLittle(out, r.user_address);
  text(r.site);
  PutLittle(out, r.initiated);
  PutLittle(out, r.duration);
  PutLittle(out, r.size);
  text(r.resource);
  out += static_cast<char>(r.failed ? 1 : 0);
  PutLittle(out, r.content_offset);
  text(r.profile);
  text(r.department);
  text(r.file_type);
  return out;
}

std::string HitsStream(const std::vector<THitRecord>& hits, std::vector<int32_t>& pages) {
  std::string stream;
  pages.clear();
  // 200 hits make two pages, the second with 8 hits and 184 fillers. A page's position is taken
  // before the page is appended and counts stored bytes, not plain ones.
  for (std::size_t first = 0; first < hits.size(); first += 192) {
    std::string page;
    for (std::size_t i = first; i < first + 192; ++i) {
      page += RecordBytes(i < hits.size() ? hits[i] : THitRecord{});  // filler: empty user
    }
    pages.push_back(static_cast<int32_t>(stream.size()));
    stream += BlockStream(page, 0, 32768);
  }
  return stream;
}

std::string ObjectStream(const TDataFile& file, const std::vector<int32_t>& pages,
                         uint32_t capacity) {
  TTagged t;
  t.Begin();
  t.String("Organization").Cardinal(capacity).Integer64(1000).Integer64(2000);
  t.Set16(8158).Enumerated(1).Enumerated(0);
  for (int i = 0; i < 14; ++i) {
    t.Object("TDrilldowns").Real(file.load);
    if (i == 2) {
      int item = 0;
      for (const std::string& name : file.summary_names) {
        t.Begin().Object("TDrilldown").String(name).Cardinal(3).Integer64(10).Integer64(20);
        std::string runs;
        for (uint32_t v : {uint32_t(item), uint32_t(item + 2)}) {
          for (int b = 0; b < 4; ++b) runs += static_cast<char>(v >> (8 * b));
        }
        t.Object("TRange").Integer(1).Binary(runs).Cardinal(item + 3).End();
        t.End().End();
        ++item;
      }
    }
    t.End();
  }
  t.Object("THits").Cardinal(capacity).Integers(pages).End();
  t.Object("TInputs");
  t.Object("TSources");
  for (const TSourceRecord& s : file.sources) {
    t.Begin().Object(s.class_name);
    t.String(s.name).String("Finished").Real(45000.5).Real(45000.75).Boolean(false).Boolean(false);
    t.Cardinal(s.extracted).Cardinal(1).Cardinal(2).Integer64(s.progress_count);
    t.Integer64(s.progress_position).Real(44999.0);
    t.Raw(s.settings);
    t.End().End();
  }
  // The End here closes TSources, so these six numbers belong to it; the two that follow TRequests
  // belong to TInputs.
  t.Real(1.5).Real(0).Real(100).Integer64(10).Integer64(1).Integer64(4096).End();
  t.Object("TRequests").Raw(file.requests).End();
  t.Real(44000.0).Real(45000.0);
  t.End();
  t.End();
  return t.Bytes();
}

std::string DataFileBytes(const TDataFile& file) {
  std::vector<int32_t> pages;
  const std::string hits = HitsStream(file.hits, pages);
  std::string out;
  PutLittle(out, file.version);
  // The capacity is the number of real hits, without the fillers of the last page.
  out += BlockStream(ObjectStream(file, pages, static_cast<uint32_t>(file.hits.size())), 0, 32768);
  PutLittle(out, static_cast<int32_t>(hits.size()));
  out += hits;
  const std::string contents = BlockStream(file.contents, 0, 32768);
  PutLittle(out, static_cast<int32_t>(contents.size()));
  out += contents;
  return out;
}

}  // namespace upgrade_writers
