#pragma once

// Registration of the foundation's persistent classes with the class factory.
//
// Stored documents name their objects by class name, so every persistent
// class is registered under its own name before anything is read. Each layer
// has one explicit registration function, and the program calls them at
// start-up, before anything else, in layer order: foundation, then the model,
// then the layers above (which also register the stored names of renamed
// classes, such as "TTalladorTask" for the batch task). Nothing registers
// from a static initialiser: the linker may drop such code, and their order
// is unspecified. Loader libraries register their own classes when they are
// bound.
//
// Every stored name is one class's, once for the whole program. The
// version-3 model that the upgrade of older data reads stores names that
// current classes bear too ("TSummary", "TSummaries", "TProtocol",
// "TProtocols", which the model registers for its own classes). The
// version-3 classes therefore live in the C++ namespace Tallador3Upgrades and
// are registered under qualified names ("Tallador3Upgrades.TSummary"); the
// readers of the old files translate the bare stored names to them, so a
// stored version-3 object is always made as its version-3 class and no
// current class is replaced. A layer registers only the classes it declares.
//
// Not locked: call before any thread makes objects.

class TAdvFactory;

// Registers the foundation's classes with `factory`, in the order in which
// their units start up, each under its own name. Registering again is
// harmless: every name keeps the same class.
void RegisterFoundationClasses(TAdvFactory& factory);
// The same for the global factory.
void RegisterFoundationClasses();
