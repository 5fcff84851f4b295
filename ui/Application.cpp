/*
 * Turns an exception that escapes event delivery into a message box: notify catches it, and
 * ShowErrorBox completes the text and looks for a window to own the box.
 */
#include "ui/Application.h"

#include <QMainWindow>

#include "ui/widgets/MessageBox.h"

std::string ErrorBoxText(std::string message) {
  // The cast matters where char is signed: a last byte of 0x80 or above would compare as negative
  // and get no full stop. A text ending in '.' or ')' stays as it is.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
    message += '.';
  }
  return message;
}

namespace {

// The window the box belongs to: the active one, or, when a closed dialog
// left none active, the program's main window.
QWidget* ErrorBoxOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(window) != nullptr && window->isVisible()) {
      return window;
    }
  }
  return nullptr;
}

}  // namespace

void ShowErrorBox(const std::string& message) {
  ShowMessage(ErrorBoxOwner(), QString::fromLocal8Bit(ErrorBoxText(message)),
              QString::fromLatin1(kApplicationTitle), TMessageIcon::Error,
              TMessageButtons::Ok);
}

void ShowErrorBox(const std::exception& error) { ShowErrorBox(error.what()); }

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QString::fromLatin1(kApplicationTitle));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(error);
    // Tells Qt that the event was not handled.
    return false;
  }
}
