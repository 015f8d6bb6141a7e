#pragma once

// The pictures of the individual hits table: one per protocol (0 web to 10
// unknown), then the same eleven marked as failed or blocked (HitRows.h
// numbers them). Drawn, so that they need no files. Main thread only.

#include <memory>

class TQelImageList;

std::unique_ptr<TQelImageList> MakeProtocolImages();
