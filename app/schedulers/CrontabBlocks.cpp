/*
 * Reads and writes the program's block inside a user's crontab. ParseCrontab cuts the text into
 * the part before the block, the jobs within it and the part after it; RenderCrontab joins the
 * three again, so lines outside the block pass through unread. Inside the block,
 * CrontabBlockReader takes one line at a time and attaches it to the latest job or trigger, which
 * makes the order of lines significant. Escaping keeps each stored text on a single line. A
 * malformed block fails the whole parse with a reason in `error`.
 */
#include "app/schedulers/CrontabBlocks.h"

#include <charconv>

#include "foundation/support/AdvStrings.h"

namespace {

constexpr std::string_view kJobMarker = "# tallador-job ";
constexpr std::string_view kProgramMarker = "# tallador-program ";
constexpr std::string_view kParametersMarker = "# tallador-parameters ";
constexpr std::string_view kTriggerMarker = "# tallador-trigger ";
constexpr std::string_view kAnyMarker = "# tallador-";
constexpr int kMaxTriggerIndex = 9999;

// Splits `text` into lines, each with its NL (the last may lack it).
std::vector<std::string_view> CrontabLines(std::string_view text) {
  // Newlines stay in the pieces so that their sizes add up to byte offsets in the text, which
  // ParseCrontab relies on when it cuts out the parts around the block.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t size = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return lines;
}

std::string_view WithoutNewline(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line;
}

// Leaves `text` untouched when the prefix does not match, so the markers can be tried one after
// another.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Reads the block's lines into jobs.
class CrontabBlockReader {
 public:
  explicit CrontabBlockReader(std::vector<TCrontabJob>& jobs) : jobs_(jobs) {}

  bool Line(std::string_view line, std::string& error) {
    if (TakePrefix(line, kJobMarker)) return Job(line, error);
    if (jobs_.empty()) return Fail(error, "a line before the first job");
    TCrontabJob& job = jobs_.back();
    if (TakePrefix(line, kProgramMarker)) return Text(line, job.program, error);
    if (TakePrefix(line, kParametersMarker)) return Text(line, job.parameters, error);
    if (TakePrefix(line, kTriggerMarker)) return Trigger(line, job, error);
    // Comes after the known markers, which share this prefix. A disabled trigger's line also
    // starts with "#" but not with this prefix, so it goes on to the next check.
    if (line.substr(0, kAnyMarker.size()) == kAnyMarker)
      return Fail(error, "an unknown marker");
    // A trigger takes at most one cron line, and it must follow that trigger's marker before the
    // next one.
    if (job.triggers.empty() || !job.triggers.back().line.empty() || line.empty())
      return Fail(error, "a line that belongs to no trigger");
    job.triggers.back().line = std::string(line);
    return true;
  }

 private:
  static bool Fail(std::string& error, const char* what) {
    error = std::string("The block of batch tasks holds ") + what + ".";
    return false;
  }

  bool Job(std::string_view rest, std::string& error) {
    TCrontabJob job;
    // Expects eight hex digits, a space, then the name from position 9, as in "00000004 Backup".
    // The length is tested first so that rest[8] exists.
    if (rest.size() < 9 || rest[8] != ' ' || !ParseHex(rest.substr(0, 8), job.flags))
      return Fail(error, "a job without valid flags");
    if (!UnescapeCrontabText(rest.substr(9), job.name) || job.name.empty())
      return Fail(error, "a job without a valid name");
    jobs_.push_back(std::move(job));
    return true;
  }

  static bool Text(std::string_view rest, std::string& value, std::string& error) {
    if (!UnescapeCrontabText(rest, value)) return Fail(error, "a bad escape");
    return true;
  }

  static bool Trigger(std::string_view rest, TCrontabJob& job, std::string& error) {
    TCrontabTrigger trigger;
    const auto [end, code] = std::from_chars(rest.data(), rest.data() + rest.size(), trigger.index);
    const std::size_t used = static_cast<std::size_t>(end - rest.data());
    // from_chars reports overflow through `code` but accepts a minus sign, hence the separate test
    // that also turns "-0" away. The test of `used` precedes rest[0] because the text may be
    // empty.
    if (code != std::errc() || used == 0 || rest[0] == '-' || trigger.index > kMaxTriggerIndex ||
        used >= rest.size() || rest[used] != ' ')
      return Fail(error, "a trigger without a valid index");
    const auto record = TriggerRecordFromHex(rest.substr(used + 1));
    if (!record) return Fail(error, "a trigger without a valid record");
    trigger.record = *record;
    job.triggers.push_back(std::move(trigger));
    return true;
  }

  static bool ParseHex(std::string_view text, uint32_t& value) {
    value = 0;
    uint8_t digit = 0;
    for (char c : text) {
      if (!HexDigitTryValue(c, digit)) return false;
      // The caller passes eight digits, which just fill 32 bits.
      value = value * 16 + digit;
    }
    return true;
  }

