#include "app/splits/SplitSpills.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvFileRoutines.h"
#include "platform/Files.h"

namespace {

// The most bytes moved by one read or write of the file.
constexpr int64_t kSplitSpillStep = int64_t{1} << 24;

// Numbers the spills of this process, so that two splits into one folder
// never meet in one file.
std::atomic<uint32_t> split_spills_made{0};

}  // namespace

TSplitSpill::TSplitSpill(std::string folder) : folder_(std::move(folder)) {}

TSplitSpill::~TSplitSpill() {
  if (!file_) return;
  try {
    file_->Close();
  } catch (...) {
    // Its space goes with the handle all the same.
  }
}

TSplitSpill::TChunk TSplitSpill::Append(const std::vector<uint8_t>& bytes) {
  if (!file_) {
    const std::string path = folder_ + ".split-" + std::to_string(platform::ProcessId()) + "-" +
                             std::to_string(split_spills_made.fetch_add(1)) + ".spill";
    file_ = TAdvFile::CreateOpen(path, TAdvFile::kModeCreate, TAdvFile::kShareNone);
    FileDelete(path);  // the open handle keeps the file until the spill goes
  }
  const TChunk chunk{end_, static_cast<int64_t>(bytes.size())};
  file_->SetPosition(end_);
  for (int64_t done = 0; done < chunk.size;) {
    const int64_t step = std::min(chunk.size - done, kSplitSpillStep);
    file_->Write(bytes.data() + done, static_cast<int32_t>(step));
    done += step;
  }
  end_ += chunk.size;
  return chunk;
}

void TSplitSpill::Read(const TChunk& chunk, std::vector<uint8_t>& bytes) {
  bytes.resize(static_cast<std::size_t>(chunk.size));
  file_->SetPosition(chunk.offset);
  for (int64_t done = 0; done < chunk.size;) {
    const int64_t step = std::min(chunk.size - done, kSplitSpillStep);
    file_->Read(bytes.data() + done, static_cast<int32_t>(step));
    done += step;
  }
}
