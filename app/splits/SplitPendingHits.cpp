/*
 * Turns hits into flat byte records and back. Append puts one record at the end of the buffer, and
 * Replay walks the records through Unpack, which answers where the next one begins. A record
 * carries no field tags and no total length, so Pack and Unpack must handle the same fields in the
 * same order and widths.
 */
#include "app/splits/SplitPendingHits.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "foundation/streams/AdvMemories.h"
#include "model/hits/Hits.h"

namespace {

// The block is stored and restored as raw bytes with memcpy, which is only defined for a trivially
// copyable type.
static_assert(std::is_trivially_copyable_v<THitBlock>);

// The most content bytes moved in one read from the source's stream.
constexpr int64_t kPendingContentStep = 1 << 16;

template <class Value>
void PendingPut(std::vector<uint8_t>& bytes, const Value& value) {
  const auto* first = reinterpret_cast<const uint8_t*>(&value);
  bytes.insert(bytes.end(), first, first + sizeof(Value));
}

template <class Value>
Value PendingTake(const std::vector<uint8_t>& bytes, std::size_t& at) {
  Value value;
  // Copied rather than read through a cast pointer, because a record can begin at an offset that
  // is not aligned for Value.
  std::memcpy(&value, bytes.data() + at, sizeof(Value));
  at += sizeof(Value);
  return value;
}

void PendingPutText(std::vector<uint8_t>& bytes, std::string_view text) {
  // A hit's text holds at most 255 bytes.
  bytes.push_back(static_cast<uint8_t>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// The view points into `bytes`, so it holds only while that buffer is unchanged. A length byte of
// 5 moves `at` on by 6.
std::string_view PendingTakeText(const std::vector<uint8_t>& bytes, std::size_t& at) {
  const std::size_t length = bytes[at++];
  const std::string_view text(reinterpret_cast<const char*>(bytes.data() + at), length);
  at += length;
  return text;
}

}  // namespace

void TSplitPendingHits::Append(THit& hit) {
  // A content that fails to read leaves no partial record behind.
  const std::size_t start = bytes_.size();
  try {
    Pack(hit);
  } catch (...) {
    bytes_.resize(start);
    throw;
  }
  ++count_;
}

void TSplitPendingHits::Pack(THit& hit) {
  PendingPut(bytes_, hit.Block());
  for (std::string_view text : {hit.Source(), hit.Destination(), hit.Resource(), hit.Query(),
                                hit.Agent(), hit.Referer(), hit.Category(), hit.Method()}) {
    PendingPutText(bytes_, text);
  }
  PendingPut(bytes_, hit.SourceAddress());
  PendingPut(bytes_, hit.DestinationAddress());
  TAdvStream* content = hit.Content();
  if (!content) {
    bytes_.push_back(0);
    return;
  }
  // The flag keeps a content of length 0 apart from no content at all.
  bytes_.push_back(1);
  int64_t length = content->BytesLeft();
  PendingPut(bytes_, length);
  std::size_t at = bytes_.size();
  bytes_.resize(at + static_cast<std::size_t>(length));
  // A length of 150000 is read in steps of 65536, 65536 and 18928, each small enough for the
  // int32_t count.
  while (length > 0) {
    const auto step = static_cast<int32_t>(std::min(length, kPendingContentStep));
    content->Read(bytes_.data() + at, step);
    at += static_cast<std::size_t>(step);
    length -= step;
  }
}

std::size_t TSplitPendingHits::Unpack(const std::vector<uint8_t>& held, std::size_t at,
                                      THit& hit, TAdvStretchMemory& content) {
  hit.Clear();
  hit.Block() = PendingTake<THitBlock>(held, at);
  hit.SetSource(PendingTakeText(held, at));
  hit.SetDestination(PendingTakeText(held, at));
  hit.SetResource(PendingTakeText(held, at));
  hit.SetQuery(PendingTakeText(held, at));
  hit.SetAgent(PendingTakeText(held, at));
  hit.SetReferer(PendingTakeText(held, at));
  hit.SetCategory(PendingTakeText(held, at));
  hit.SetMethod(PendingTakeText(held, at));
  // The width named here must match the type Pack gets from SourceAddress, or every later field is
  // read from the wrong place.
  hit.SetSourceAddress(PendingTake<uint32_t>(held, at));
  hit.SetDestinationAddress(PendingTake<uint32_t>(held, at));
  if (held[at++] != 0) {
    auto length = PendingTake<int64_t>(held, at);
    // One stream serves hit after hit, so it is emptied before the next content is written.
    content.Reset();
    content.SetSize(0);
    const uint8_t* from = held.data() + at;
    at += static_cast<std::size_t>(length);
    while (length > 0) {
      const auto step = static_cast<int32_t>(std::min(length, kPendingContentStep));
      content.Write(from, step);
      from += step;
      length -= step;
    }
    content.SetPosition(0);
    hit.SetContent(&content);
  }
  return at;
}