  std::vector<TCrontabJob>& jobs_;
};

char HexDigitOf(unsigned value) { return "0123456789ABCDEF"[value & 15]; }

}  // namespace

// The pointer leads into the jobs vector, so adding or removing jobs can invalidate it.
TCrontabJob* TCrontabTable::Find(std::string_view name) {
  for (TCrontabJob& job : jobs)
    if (job.name == name) return &job;
  return nullptr;
}

std::string EscapeCrontabText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // "50%" followed by a newline becomes "50%25%0A". Bytes from 0x80 up are kept, so UTF-8 names
    // stay readable.
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      escaped += '%';
      escaped += HexDigitOf(byte >> 4);
      escaped += HexDigitOf(byte);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

bool UnescapeCrontabText(std::string_view text, std::string& value) {
  value.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // EscapeCrontabText never leaves a raw control character, so one found here means the text was
    // not written by it.
    if (byte < 0x20 || byte == 0x7F) return false;
    if (text[i] != '%') {
      value += text[i];
      continue;
    }
    uint8_t decoded = 0;
    // Two digits must follow the "%": "%4" at the end fails. On failure `value` holds the part
    // decoded so far.
    if (i + 2 >= text.size() || !HexPairToByte(text[i + 1], text[i + 2], decoded))
      return false;
    value += static_cast<char>(decoded);
    i += 2;
  }
  return true;
}

bool ParseCrontab(std::string_view text, TCrontabTable& table, std::string& error) {
  table = TCrontabTable();
  const std::vector<std::string_view> lines = CrontabLines(text);
  // lines.size() stands for "no block found".
  std::size_t begin = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (WithoutNewline(lines[i]) != kCrontabBegin) continue;
    if (begin != lines.size()) {
      error = "The crontab holds two blocks of batch tasks.";
      return false;
    }
    begin = i;
  }
  std::size_t offset = 0;
  for (std::size_t i = 0; i < begin; ++i) offset += lines[i].size();
  table.before = std::string(text.substr(0, offset));
  // Without a block the whole text is in `before`, so a block rendered later lands at the end of
  // the table.
  if (begin == lines.size()) return true;

  CrontabBlockReader reader(table.jobs);
  for (std::size_t i = begin + 1; i < lines.size(); ++i) {
    // Adding the previous line's size makes `offset` the start of line i, so `after` begins just
    // past the end marker.
    offset += lines[i - 1].size();
    const std::string_view line = WithoutNewline(lines[i]);
    if (line == kCrontabEnd) {
      if (lines[i].back() != '\n') break;  // cut short: no NL after the end marker
      table.after = std::string(text.substr(offset + lines[i].size()));
      return true;
    }
    if (lines[i].back() != '\n') break;
    // Jobs read before a bad line remain in the table, so its contents count only when the parse
    // returns true.
    if (!reader.Line(line, error)) return false;
  }
  error = "The block of batch tasks in the crontab has no end.";
  return false;
}

std::string RenderCrontabBlock(const TCrontabTable& table) {
  // With no jobs left the markers go too, instead of leaving an empty block.
  if (table.jobs.empty()) return "";
  std::string block = std::string(kCrontabBegin) + "\n";
  for (const TCrontabJob& job : table.jobs) {
    char flags[9];
    // Writes the highest digit first, with shifts 28, 24 and so on to 0; HexDigitOf masks off the
    // higher bits. Flags of 4 give "00000004", the fixed width that Job expects.
    for (int i = 0; i < 8; ++i) flags[i] = HexDigitOf(job.flags >> (28 - 4 * i));
    flags[8] = 0;
    block += std::string(kJobMarker) + flags + " " + EscapeCrontabText(job.name) + "\n";
    block += std::string(kProgramMarker) + EscapeCrontabText(job.program) + "\n";
    block += std::string(kParametersMarker) + EscapeCrontabText(job.parameters) + "\n";
    for (const TCrontabTrigger& trigger : job.triggers) {
      block += std::string(kTriggerMarker) + std::to_string(trigger.index) + " " +
               TriggerRecordToHex(trigger.record) + "\n";
      // A trigger cron cannot start has no line; its marker alone still keeps the record.
      if (!trigger.line.empty()) block += trigger.line + "\n";
    }
  }
  return block + std::string(kCrontabEnd) + "\n";
}

std::string RenderCrontab(const TCrontabTable& table) {
  std::string text = table.before;
  const std::string block = RenderCrontabBlock(table);
  // Without this newline the begin marker would join the user's last line, and ParseCrontab would
  // not find the block again. When there is no block, nothing is added to the user's text.
  if (!block.empty() && !text.empty() && text.back() != '\n') text += '\n';
  return text + block + table.after;
}
