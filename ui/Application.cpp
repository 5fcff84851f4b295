#include "Application.h"

#include "MessageBox.h"

std::string ErrorBoxText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    message += '.';
  }
  return message;
}

void ShowErrorBox(const std::exception& error) {
  // Error texts carry file paths, which are in the system's 8-bit encoding.
  ShowMessage(QApplication::activeWindow(),
              QString::fromLocal8Bit(ErrorBoxText(error.what())),
              QString::fromLatin1(kApplicationTitle), TMessageIcon::Error,
              TMessageButtons::Ok);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromLatin1(kApplicationTitle));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(error);
    return false;
  }
}
