#include "app/content/HTMLPipes.h"

#include <algorithm>
#include <string>
#include <vector>

void THTMLPipe::CopyEscaped() {
  if (!Source() || !Destination()) Error("CopyEscaped", "Source and destination must be assigned");
  std::vector<char> buffer(static_cast<std::size_t>(GetBufferSize()));
  std::string out;
  for (;;) {
    const int64_t readable = Source()->Readable();
    if (readable <= 0) break;
    const auto count = static_cast<int32_t>(std::min<int64_t>(readable, GetBufferSize()));
    Source()->Read(buffer.data(), count);
    out.clear();
    for (int32_t i = 0; i < count; ++i) {
      switch (const char c = buffer[static_cast<std::size_t>(i)]) {
        case '\n': out += "\r\n<br>"; break;
        case '\r': break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
      }
    }
    if (!out.empty()) Destination()->Write(out.data(), static_cast<int32_t>(out.size()));
  }
}
