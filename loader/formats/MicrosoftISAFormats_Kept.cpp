// The ISA firewall's connections handed out already, in the form kept with
// the input between runs of the program (TIsaFirewallTable::KeptForm).

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/persistence/AdvHashes.h"
#include "loader/formats/MicrosoftISAFormats.h"

namespace {

constexpr std::string_view kIsaKeptTitle = "ISA firewall connections";

bool IsaKeptIdFits(std::string_view id) {
  return !id.empty() && id.size() <= TIsaFirewallTable::kMaxKeptId &&
         id.find_first_of("\t\r\n") == std::string_view::npos;
}

void AppendIsaKeptNumber(std::string& form, uint32_t value) {
  form += '\t';
  form += std::to_string(value);
}

// The whole text as an unsigned 32-bit number, digits only.
bool ReadIsaKeptNumber(std::string_view text, uint32_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The next line of `form` from `at` on (without its line end); false at the end.
bool NextIsaKeptLine(std::string_view form, std::size_t& at, std::string_view& line) {
  if (at >= form.size()) return false;
  const std::size_t end = form.find('\n', at);
  if (end == std::string_view::npos) {
    line = form.substr(at);
    at = form.size();
  } else {
    line = form.substr(at, end - at);
    at = end + 1;
  }
  return true;
}

struct TIsaKeptConnection {
  std::string_view id;
  uint32_t in = 0;
  uint32_t out = 0;
  uint32_t duration = 0;
};

bool ReadIsaKeptConnection(std::string_view line, TIsaKeptConnection& connection) {
  std::string_view parts[4];
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t tab = line.find('\t', at);
    if ((tab == std::string_view::npos) != (i == 3)) return false;
    parts[i] = line.substr(at, tab == std::string_view::npos ? line.npos : tab - at);
    at = tab + 1;
  }
  connection.id = parts[0];
  return IsaKeptIdFits(connection.id) && ReadIsaKeptNumber(parts[1], connection.in) &&
         ReadIsaKeptNumber(parts[2], connection.out) &&
         ReadIsaKeptNumber(parts[3], connection.duration);
}

}  // namespace

std::string TIsaFirewallTable::KeptForm() const {
  std::string form;
  auto iterator = TAdvHashIterator::CreateOn(this);
  for (iterator->First(); iterator->More(); iterator->Next()) {
    const auto* connection = static_cast<const TIsaFirewallHit*>(iterator->Current());
    // One never handed out carries nothing counted: its next record gives
    // all of it anyway.
    if (!connection->Counted() || !IsaKeptIdFits(connection->Name())) continue;
    if (form.empty()) form = kIsaKeptTitle;
    form += '\n';
    form += connection->Name();
    AppendIsaKeptNumber(form, connection->CountedIn());
    AppendIsaKeptNumber(form, connection->CountedOut());
    AppendIsaKeptNumber(form, connection->CountedDuration());
  }
  return form;
}

bool TIsaFirewallTable::TakeKeptForm(std::string_view form, int32_t limit) {
  if (form.empty()) return true;
  std::size_t at = 0;
  std::string_view line;
  if (!NextIsaKeptLine(form, at, line) || line != kIsaKeptTitle) return false;
  // Read whole before any is taken, so that a damaged form adds nothing.
  std::vector<TIsaKeptConnection> connections;
  while (NextIsaKeptLine(form, at, line)) {
    if (static_cast<int64_t>(connections.size()) >= limit) return false;
    TIsaKeptConnection connection;
    if (!ReadIsaKeptConnection(line, connection)) return false;
    connections.push_back(connection);
  }
  for (const TIsaKeptConnection& connection : connections) {
    static_cast<TIsaFirewallHit*>(Force(connection.id))
        ->SetCountedFigures(connection.in, connection.out, connection.duration);
  }
  return true;
}
