#include "ui/widgets/FirstShow.h"

#include <QEvent>
#include <QWidget>

namespace {

// Lives as the widget's child until the widget's first Show event, then
// does the work and goes.
class TFirstShowFilter : public QObject {
 public:
  TFirstShowFilter(QWidget* widget, std::function<void()> work)
      : QObject(widget), work_(std::move(work)) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      const std::function<void()> work = std::move(work_);
      deleteLater();
      work();
    }
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void RunOnFirstShow(QWidget* widget, std::function<void()> work) {
  if (widget->isVisible()) {
    work();
    return;
  }
  new TFirstShowFilter(widget, std::move(work));
}
