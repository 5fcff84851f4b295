#include <csignal>

#include "ui/ProgramStart.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past the file-size limit a write then fails with EFBIG and the save
  // says so, instead of the signal ending the program with every window's
  // unsaved work.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  return RunMorvane(argc, argv);
}
