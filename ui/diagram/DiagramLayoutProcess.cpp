/*
 * Runs one layout in a child process and reports how it ended. The constructor starts the program,
 * hands it the request on standard input and starts a timer; after that the event loop drives
 * everything. The process finishing, failing to start or running out of time each lead to End,
 * which records the ending and queues the signal. Handlers disconnect the process first, so that
 * its later signals cannot change an ending already recorded.
 */
#include "ui/diagram/DiagramLayoutProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

#if defined(_WIN32)
const QString kProgramName = QStringLiteral("morvane-layout.exe");
#else
const QString kProgramName = QStringLiteral("morvane-layout");
#endif

QString& ChosenProgram() {
  static QString path;
  return path;
}

// What the layout program said on its way out, for the failure's line.
QString LastLine(const QByteArray& errors) {
  // Trimming first keeps a final line break from leaving an empty last piece; output of nothing
  // but white space gives an empty string.
  const QList<QByteArray> lines = errors.trimmed().split('\n');
  return lines.isEmpty() ? QString()
                         : QString::fromUtf8(lines.back().trimmed());
}

}  // namespace

// A path that was set wins, then a program beside the running one, then the installed place. The
// last is returned without a look at whether it exists, so a missing program shows up as a failure
// to start.
QString DiagramLayoutProgram() {
  if (!ChosenProgram().isEmpty()) return ChosenProgram();
  const QDir here(QCoreApplication::applicationDirPath());
  const QString beside = here.filePath(kProgramName);
  if (QFileInfo::exists(beside)) return beside;
  return QDir::cleanPath(here.filePath(
      QStringLiteral(MORVANE_LAYOUT_DIR_FROM_BIN "/") + kProgramName));
}

void SetDiagramLayoutProgram(const QString& path) { ChosenProgram() = path; }

TDiagramLayoutRun::TDiagramLayoutRun(const TLayoutRequest& request,
                                     std::chrono::milliseconds budget,
                                     QObject* parent)
    : QObject(parent),
      graph_(request.Graph),
      process_(new QProcess(this)),
      budget_(new QTimer(this)) {
  budget_->setSingleShot(true);
  budget_->setTimerType(Qt::PreciseTimer);
  connect(budget_, &QTimer::timeout, this, [this] {
    // Killing the process makes it finish as crashed; still connected, that would reach Finished
    // and turn the ending into Failed.
    process_->disconnect(this);
    process_->kill();
    End(TEnding::OutOfTime);
  });
  connect(process_, &QProcess::finished, this,
          [this](int exitCode, QProcess::ExitStatus status) {
            Finished(exitCode, status == QProcess::CrashExit);
          });
  connect(process_, &QProcess::errorOccurred, this,
          [this](QProcess::ProcessError error) {
            // A process that ran reports its ending through finished.
            if (error != QProcess::FailedToStart) return;
            failure_ = QStringLiteral(
                           "The layout program %1 could not be "
                           "started: %2.")
                           .arg(QDir::toNativeSeparators(process_->program()),
                                process_->errorString());
            process_->disconnect(this);
            End(TEnding::Failed);
          });
  // Graphviz's warnings are not the program's business.
  process_->setProcessChannelMode(QProcess::SeparateChannels);
  // The start does not wait for the process, so the request is buffered and sent as the program
  // takes it. Closing the channel takes effect once all is written, and the program needs that end
  // of input: it reads to the end before it lays anything out.
  process_->start(DiagramLayoutProgram(), {});
  process_->write(WriteLayoutRequest(request));
  process_->closeWriteChannel();
  budget_->start(budget);
}

TDiagramLayoutRun::~TDiagramLayoutRun() {
  // Waiting below can deliver the process's signals, and none of them may call into an object
  // being destroyed.
  process_->disconnect(this);
  budget_->stop();
  // Killed, the process ends at once; waiting for it keeps it from
  // lingering as a zombie.
  if (process_->state() != QProcess::NotRunning) {
    process_->kill();
    process_->waitForFinished(1000);
  }
}

void TDiagramLayoutRun::Finished(int exitCode, bool crashed) {
  process_->disconnect(this);
  if (crashed || exitCode != 0) {
    const QString said = LastLine(process_->readAllStandardError());
    failure_ = crashed ? QStringLiteral("The layout program stopped.")
                       : QStringLiteral(
                             "The layout program failed (status "
                             "%1).")
                             .arg(exitCode);
    if (!said.isEmpty()) failure_ += QLatin1Char(' ') + said;
    End(TEnding::Failed);
    return;
  }
  // The answer is checked against the graph that was sent. A layout carrying Graphviz's own error
  // text still passes and ends as Laid, so users of the layout must look at its Error as well.
  std::optional<TDiagramLayout> layout =
      ReadLayout(process_->readAllStandardOutput(), graph_);
  if (!layout) {
    failure_ = QStringLiteral("The layout program's answer is damaged.");
    End(TEnding::Failed);
    return;
  }
  layout_ = std::move(*layout);
  End(TEnding::Laid);
}

void TDiagramLayoutRun::End(TEnding ending) {
  budget_->stop();
  ending_ = ending;
  // From the event loop: a program that cannot be started may say so
  // inside the constructor, before anyone listens, and whoever listens
  // may then delete the run.
  QMetaObject::invokeMethod(
      this, [this] { emit Ended(); }, Qt::QueuedConnection);
}
