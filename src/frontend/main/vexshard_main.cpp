// The player's program: everything but the entry point lives in the program library.
#include "frontend/program/program.h"

int main(int argc, char** argv) { return vex::runProgram(argc, argv); }
