#pragma once

// What the program's import commands ask before they offer the import
// wizard's database mode.
//
// Main thread only.

class TLoaderEngine;

// Whether a database loader is registered: the database import commands
// are offered only then.
bool HasDatabaseLoader(const TLoaderEngine& engine);
