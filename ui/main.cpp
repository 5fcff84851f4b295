#include "ProgramStart.h"

int main(int argc, char** argv) { return RunMorvane(argc, argv); }
