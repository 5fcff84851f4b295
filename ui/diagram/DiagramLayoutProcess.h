// One layout of a diagram, run in the layout program (morvane-layout) so
// that it can be stopped: deleting the run, or its budget running out,
// kills the process at once. Each run has a process of its own, so one
// slow layout never holds up another window's.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>

#include "ui/diagram/DiagramLayout.h"
#include "ui/diagram/DiagramLayoutWire.h"

class QProcess;
class QTimer;

// Where the layout program is: beside the running program (a build tree),
// or in its libexec folder (installed); a test names the one it built.
[[nodiscard]] QString DiagramLayoutProgram();
void SetDiagramLayoutProgram(const QString& path);

class TDiagramLayoutRun : public QObject {
  Q_OBJECT

 public:
  enum class TEnding { Laid, OutOfTime, Failed };

  // Starts laying out `request`, to end within `budget`.
  TDiagramLayoutRun(const TLayoutRequest& request,
                    std::chrono::milliseconds budget,
                    QObject* parent = nullptr);
  // Kills the layout if it still runs.
  ~TDiagramLayoutRun() override;
  TDiagramLayoutRun(const TDiagramLayoutRun&) = delete;
  TDiagramLayoutRun& operator=(const TDiagramLayoutRun&) = delete;

  // After Ended: how, with the layout when laid and why when failed.
  [[nodiscard]] TEnding Ending() const { return ending_; }
  [[nodiscard]] const TDiagramLayout& Layout() const { return layout_; }
  [[nodiscard]] const QString& Failure() const { return failure_; }

 signals:
  // Once, after the layout came, failed or ran out of time; never from
  // the destructor.
  void Ended();

 private:
  void Finished(int exitCode, bool crashed);
  void End(TEnding ending);

  morvane::TStateGraph graph_;
  QProcess* process_ = nullptr;
  QTimer* budget_ = nullptr;
  TEnding ending_ = TEnding::Failed;
  TDiagramLayout layout_;
  QString failure_;
};
