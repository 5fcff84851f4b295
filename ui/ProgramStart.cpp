#include "ui/ProgramStart.h"

#include <cstdio>
#include <exception>

#include "MorvaneVersion.h"
#include "ui/Application.h"
#include "ui/MainForm.h"
#include "ui/start/InstanceLink.h"
#include "ui/start/StartArguments.h"

namespace {

constexpr int kUsageErrorStatus = 2;

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fputc('\n', stream);
}

// The usage or the version, when the command line asks for one; they need
// no display.
bool PrintsInformation(const TStartArguments& start) {
  if (start.Mode == TStartMode::Help) {
    Print(stdout, StartUsageText());
  } else if (start.Mode == TStartMode::Version) {
    Print(stdout, QStringLiteral("morvane %1").arg(kMorvaneVersion));
  } else {
    return false;
  }
  return true;
}

}  // namespace

void ServeLaterStarts(TInstanceLink& link, TfrmMain& frmMain) {
  QObject::connect(&link, &TInstanceLink::FilesReceived, &frmMain,
                   [&frmMain](const std::vector<std::filesystem::path>& paths) {
                     if (frmMain.isMinimized()) frmMain.showNormal();
                     frmMain.raise();
                     frmMain.activateWindow();
                     frmMain.OpenDfaFiles(paths);
                   });
}

int RunMorvane(int& argc, char** argv) {
  // Before the application object, which needs a display, and also when
  // Qt's own options are on the line.
  if (PrintsInformation(ParseStartArguments(StartArgumentBytes(argc, argv)))) {
    return 0;
  }
  TApplication application(argc, argv);
  // The desktop entry's name, so the desktop ties the windows to its entry
  // and icon (Wayland's app id).
  QGuiApplication::setDesktopFileName(
      QStringLiteral("io.github.morvane.Morvane"));
  // Qt has taken its own options out of argv.
  const TStartArguments start =
      ParseStartArguments(StartArgumentBytes(argc, argv));
  if (start.Mode == TStartMode::UsageError) {
    Print(stderr, "morvane: " + start.Error + " (see morvane --help)");
    return kUsageErrorStatus;
  }
  if (PrintsInformation(start)) return 0;

  const TInstanceSocket socket = InstanceSocket();
  if (socket.Name.isEmpty()) {
    Print(stderr,
          "morvane: runs on its own, without handing files over or "
          "taking them: " +
              socket.Reason);
  }
  TInstanceLink link(socket.Name);
  if (link.HandOver(start.Files)) return 0;
  try {
    TfrmMain frmMain;
    link.Listen();
    ServeLaterStarts(link, frmMain);
    frmMain.show();
    frmMain.OpenDfaFiles(start.Files);
    return application.exec();
  } catch (const std::exception& error) {
    ShowErrorBox(error);
    return 1;
  }
}
