#pragma once

// Registration of the upgrades' classes with the class factory, after the
// model's: the version-3 classes under their qualified names
// ("Tallador3Upgrades.TSummary"), the first-generation classes under their
// own. The factory gives a name registered again to the later class, which
// would silently replace another layer's class: a name already held by
// another class raises EAdvFactory "Class name <name> is registered twice"
// instead, so a clash fails at start-up rather than in a file read later.

class TAdvFactory;

void RegisterUpgradesClasses(TAdvFactory& factory);
// The same for the global factory; once per process.
void RegisterUpgradesClasses();
