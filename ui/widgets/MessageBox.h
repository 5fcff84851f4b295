// The program's one way to show a message box, and the hook that lets tests
// answer it without a modal loop.
#pragma once

#include <QString>
#include <deque>
#include <memory>
#include <vector>

class QMessageBox;
class QWidget;

enum class TMessageIcon { Information, Question, Warning, Error };
enum class TMessageButtons { Ok, YesNo };
enum class TMessageAnswer { Ok, Yes, No };

struct TMessageRequest {
  QString Text;
  QString Caption;
  TMessageIcon Icon = TMessageIcon::Information;
  TMessageButtons Buttons = TMessageButtons::Ok;
};

// Shows a modal message box and returns the button pressed. Closing a Yes/No
// box by its title bar counts as No.
TMessageAnswer ShowMessage(QWidget* parent, const QString& text,
                           const QString& caption, TMessageIcon icon,
                           TMessageButtons buttons);

// The box ShowMessage shows for `request`. Its text and caption are shown
// as plain text, whatever they hold: they carry paths and names from files.
[[nodiscard]] std::unique_ptr<QMessageBox> MakeMessageBox(
    QWidget* parent, const TMessageRequest& request);

// While one of these lives, ShowMessage shows nothing: it records the request
// and returns the next queued answer, or, with none queued, Ok for an OK box
// and No for a question, so a forgotten answer never confirms anything.
class TMessageBoxRecorder {
 public:
  TMessageBoxRecorder();
  ~TMessageBoxRecorder();
  // ShowMessage finds the recorder through one pointer; two at once would
  // steal each other's answers.
  TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
  TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

  void QueueAnswer(TMessageAnswer answer) { answers_.push_back(answer); }
  [[nodiscard]] const std::vector<TMessageRequest>& Requests() const {
    return requests_;
  }

 private:
  friend TMessageAnswer ShowMessage(QWidget*, const QString&, const QString&,
                                    TMessageIcon, TMessageButtons);
  TMessageAnswer Answer(TMessageRequest request);

  std::deque<TMessageAnswer> answers_;
  std::vector<TMessageRequest> requests_;
};
