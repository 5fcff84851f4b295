#include "ui/grid/StateTyping.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "core/DfaDocument.h"
#include "ui/widgets/HintStyle.h"

namespace {

// Watches the list and its popup for typed keys.
class TStateTyping : public QObject {
 public:
  explicit TStateTyping(QComboBox* list) : QObject(list), list_(list) {
    list->installEventFilter(this);
    list->view()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
      return false;
    const QString text = key->text();
    if (text.size() != 1) return false;
    const QChar typed = text.front();
    if (typed >= u'0' && typed <= u'9') {
      number_ = (joining() ? number_ : QString()) + typed;
      typed_.start();
      Pick(QString::fromStdString(morvane::StateName(number_.toInt())),
           watched);
      return true;
    }
    number_.clear();
    switch (typed.toUpper().unicode()) {
      case u'E':
        return Pick(QStringLiteral("Error"), watched);
      case u'A':
        return Pick(QStringLiteral("Accept"), watched);
      default:
        return false;
    }
  }

 private:
  [[nodiscard]] bool joining() const {
    return !number_.isEmpty() && typed_.isValid() &&
           typed_.elapsed() < QApplication::keyboardInputInterval();
  }

  // Makes the item `text` the choice, or, while the popup is open, its
  // current row; true when the list has such an item.
  bool Pick(const QString& text, QObject* watched) {
    const int row =
        list_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0) return false;
    if (watched == list_->view()) {
      const QModelIndex index = list_->model()->index(row, 0);
      list_->view()->setCurrentIndex(index);
      list_->view()->scrollTo(index);
    } else {
      list_->setCurrentIndex(row);
    }
    return true;
  }

  QComboBox* list_;
  QString number_;
  QElapsedTimer typed_;
};

}  // namespace

void AddStateTyping(QComboBox* list) {
  // A drop-down list that opens as a list below the box, maxVisibleItems
  // rows high.
  auto* style = new THintStyle(QStyle::SH_ComboBox_Popup, 0);
  style->setParent(list);
  list->setStyle(style);
  list->setMaxVisibleItems(kPopupRows);
  new TStateTyping(list);
}
