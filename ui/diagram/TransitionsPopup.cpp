/*
 * Edits one state's row of transitions in a dialog, against a target picked in a combo box. The
 * check boxes are a view of cells_: ShowChecks sets them from the cells whenever the target
 * changes, and EntryToggled writes a click back into its cell. request_ keeps the row as it came,
 * so that an unchecked entry can be restored. Ask runs the dialog, or a queued answer in its
 * place, and returns the cells if accepted.
 */
#include "ui/diagram/TransitionsPopup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>

#include "core/DfaDocument.h"
#include "core/RunTrace.h"
#include "ui/text/CodePage.h"

namespace {

struct THook {
  std::deque<TTransitionsPopup::TAnswer> Answers;
  TTransitionsRequest Last;
};

// One hook shared by all popups, built on first use; queued answers and the last request stay
// until ResetTestHook replaces it.
THook& Hook() {
  static THook hook;
  return hook;
}

// Beyond this many entries the check boxes scroll.
constexpr int kLargestListHeight = 320;

// As narrow as its controls, the frame would cut its title short.
constexpr int kSmallestWidth = 300;

}  // namespace

// cells_ copies from the member request_, as the parameter has been moved from by then; this needs
// request_ declared before cells_.
TTransitionsPopup::TTransitionsPopup(TTransitionsRequest request,
                                     QWidget* owner)
    : QDialog(owner), request_(std::move(request)), cells_(request_.Cells) {
  setObjectName(QStringLiteral("TransitionsPopup"));
  setWindowTitle(QStringLiteral("Set Transitions"));

  target_ = new QComboBox(this);
  target_->setObjectName(QStringLiteral("target_"));
  for (int k = 1; k <= request_.StateCount; ++k)
    target_->addItem(QString::fromStdString(morvane::StateName(k)), k);
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("From State %1 to:").arg(request_.Source),
               target_);

  auto* list = new QWidget();
  auto* column = new QVBoxLayout(list);
  for (std::size_t i = 0; i < request_.Entries.size(); ++i) {
    auto* box = new QCheckBox(VisibleText(request_.Entries[i]), list);
    box->setObjectName(QStringLiteral("entry%1").arg(i));
    column->addWidget(box);
    boxes_.push_back(box);
    connect(box, &QCheckBox::toggled, this,
            [this, i](bool checked) { EntryToggled(i, checked); });
  }
  column->addStretch(1);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(list);
  scroll->setWidgetResizable(true);
  scroll->setMaximumHeight(kLargestListHeight);
  scroll->setMinimumHeight(
      std::min(kLargestListHeight, list->sizeHint().height() + 4));

  auto* buttons = new QDialogButtonBox(this);
  okButton_ =
      buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  okButton_->setObjectName(QStringLiteral("okButton_"));
  buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("cancelButton_"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  if (request_.Entries.empty()) {
    layout->addWidget(new QLabel(
        QStringLiteral("The alphabet is empty: its entries are added on the "
                       "\"Alphabet Configuration\" page."),
        this));
    scroll->hide();
  } else {
    layout->addWidget(
        new QLabel(QStringLiteral("Entries that go there:"), this));
  }
  layout->addWidget(scroll);
  layout->addWidget(buttons);
  setMinimumWidth(kSmallestWidth);

  // Chosen before the connection below, so that ShowChecks runs once here and not a second time
  // through the signal.
  SelectTarget(request_.Target);
  connect(target_, &QComboBox::currentIndexChanged, this,
          &TTransitionsPopup::ShowChecks);
}

int TTransitionsPopup::Target() const { return target_->currentData().toInt(); }

void TTransitionsPopup::SelectTarget(int target) {
  const int index = target_->findData(target);
  // A target that is not in the list falls back to the first item, state 1.
  target_->setCurrentIndex(index < 0 ? 0 : index);
  // Called directly because choosing the index already current emits no signal.
  ShowChecks();
}

QCheckBox* TTransitionsPopup::EntryBox(std::size_t index) const {
  return index < boxes_.size() ? boxes_[index] : nullptr;
}

void TTransitionsPopup::ShowChecks() {
  const int target = Target();
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    // Without the blocker, setChecked would reach EntryToggled and overwrite cells while they are
    // merely being displayed.
    const QSignalBlocker quiet(boxes_[i]);
    boxes_[i]->setChecked(morvane::ParseStateNumber(cells_[i]) == target);
  }
}

void TTransitionsPopup::EntryToggled(std::size_t index, bool checked) {
  const int target = Target();
  if (checked) {
    cells_[index] = morvane::StateName(target);
  } else {
    // An entry checked here and unchecked again gets its own text back; one
    // that went here from the start now stops the run.
    const std::string& original = request_.Cells[index];
    // With an original cell naming state 3: checked under target 2 it names state 2, and unchecked
    // there it names 3 again; unchecked under target 3 it becomes "Error".
    cells_[index] =
        morvane::ParseStateNumber(original) == target ? "Error" : original;
  }
}

std::optional<std::vector<std::string>> TTransitionsPopup::Ask(
    QWidget* owner, TTransitionsRequest request) {
  // Copied before the move below empties the request.
  Hook().Last = request;
  TTransitionsPopup popup(std::move(request), owner);
  bool accepted = false;
  if (!Hook().Answers.empty()) {
    const TAnswer answer = std::move(Hook().Answers.front());
    // Taken off the queue before it runs, so an answer that itself calls Ask() meets the next one.
    Hook().Answers.pop_front();
    accepted = answer(popup);
  } else {
    accepted = popup.exec() == QDialog::Accepted;
  }
  if (!accepted) return std::nullopt;
  return popup.Cells();
}

void TTransitionsPopup::AnswerNext(TAnswer answer) {
  Hook().Answers.push_back(std::move(answer));
}

int TTransitionsPopup::PendingAnswers() {
  return static_cast<int>(Hook().Answers.size());
}

const TTransitionsRequest& TTransitionsPopup::LastRequest() {
  return Hook().Last;
}

void TTransitionsPopup::ResetTestHook() { Hook() = THook(); }
