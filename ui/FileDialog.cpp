/*
 * Asks the user for a file, unless a TFileDialogRecorder is alive: that one then notes the request
 * and supplies the answer, and no dialog opens.
 */
#include "FileDialog.h"

namespace {

TFileDialogRecorder* recorder = nullptr;

}  // namespace

TFileDialogRecorder::TFileDialogRecorder() { recorder = this; }

TFileDialogRecorder::~TFileDialogRecorder() { recorder = nullptr; }

// Answers are used up in order; once they run out, the result is the empty string that a cancelled
// dialog gives.
QString TFileDialogRecorder::Answer(const TFileDialogRequest& request) {
  requests_.push_back(request);
  if (answers_.empty()) return QString();
  QString answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

QString ShowFileDialog(QWidget* parent, const TFileDialogRequest& request) {
  if (recorder != nullptr) return recorder->Answer(request);

  QFileDialog dialog(parent, request.Title);
  dialog.setAcceptMode(request.AcceptMode);
  dialog.setFileMode(request.FileMode);
  dialog.setOptions(request.Options);
  dialog.setNameFilter(request.Filter);
  // Follows setNameFilter, because it picks among the filters already set.
  dialog.selectNameFilter(request.SelectedFilter);
  dialog.setDefaultSuffix(request.DefaultSuffix);
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}
