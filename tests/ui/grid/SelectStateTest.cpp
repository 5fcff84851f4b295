/*
 * Drives the dialog that picks a transition from a list: its fixed layout, how it is filled, how
 * keys and buttons end it, and how typed digits and letters move the selection. A new dialog is
 * built before each test, and the static queue of answers is emptied before and after it, as it
 * would otherwise carry over. Tests of a choice fill the list first, then send input and read
 * result() and ChosenText(). The static Choose() is tested apart, with queued answers in place of
 * a user.
 */
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DfaDocument.h"
#include "ui/grid/SelectState.h"
#include "ui/grid/StateTyping.h"

namespace {

// "Error" stands first, so the index of a state in the list equals its number: 3 is "State 3".
const std::vector<std::string> kStates = {"Error", "State 1", "State 2",
                                          "State 3"};

}  // namespace

class TestSelectState : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void layoutAndTexts();
  void setChoicesFillsAndSelectsFirst();
  void okAcceptsWithChosenTextCancelRejects();
  void keyboardAndTitleBar_data();
  void keyboardAndTitleBar();
  void centredOverOwnersWindow();
  void chooseTakesQueuedAnswers();
  void typingPicksAnItem_data();
  void typingPicksAnItem();
  void popupOfManyStatesIsBounded();

 private:
  std::unique_ptr<TfrmSelectState> dialog_;
};

// The queue is cleared here as well as in cleanup(), so a test starts with none even if something
// was queued outside a test.
void TestSelectState::init() {
  TfrmSelectState::ResetTestHook();
  dialog_ = std::make_unique<TfrmSelectState>();
}

void TestSelectState::cleanup() {
  dialog_.reset();
  TfrmSelectState::ResetTestHook();
}

// Pins positions and sizes in pixels. The font is therefore checked in pixels too: one set in
// points would change with the screen's resolution and no longer fit the fixed places.
void TestSelectState::layoutAndTexts() {
  TfrmSelectState& d = *dialog_;
  QCOMPARE(d.windowTitle(), QString("Select Transition"));
  QCOMPARE(d.size(), QSize(232, 102));
  // Equal limits mean that the user cannot resize the dialog.
  QCOMPARE(d.minimumSize(), d.maximumSize());
  QCOMPARE(d.font().pixelSize(), 11);
  QCOMPARE(d.Label1->text(), QString("Please select transition:"));
  QCOMPARE(d.Label1->pos(), QPoint(44, 16));
  QCOMPARE(d.cbStuff->pos(), QPoint(44, 36));
  QCOMPARE(d.cbStuff->width(), 145);
  QVERIFY(!d.cbStuff->isEditable());
  QCOMPARE(d.cmdOk->text(), QString("&OK"));
  QCOMPARE(d.cmdOk->geometry(), QRect(64, 72, 77, 23));
  QCOMPARE(d.cmdCancel->text(), QString("&Cancel"));
  QCOMPARE(d.cmdCancel->geometry(), QRect(148, 72, 77, 23));
  // With no default button, QDialog has nothing to click on Enter. The keyboard tests below show
  // that Enter still accepts from the list.
  for (QPushButton* button : {d.cmdOk, d.cmdCancel}) {
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
  }
  // The controls must also be found by object name, which keyboardAndTitleBar() relies on.
  for (const char* name : {"Label1", "cbStuff", "cmdOk", "cmdCancel"})
    QVERIFY2(d.findChild<QWidget*>(name), name);
}

void TestSelectState::setChoicesFillsAndSelectsFirst() {
  dialog_->SetChoices({"Error", "Accept"});
  dialog_->SetChoices(kStates);  // a second fill replaces the first
  QCOMPARE(dialog_->cbStuff->count(), 4);
  for (int i = 0; i < 4; ++i)
    QCOMPARE(dialog_->cbStuff->itemText(i),
             QString::fromStdString(kStates[static_cast<std::size_t>(i)]));
  QCOMPARE(dialog_->cbStuff->currentIndex(), 0);
  QCOMPARE(dialog_->ChosenText(), std::string("Error"));
}

