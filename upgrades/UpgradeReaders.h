#pragma once

// The readers of older alias, profile and catalogue files that the model
// asks for through its context (ModelContext.h). Each replaces what the
// target holds; errors of the readers pass to the caller, which goes on to
// the next form. Nothing is published while they fill the target.

#include <string>

class TCatalogue;
class TProfiles;
class TStringAliases;

// A version-3 alias file of one alias kind into `group`.
void ReadVersion3AliasFile(const std::string& path, TStringAliases& group);
// A first-generation catalogue: its lists become group-alias lists of
// `catalogue`.
void ReadGeneration1CatalogueFile(const std::string& path, TCatalogue& catalogue);
// A first-generation profiles file into `profiles`.
void ReadGeneration1ProfileFile(const std::string& path, TProfiles& profiles);
// A version-3 profiles file into `profiles`; their Unknown name stays.
void ReadVersion3ProfileFile(const std::string& path, TProfiles& profiles);
