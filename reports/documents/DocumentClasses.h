#pragma once

class TAdvFactory;

// Registers the document writers and the report documents with the class
// factory.
void RegisterDocumentClasses(TAdvFactory& factory);