void TestSelectState::okAcceptsWithChosenTextCancelRejects() {
  dialog_->SetChoices(kStates);
  dialog_->cbStuff->setCurrentIndex(2);
  dialog_->cmdOk->click();
  QCOMPARE(dialog_->result(), int(QDialog::Accepted));
  QCOMPARE(dialog_->ChosenText(), std::string("State 2"));

  // A second dialog, since the first already has a result that would blur what Cancel sets.
  TfrmSelectState other;
  other.SetChoices(kStates);
  other.cbStuff->setCurrentIndex(3);
  other.cmdCancel->click();
  QCOMPARE(other.result(), int(QDialog::Rejected));
}

void TestSelectState::keyboardAndTitleBar_data() {
  QTest::addColumn<QString>("focus");  // objectName of the focused control
  QTest::addColumn<int>("key");        // 0: close by the title bar
  QTest::addColumn<bool>("closes");
  QTest::addColumn<int>("result");
  QTest::newRow("Enter in the list")
      << "cbStuff" << int(Qt::Key_Return) << true << int(QDialog::Accepted);
  QTest::newRow("keypad Enter in the list")
      << "cbStuff" << int(Qt::Key_Enter) << true << int(QDialog::Accepted);
  QTest::newRow("Enter on OK")
      << "cmdOk" << int(Qt::Key_Return) << true << int(QDialog::Accepted);
  // Enter acts on the button that has the focus, so on Cancel it rejects, although in the list it
  // accepts.
  QTest::newRow("Enter on Cancel")
      << "cmdCancel" << int(Qt::Key_Enter) << true << int(QDialog::Rejected);
  QTest::newRow("Space on OK")
      << "cmdOk" << int(Qt::Key_Space) << true << int(QDialog::Accepted);
  QTest::newRow("Escape") << "cbStuff" << int(Qt::Key_Escape) << true
                          << int(QDialog::Rejected);
  QTest::newRow("title bar")
      << "cbStuff" << 0 << true << int(QDialog::Rejected);
}

void TestSelectState::keyboardAndTitleBar() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(bool, closes);
  QFETCH(int, result);
  dialog_->SetChoices(kStates);
  dialog_->show();
  // Focus and keys need an active window.
  QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
  QSignalSpy finished(dialog_.get(), &QDialog::finished);
  auto* target = dialog_->findChild<QWidget*>(focus);
  target->setFocus();
  if (key)
    QTest::keyClick(target, Qt::Key(key));
  else
    dialog_->close();
  // Rejected is also the result of a dialog that was not closed at all, so the signal's count is
  // what proves a rejection. It must be exactly one, which also catches a key handled twice.
  QCOMPARE(finished.count(), closes ? 1 : 0);
  QCOMPARE(dialog_->isVisible(), !closes);
  QCOMPARE(dialog_->result(), result);
}

// The owner passed in is a small child in the corner, but the dialog must be centred over the
// window that holds it. Centred over the child it would be off by about 225 and 175 pixels.
void TestSelectState::centredOverOwnersWindow() {
  QWidget main;
  main.setGeometry(100, 120, 500, 400);
  auto* child = new QWidget(&main);
  child->setGeometry(0, 0, 50, 50);  // far from the main window's centre
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  TfrmSelectState dialog(child);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  const QPoint offset =
      dialog.frameGeometry().center() - main.frameGeometry().center();
  // Up to two pixels are allowed, as the centre of an even size is rounded.
  QVERIFY2(
      offset.manhattanLength() <= 2,
      qPrintable(QString("off by %1, %2").arg(offset.x()).arg(offset.y())));
}

// Answers are taken in the order queued. The first picks index 3, the second cancels, which
// Choose() reports as an empty optional and not as an empty text.
void TestSelectState::chooseTakesQueuedAnswers() {
  TfrmSelectState::AnswerNext(3);
  TfrmSelectState::CancelNext();
  QCOMPARE(TfrmSelectState::PendingAnswers(), 2);

  QCOMPARE(TfrmSelectState::Choose(nullptr, kStates),
           std::optional<std::string>("State 3"));
  QVERIFY(TfrmSelectState::LastChoices() == kStates);

  const std::vector<std::string> eos = {"Error", "Accept"};
  QCOMPARE(TfrmSelectState::Choose(nullptr, eos), std::nullopt);
  // The choices offered are remembered for a cancelled dialog too.
  QVERIFY(TfrmSelectState::LastChoices() == eos);
  QCOMPARE(TfrmSelectState::PendingAnswers(), 0);
}

