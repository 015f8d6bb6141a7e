#pragma once

// The edit of a document that other running instances share (aliases,
// profiles): done with the shared files' update guard raised, so that a
// reload from the shared files waits, and published once. Main thread
// only.

#include <functional>

class TSharedDocumentModule;

// Runs `edit` with the module's guard raised and lowers it also when `edit`
// raises; a true answer marks the document changed (which publishes it).
// Answers what `edit` answers; false, running nothing, without a module.
bool EditSharedDocument(TSharedDocumentModule* module, const std::function<bool()>& edit);
