#pragma once

// What "Update" does to a location before it reads its source again: a
// folder that does not search its subfolders forgets every entry; any other
// container forgets its file entries at every level and keeps the
// containers inside it, which list their files again. Qt-free; main thread.

class TInput;

// Prunes `input` when it is a container; anything else is left alone.
void ForgetFileEntries(TInput& input);
