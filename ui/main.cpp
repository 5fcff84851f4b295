#include "Application.h"
#include "MainForm.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  try {
    TfrmMain frmMain;
    frmMain.show();
    return application.exec();
  } catch (const std::exception& error) {
    ShowErrorBox(error);
    return 1;
  }
}
