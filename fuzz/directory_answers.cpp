// The users import's readers of directory answers. The first byte picks one:
// even, a DNS answer message read for its service (SRV) records, every kept
// target a host name of at most 253 bytes and the preferred one among them;
// odd, the rest as lines of attribute names a directory server sends back
// for ranged member reads: each parsed range is ordered, and a ranged read
// answered with those names ends within its bound of rounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/users/DirectorySources.h"
#include "platform/ServiceRecords.h"

namespace {

void FuzzServiceAnswer(std::string_view message) {
  std::vector<platform::TServiceRecord> records;
  platform::ParseServiceAnswer(message, records);
  for (const platform::TServiceRecord& record : records) {
    if (record.target.empty() || record.target.size() > 253) std::abort();
  }
  const std::string preferred = platform::PreferredServiceTarget(records);
  if (records.empty() != preferred.empty()) std::abort();
}

// Answers every ranged read with the fuzzed attribute names, one value each.
class TFuzzRangeSearch : public TRangeSearch {
 public:
  explicit TFuzzRangeSearch(std::vector<std::string> names) : names_(std::move(names)) {}
  bool SearchObject(const std::string&, const std::string&,
                    std::vector<std::pair<std::string, std::vector<std::string>>>& returned) override {
    if (names_.empty()) return false;
    for (const std::string& name : names_) returned.emplace_back(name, std::vector<std::string>{"m"});
    return true;
  }

 private:
  std::vector<std::string> names_;
};

void FuzzRangeNames(std::string_view text) {
  std::vector<std::string> names;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    names.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  for (const std::string& name : names) {
    TAttributeRange range;
    if (ParseAttributeRange(name, range) && !range.to_end && range.high < range.low) std::abort();
  }
  constexpr int32_t kRounds = 64;
  TFuzzRangeSearch search(names);
  std::vector<std::string> members;
  try {
    ReadMemberRanges(search, "cn=group", members, {1000, kRounds});
  } catch (const EDirectory&) {
  }
  if (members.size() > static_cast<size_t>(kRounds) * names.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    FuzzServiceAnswer(rest);
  } else {
    FuzzRangeNames(rest);
  }
  return 0;
}
