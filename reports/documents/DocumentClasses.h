#pragma once

class TAdvFactory;

// Registers the document writers with the class factory.
void RegisterDocumentClasses(TAdvFactory& factory);
