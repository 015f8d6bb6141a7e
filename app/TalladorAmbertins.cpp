#include "app/TalladorAmbertins.h"

TTalladorAmbertin::TTalladorAmbertin(TApplicationHooks* hooks) : TTallador(hooks) { Construct(); }

std::string TTalladorAmbertin::GetNewsUrl() { return "https://news.vorlex.example/tallador.xml"; }
