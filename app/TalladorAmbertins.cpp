/*
 * Builds the edition, running Construct once its own overrides answer virtual calls.
 */
#include "app/TalladorAmbertins.h"

TTalladorAmbertin::TTalladorAmbertin(TApplicationHooks* hooks) : TTallador(hooks) { Construct(); }

std::string TTalladorAmbertin::GetNewsUrl() { return Settings().NewsAddress; }
