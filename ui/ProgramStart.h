// The program's start: the command line, handing files to a Morvane that
// already runs, and the main window.
#pragma once

class TInstanceLink;
class TfrmMain;

// Makes `frmMain` open the files that later starts hand to `link`, each
// time coming to the front first.
void ServeLaterStarts(TInstanceLink& link, TfrmMain& frmMain);

// The whole program: parses the command line, hands its files over and
// ends when Morvane already runs, otherwise shows the main window with the
// files open and runs until it closes. Returns the exit status.
int RunMorvane(int& argc, char** argv);
