#pragma once

// Registers the control library's persistent classes (captions, rows, tree
// rows, columns) with the class factory; called once at start-up after the
// model's registration, never from a static initialiser. Registering again
// is harmless.

class TAdvFactory;

void RegisterControlClasses(TAdvFactory& factory);
void RegisterControlClasses();
