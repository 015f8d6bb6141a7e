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
// Every stored name is one class's, once for the whole program. The names of
// the version-3 model that the upgrade of older data reads ("TOrganisation",
// "TSummaryLevel", "TDrilldownLevel", "TLevels", "TSummaries", "TSummary",
// "TDrilldown", "TDrilldowns", "TProtocol", "TProtocols", "TContents",
// "TSource", "TSources", the "...Request" classes, "TRequests",
// "TTextSource", "TFileSource" and "TTa3..." profiles and aliases) belong to
// the version-3 classes. Where the current model has a class of the same name
// (TLevels, TSummaries, TSummary, TDrilldown, TDrilldowns, TProtocol,
// TProtocols), the two live in separate C++ namespaces and only the
// version-3 class is registered under the name; the model's class is never
// registered, so a stored version-3 object is always made as its version-3
// class. A layer registers only the classes it declares.
//
// Not locked: call before any thread makes objects.

class TAdvFactory;

// Registers the foundation's classes with `factory`, in the order in which
// their units start up, each under its own name. Registering again is
// harmless: every name keeps the same class.
void RegisterFoundationClasses(TAdvFactory& factory);
// The same for the global factory.
void RegisterFoundationClasses();