namespace {

// "Error" and State 1 to State `count`, as a symbol column offers them.
std::vector<std::string> ManyStates(int count) {
  // Gives count + 1 choices, with State k at index k.
  std::vector<std::string> choices{"Error"};
  for (int k = 1; k <= count; ++k) choices.push_back(morvane::StateName(k));
  return choices;
}

}  // namespace

// Each case is run twice, in the closed list and in the open popup. Digits build up a number: 123
// ends at State 123, and in 3001 the last digit has no match, so State 300 stays. 0 stands for
// "Error", and so does E in either case, even after digits. A changes nothing here, because these
// choices have no "Accept": 12A stays at State 12.
void TestSelectState::typingPicksAnItem_data() {
  QTest::addColumn<bool>("popup");  // typed into the open popup
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("picked");
  for (const bool popup : {false, true}) {
    const char* where = popup ? "popup: " : "list: ";
    // Returns a pointer because a lambda with a deduced return type would drop the reference and
    // try to copy the row.
    const auto row = [&](const char* name) {
      return &QTest::newRow((QByteArray(where) + name).constData());
    };
    *row("one digit") << popup << "7"
                      << "State 7";
    *row("number") << popup << "123"
                   << "State 123";
    *row("last state") << popup << "300"
                       << "State 300";
    *row("beyond the last") << popup << "3001"
                            << "State 300";
    *row("zero") << popup << "0"
                 << "Error";
    *row("E") << popup << "12E"
              << "Error";
    *row("e") << popup << "12e"
              << "Error";
    *row("A where there is none") << popup << "12A"
                                  << "State 12";
  }
}

void TestSelectState::typingPicksAnItem() {
  QFETCH(bool, popup);
  QFETCH(QString, typed);
  QFETCH(QString, picked);
  TfrmSelectState& d = *dialog_;
  d.SetChoices(ManyStates(300));
  d.show();
  QVERIFY(QTest::qWaitForWindowActive(&d));
  // In the popup the keys go to its view, and the first Return takes the row and closes the popup
  // alone. The dialog must still be open for the Return sent below, which accepts it.
  if (popup) {
    d.cbStuff->showPopup();
    QTest::keyClicks(d.cbStuff->view(), typed);
    QTest::keyClick(d.cbStuff->view(), Qt::Key_Return);
  } else {
    QTest::keyClicks(d.cbStuff, typed);
  }
  QCOMPARE(d.cbStuff->currentText(), picked);
  // Enter in the list takes what typing picked.
  QTest::keyClick(d.cbStuff, Qt::Key_Return);
  QCOMPARE(d.result(), int(QDialog::Accepted));
  QCOMPARE(d.ChosenText(), picked.toStdString());
}

// Checks first that the letter A picks "Accept" where there is one, then that a long list opens at
// a limited height.
void TestSelectState::popupOfManyStatesIsBounded() {
  TfrmSelectState& d = *dialog_;
  d.SetChoices({"Error", "Accept"});
  QTest::keyClick(d.cbStuff, Qt::Key_A);
  QCOMPARE(d.cbStuff->currentText(), QString("Accept"));

  d.SetChoices(ManyStates(500));
  d.show();
  QVERIFY(QTest::qWaitForWindowActive(&d));
  QCOMPARE(d.cbStuff->maxVisibleItems(), kPopupRows);
  // Zero asks the style for a plain drop-down list. Styles that answer otherwise open a menu-like
  // popup that ignores maxVisibleItems(), and the limit would have no effect.
  QCOMPARE(d.cbStuff->style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr,
                                         d.cbStuff),
           0);
  d.cbStuff->showPopup();
  QAbstractItemView* rows = d.cbStuff->view();
  // Tried repeatedly, since the popup may not be on screen at once.
  QTRY_VERIFY(rows->isVisible());
  const int rowHeight = rows->visualRect(rows->model()->index(0, 0)).height();
  // Measured in rows, with two either way for frames and margins. Without a limit the popup would
  // have 501 rows to show.
  QVERIFY(rows->window()->height() <= (kPopupRows + 2) * rowHeight);
  QVERIFY(rows->window()->height() >= (kPopupRows - 2) * rowHeight);
}

QTEST_MAIN(TestSelectState)
#include "SelectStateTest.moc"
