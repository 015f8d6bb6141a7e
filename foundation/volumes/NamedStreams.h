#pragma once

// Where the named streams of a file are kept on this system: each stream is a
// file in a hidden folder beside its host file.
//
//   host:    <folder>/<file>
//   streams: <folder>/.<file>.streams/<stream name>
//
// The empty stream name is the host file itself (its main stream). A stream
// name is one file name: it holds none of '/', '\', ':' or NUL and is neither
// "." nor "..". Replacing or deleting the host drops its streams with it.

#include <string>
#include <string_view>

// The hidden folder of the host's streams, with a trailing '/'.
std::string NamedStreamFolder(std::string_view host);

// The path of the stream `name` of `host`; the host path for the empty name.
// The name must be valid (NamedStreamNameValid).
std::string NamedStreamPath(std::string_view host, std::string_view name);

// True when `name` can name a stream (the empty name included).
bool NamedStreamNameValid(std::string_view name);
