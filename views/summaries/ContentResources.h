#pragma once

// Where the captured content pane may read from, without Qt: a preview page
// is captured data and names files of its own; the pane answers only those
// that lie inside the preview folder, so a page can reach nothing else on
// the disk (and nothing on the network: it never asks for that).

#include <string>
#include <string_view>

// The file a page's reference names, when it lies inside `folder` once "."
// and ".." parts and symbolic links are resolved; "" otherwise. A relative
// reference is taken from the folder; `reference` is a local path.
std::string PreviewResourcePath(std::string_view folder, std::string_view reference);
