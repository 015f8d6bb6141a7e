#pragma once

class TAdvFactory;

// Registers the persistent classes of the format frame: the stream loader,
// its format table and entries, the stream format base and the format class
// lists. The library's Open calls it before registering its loaders.
void RegisterFrameClasses(TAdvFactory& factory);
