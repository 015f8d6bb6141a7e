#pragma once

// The pictures of the inputs view: row images by input kind (the numbers
// InputRows.h gives, each kind with issues three places on) and the two
// expand states of a container. Main thread only.

#include <memory>

class QStyle;
class TQelImageList;

std::unique_ptr<TQelImageList> MakeInputImages(QStyle* style);
// 0 collapsed ("+"), 1 expanded ("-").
std::unique_ptr<TQelImageList> MakeInputStateImages();
