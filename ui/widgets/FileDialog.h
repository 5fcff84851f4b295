// The program's one way to ask for a file name, and the hook that lets tests
// answer it without a modal loop.
#pragma once

#include <QFileDialog>
#include <QString>
#include <deque>
#include <filesystem>
#include <vector>

struct TFileDialogRequest {
  QFileDialog::AcceptMode AcceptMode = QFileDialog::AcceptOpen;
  QFileDialog::FileMode FileMode = QFileDialog::ExistingFile;
  QString Title;
  QString Filter;          // Qt form: "Name (*.ext);;Other (*.*)"
  QString SelectedFilter;  // one of Filter's entries
  QString DefaultSuffix;   // without the dot
  QString FileName;        // proposed name, may be empty
  QFileDialog::Options Options;
};

// Shows a modal file dialog; returns the chosen path, or an empty string
// when the user cancels. Either way the keyboard focus is back on the
// control that had it.
QString ShowFileDialog(QWidget* parent, const TFileDialogRequest& request);

// As ShowFileDialog, for a file the storage layer reads or writes: the
// chosen file as the system spells it (PathText.h), so a name that is not
// UTF-8 opens too; an empty path when the user cancels. A recorded answer
// is taken as Qt's own dialog would give it.
std::filesystem::path ShowFilePathDialog(QWidget* parent,
                                         const TFileDialogRequest& request);

// The dialog ShowFilePathDialog shows. Qt's own dialog reads the names of a
// folder as UTF-8 text and, asked to open one that is not, finds no such
// file and refuses it; this one takes the file the name stands for
// (PathOfShownName) when it exists. A save keeps the name as shown unless
// the dialog knew its bytes (a desktop's own dialog does): a name nobody
// can be sure of is never written over.
class TPathFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  using QFileDialog::QFileDialog;
  // The file chosen, once the dialog is accepted.
  [[nodiscard]] const std::filesystem::path& ChosenPath() const {
    return chosen_;
  }
  void accept() override;

 private:
  std::filesystem::path chosen_;
};

// Sets `dialog` up as `request` asks. A name typed without an extension gets
// the one of the filter chosen in the dialog, so that "PNG Pictures (*.png)"
// and a bare name save a PNG file; while the chosen filter names no single
// extension ("All Files (*.*)"), it gets the request's DefaultSuffix.
void SetUpFileDialog(QFileDialog& dialog, const TFileDialogRequest& request);

// While one of these lives, ShowFileDialog shows nothing: it records the
// request and returns the next queued path, or "" (cancel) with none queued.
class TFileDialogRecorder {
 public:
  TFileDialogRecorder();
  ~TFileDialogRecorder();
  // ShowFileDialog finds the recorder through one pointer; two at once would
  // steal each other's answers.
  TFileDialogRecorder(const TFileDialogRecorder&) = delete;
  TFileDialogRecorder& operator=(const TFileDialogRecorder&) = delete;

  void QueueAnswer(QString path) { answers_.push_back(std::move(path)); }
  [[nodiscard]] const std::vector<TFileDialogRequest>& Requests() const {
    return requests_;
  }

 private:
  friend QString ShowFileDialog(QWidget*, const TFileDialogRequest&);
  friend std::filesystem::path ShowFilePathDialog(QWidget*,
                                                  const TFileDialogRequest&);
  QString Answer(const TFileDialogRequest& request);

  std::deque<QString> answers_;
  std::vector<TFileDialogRequest> requests_;
};
