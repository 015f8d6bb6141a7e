/*
 * Hands the command line to RunTalladorProgram and returns its exit code.
 */
#include "views/main/ProgramStarts.h"

int main(int argc, char** argv) { return RunTalladorProgram(argc, argv); }
