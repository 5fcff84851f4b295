#include "ui/widgets/FileDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <system_error>

#include "ui/text/PathText.h"

namespace {

TFileDialogRecorder* recorder = nullptr;

// The extension of the first pattern of a name filter in Qt form, "png" for
// "PNG Pictures (*.png)"; empty when that pattern is not "*." and a plain
// extension.
QString FilterSuffix(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close < open) return QString();
  const QString pattern = filter.mid(open + 1, close - open - 1)
                              .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                              .value(0);
  if (!pattern.startsWith(QLatin1String("*."))) return QString();
  const QString suffix = pattern.mid(2);
  for (const QChar c : suffix) {
    if (c == QLatin1Char('*') || c == QLatin1Char('?') ||
        c == QLatin1Char('[') || c == QLatin1Char('.'))
      return QString();
  }
  return suffix;
}

// The file a dialog's answer names, as the system spells it. A desktop's
// own dialog gives a URL whose percent-escapes keep every byte of the name;
// Qt's own gives one made from text.
std::filesystem::path PathOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
#ifdef _WIN32
  return ToPath(url.toLocalFile());
#else
  return PathFromBytes(
      QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
#endif
}

// What an answer in Qt's own dialog's form names: the file opened, or the
// name written.
std::filesystem::path ChosenFile(std::filesystem::path shown,
                                 QFileDialog::AcceptMode mode) {
  if (mode == QFileDialog::AcceptOpen) return PathOfShownName(shown);
  return shown;
}
// Gives the keyboard focus back, when it goes, to the control that had it
// when it was made, if that control is still shown. A dialog over the file
// dialog (the question whether to replace a file) leaves the focus nowhere
// once both have closed: the program would take no key until a click.
class TFocusReturn {
 public:
  TFocusReturn() : control_(QApplication::focusWidget()) {}
  ~TFocusReturn() {
    if (control_ == nullptr || !control_->isVisible()) return;
    control_->activateWindow();
    control_->setFocus(Qt::ActiveWindowFocusReason);
  }
  TFocusReturn(const TFocusReturn&) = delete;
  TFocusReturn& operator=(const TFocusReturn&) = delete;

 private:
  QPointer<QWidget> control_;
};

}  // namespace

void TPathFileDialog::accept() {
  chosen_ = ChosenFile(PathOfUrl(selectedUrls().value(0)), acceptMode());
  // Qt's own check cannot see a file whose name is not UTF-8; its own
  // refusal box would say "File not found" of one that is there.
  std::error_code error;
  if (fileMode() == ExistingFile &&
      !QFileInfo::exists(selectedFiles().value(0)) &&
      std::filesystem::is_regular_file(chosen_, error)) {
    QDialog::accept();
    return;
  }
  QFileDialog::accept();
}

std::filesystem::path ShowFilePathDialog(QWidget* parent,
                                         const TFileDialogRequest& request) {
  if (recorder != nullptr) {
    const QString answer = recorder->Answer(request);
    if (answer.isEmpty()) return {};
    return ChosenFile(ToPath(answer), request.AcceptMode);
  }
  const TFocusReturn focusReturn;
  TPathFileDialog dialog(parent, request.Title);
  SetUpFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.ChosenPath();
}

TFileDialogRecorder::TFileDialogRecorder() { recorder = this; }

TFileDialogRecorder::~TFileDialogRecorder() { recorder = nullptr; }

QString TFileDialogRecorder::Answer(const TFileDialogRequest& request) {
  requests_.push_back(request);
  if (answers_.empty()) return QString();
  QString answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

QString ShowFileDialog(QWidget* parent, const TFileDialogRequest& request) {
  if (recorder != nullptr) return recorder->Answer(request);

  const TFocusReturn focusReturn;
  QFileDialog dialog(parent, request.Title);
  SetUpFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.selectedFiles().value(0);
}

void SetUpFileDialog(QFileDialog& dialog, const TFileDialogRequest& request) {
  dialog.setAcceptMode(request.AcceptMode);
  dialog.setFileMode(request.FileMode);
  dialog.setOptions(request.Options);
  dialog.setNameFilter(request.Filter);
  dialog.selectNameFilter(request.SelectedFilter);
  dialog.setDefaultSuffix(request.DefaultSuffix);
  const QString fallback = request.DefaultSuffix;
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog, fallback](const QString& filter) {
        const QString suffix = FilterSuffix(filter);
        dialog.setDefaultSuffix(suffix.isEmpty() ? fallback : suffix);
      });
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  dialog.setSizeGripEnabled(true);
}
