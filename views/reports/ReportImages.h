#pragma once

// The pictures of the report kinds (ReportFiles.h), by image index: 0 any
// other file, 1 Word, 2 CSV, 3 report container, 4 program, 5 text, 6 MHT,
// 7 zip. Main thread.

#include <memory>

class TQelImageList;

std::unique_ptr<TQelImageList> MakeReportRowImages();
