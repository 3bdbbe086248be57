// The player's program: everything but the entry point lives in the frontend library.
#include "frontend/program.h"

int main(int argc, char** argv) { return vex::runProgram(argc, argv); }
