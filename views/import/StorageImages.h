#pragma once

// The pictures of the storage lists, drawn with the style so that they
// follow the platform's look: row images (0 a storage, 1 a locked or
// unusable one) and state images (check boxes: 0 off, 1 off and greyed,
// 2 on, 3 on and greyed; radio buttons: 0 off, 1 on, 2 on and greyed,
// 3 off and greyed). Main thread only.

#include <memory>

class QStyle;
class TQelImageList;

std::unique_ptr<TQelImageList> MakeStorageRowImages(QStyle* style);
std::unique_ptr<TQelImageList> MakeStorageCheckImages(QStyle* style);
std::unique_ptr<TQelImageList> MakeStorageRadioImages(QStyle* style);
