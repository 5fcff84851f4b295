// The application object: the program's title, and the error box for any
// error that escapes an event handler.
#pragma once

#include <QApplication>
#include <exception>
#include <string>

inline constexpr char kApplicationTitle[] = "Morvane";

// The error box's text for `message`: a full stop is appended when the
// message is not empty and its last byte sorts after '.' (as unsigned).
[[nodiscard]] std::string ErrorBoxText(std::string message);

// Shows `message` (8-bit text in the system's encoding, as file paths and
// the system's messages are) in the error box: its text by the rule above,
// the error icon, OK, captioned with the application title.
void ShowErrorBox(const std::string& message);
void ShowErrorBox(const std::exception& error);

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  // Delivers every event; an error that a handler lets escape ends at the
  // error box, and the program goes on. This is the last guard only: Qt
  // cannot recover from an exception that passes through its event loop,
  // so the commands catch the errors they expect (a failed save) and show
  // them themselves.
  bool notify(QObject* receiver, QEvent* event) override;
};
