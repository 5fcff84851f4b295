// The test page of a real automaton window, and an automaton built, saved,
// opened and tested entirely through the program's windows.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <tuple>

#include "core/AlphabetTemplate.h"
#include "core/DfaDocument.h"
#include "core/RunTrace.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/MainForm.h"
#include "ui/grid/SelectState.h"
#include "ui/grid/StateGrid.h"
#include "ui/text/CodePage.h"
#include "ui/trace/TraceList.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/MessageBox.h"

using morvane::TDfaDocument;

namespace {

// Accepts an even number of digits.
TDfaDocument EvenDigits() {
  morvane::TAlphabetTemplate tree;
  TDfaDocument doc;
  (void)doc.AddComponent(*tree.Find("Digit"));
  // Rows and columns count from 1. With Digit as the only component, column 1 is the digits and
  // column 2 the end of input, so "12" goes from state 1 to 2 and back to 1, where the end
  // accepts, while "123" ends in state 2 and is rejected.
  doc.AddState();
  doc.AddState();
  (void)doc.SetTransition(1, 1, "State 2");
  (void)doc.SetTransition(2, 1, "State 1");
  (void)doc.SetTransition(1, 2, "Accept");
  (void)doc.SetTransition(2, 2, "Error");
  return doc;
}

// The same, with letters that change nothing.
TDfaDocument EvenDigitsAndLetters() {
  morvane::TAlphabetTemplate tree;
  TDfaDocument doc;
  (void)doc.AddComponent(*tree.Find("Digit"));
  (void)doc.AddComponent(*tree.Find("Letter"));
  doc.AddState();
  doc.AddState();
  // Letter takes column 2 here, which moves the end of input to column 3. Each tuple is row,
  // column and cell text.
  for (const auto& [row, col, text] :
       {std::tuple(1, 1, "State 2"), std::tuple(1, 2, "State 1"),
        std::tuple(1, 3, "Accept"), std::tuple(2, 1, "State 1"),
        std::tuple(2, 2, "State 2"), std::tuple(2, 3, "Error")})
    (void)doc.SetTransition(row, col, text);
  return doc;
}

// The expected trace comes from the core directly, with no window involved, and is decoded by
// FromCodePage so that it compares with what the list shows.
QStringList CoreTrace(const TDfaDocument& doc, const std::string& input) {
  QStringList lines;
  for (const std::string& line : morvane::TestString(doc, input).Lines())
    lines << FromCodePage(line);
  return lines;
}

// Reads the list's model rather than its painted rows, so lines scrolled out of view count too.
QStringList ShownTrace(const TfrmDfa* form) {
  const QAbstractItemModel* model =
      FindChild<TTraceList>(form, "lstResult")->model();
  QStringList lines;
  for (int row = 0; row < model->rowCount(); ++row)
    lines << model->index(row, 0).data().toString();
  return lines;
}

// Types `text` into the edit box in place of what it held and presses
// "&Test!".
void TestText(const TfrmDfa* form, const QString& text) {
  auto* edit = FindChild<QLineEdit>(form, "txtString");
  edit->clear();
  QTest::keyClicks(edit, text);
  QTest::mouseClick(FindChild<QPushButton>(form, "cmdTest"), Qt::LeftButton);
}

}  // namespace

// Qt Test calls initTestCase once, and init and cleanup around each test function and each data
// row, so every run starts with a new window holding EvenDigits.
class TestTestPage : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void traceShownAndReplaced();
  void emptyInputRunsToTheEnd();
  void inputUsedUntrimmed_data();
  void inputUsedUntrimmed();
  void noStatesWarnsAndKeepsTrace();
  void invisibleBytesShownAsCodes();
  void newTraceStartsAtTheTopLeft();
  void longPasteIsTestedWhole();
  void automatonBuiltSavedOpenedAndTested();

 private:
  // Where the main window keeps unsaved work, away from the user's own.
  const TTemporaryStateHome stateHome_;
  // Built once and passed by reference to each form, so it has to outlive them.
  std::unique_ptr<TImageList> images_;
  std::unique_ptr<TMessageBoxRecorder> boxes_;
  // Turns null if the window is destroyed elsewhere, which keeps the delete in cleanup from
  // freeing it twice.
  QPointer<TfrmDfa> form_;
};

void TestTestPage::initTestCase() { images_ = std::make_unique<TImageList>(); }

void TestTestPage::init() {
  // Done here as well as in cleanup, so that no chooser answer queued earlier can reach this test.
  TfrmSelectState::ResetTestHook();
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  form_ = new TfrmDfa(*images_);
  form_->resize(436, 380);
  form_->TakeDocument(EvenDigits());
  form_->ShowTestPage();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void TestTestPage::cleanup() {
  // The window goes before the recorder, so the recorder is in place for the window's whole life.
  delete form_;
  boxes_.reset();
  TfrmSelectState::ResetTestHook();
}

void TestTestPage::traceShownAndReplaced() {
  TestText(form_, "12");
  QCOMPARE(ShownTrace(form_), CoreTrace(EvenDigits(), "12"));
  QCOMPARE(ShownTrace(form_).back(), QString("String ACCEPTED!"));

  TestText(form_, "123");
  QCOMPARE(ShownTrace(form_), CoreTrace(EvenDigits(), "123"));
  QCOMPARE(ShownTrace(form_).back(),
           QString("ERROR at end of string (REJECTED)"));

  // Pressing again shows the one trace, not two.
  QTest::mouseClick(FindChild<QPushButton>(form_, "cmdTest"), Qt::LeftButton);
  QCOMPARE(ShownTrace(form_), CoreTrace(EvenDigits(), "123"));

  // Return in the edit box tests as well.
  auto* edit = FindChild<QLineEdit>(form_, "txtString");
  edit->setText(QStringLiteral("1234"));
  QTest::keyClick(edit, Qt::Key_Return);
  QCOMPARE(ShownTrace(form_), CoreTrace(EvenDigits(), "1234"));
  QVERIFY(boxes_->Requests().empty());
}

void TestTestPage::emptyInputRunsToTheEnd() {
  TestText(form_, "");
  // With nothing to read, the end of input is taken in state 1 at once: one line for that step and
  // one for the verdict.
  QCOMPARE(ShownTrace(form_), QStringList({"[ ((1)) ]", "String ACCEPTED!"}));
}

void TestTestPage::inputUsedUntrimmed_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("leading blank") << " 12";
  QTest::newRow("trailing blank") << "12 ";
  QTest::newRow("blank inside") << "1 2";
}

void TestTestPage::inputUsedUntrimmed() {
  QFETCH(QString, text);
  TestText(form_, text);
  // The blank has no column in this alphabet. Had the text been trimmed, " 12" and "12 " would be
  // accepted as "12" instead of ending in the fatal verdict.
  QCOMPARE(ShownTrace(form_), CoreTrace(EvenDigits(), text.toStdString()));
  QCOMPARE(ShownTrace(form_).back(),
           QString("Fatal: the symbol ' ' is not part of the alphabet!"));
}

void TestTestPage::noStatesWarnsAndKeepsTrace() {
  TestText(form_, "12");
  const QStringList before = ShownTrace(form_);
  // It has an alphabet but no states, so the missing states are what the warning is about.
  TDfaDocument stateless;
  stateless.AppendAlphabetItem("Digit");
  form_->TakeDocument(std::move(stateless));

  // The text differs from the first one, so a trace of "34" could not pass for the old trace.
  TestText(form_, "34");
  // QCOMPARE leaves the function on failure, so front() is not reached with an empty list.
  QCOMPARE(boxes_->Requests().size(), std::size_t(1));
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text, QString("Please define one or more states."));
  QCOMPARE(box.Caption, QString("Error"));
  QCOMPARE(box.Icon, TMessageIcon::Warning);
  QCOMPARE(box.Buttons, TMessageButtons::Ok);
  QCOMPARE(ShownTrace(form_), before);
}

// A tab pasted into the edit box is shown as its code in the trace and in
// the verdict, and copying the verdict gives the tab back.
void TestTestPage::invisibleBytesShownAsCodes() {
  auto* edit = FindChild<QLineEdit>(form_, "txtString");
  // Set directly, because a typed Tab key would normally move the focus instead.
  edit->setText(QStringLiteral("1\t2"));
  QTest::mouseClick(FindChild<QPushButton>(form_, "cmdTest"), Qt::LeftButton);
  QCOMPARE(ShownTrace(form_),
           QStringList({"[ (1) 1\u251C09\u25242]", "[1 (2) \u251C09\u25242]",
                        "Fatal: the symbol '\u251C09\u2524' is not part of "
                        "the alphabet!"}));
  auto* list = FindChild<TTraceList>(form_, "lstResult");
  list->setCurrentIndex(list->model()->index(2, 0));
  QTest::keySequence(list, QKeySequence::Copy);
  QCOMPARE(QApplication::clipboard()->text(),
           QString("Fatal: the symbol '\t' is not part of the alphabet!"));
}

void TestTestPage::newTraceStartsAtTheTopLeft() {
  auto* list = FindChild<TTraceList>(form_, "lstResult");
  const QString digits(300, '1');
  // The second run matters most: it starts with both bars at the far end, where the first run left
  // them. The horizontal range is polled because it may be set only after events have run.
  for (int run = 0; run < 2; ++run) {
    FindChild<QLineEdit>(form_, "txtString")->setText(digits);
    QTest::mouseClick(FindChild<QPushButton>(form_, "cmdTest"), Qt::LeftButton);
    QCOMPARE(list->horizontalScrollBar()->value(), 0);
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    // The user reads on, to the right and down.
    QTRY_VERIFY(list->horizontalScrollBar()->maximum() > 0);
    list->horizontalScrollBar()->setValue(
        list->horizontalScrollBar()->maximum());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QVERIFY(list->horizontalScrollBar()->value() > 0);
    QVERIFY(list->verticalScrollBar()->value() > 0);
  }
}

void TestTestPage::longPasteIsTestedWhole() {
  // Far beyond the 32,767 characters a line edit takes by default.
  const std::string digits(100000, '7');
  QApplication::clipboard()->setText(QString::fromStdString(digits));
  auto* edit = FindChild<QLineEdit>(form_, "txtString");
  edit->clear();
  edit->paste();
  QCOMPARE(edit->text().size(), qsizetype(digits.size()));
  QTest::mouseClick(FindChild<QPushButton>(form_, "cmdTest"), Qt::LeftButton);
  auto* list = FindChild<TTraceList>(form_, "lstResult");
  // One line for each digit, one for the end of input and one for the verdict, 100,002 in all.
  QCOMPARE(list->model()->rowCount(), int(digits.size()) + 2);
  QCOMPARE(
      list->model()->index(list->model()->rowCount() - 1, 0).data().toString(),
      QString("String ACCEPTED!"));
  // Grabbing renders the list, so painting is exercised with these very long lines too.
  QVERIFY(!list->grab().isNull());
}

void TestTestPage::automatonBuiltSavedOpenedAndTested() {
  TFileDialogRecorder dialogs;
  TfrmMain main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  main.mnuNewClick();
  TfrmDfa* built = main.ActiveDfa();
  QVERIFY(built != nullptr);

  // The alphabet, from the template tree.
  for (const char* name : {"Digit", "Letter"}) ClickAdd(built, name);

  // Two states, and every cell through the chooser: digits switch between
  // the states, letters keep them, the end of input accepts in state 1.
  FindChild<QTabWidget>(built, "PageControl1")
      ->setCurrentWidget(FindChild<QWidget>(built, "TabSheet2"));
  for (int i = 0; i < 2; ++i)
    QTest::mouseClick(FindChild<QPushButton>(built, "cmdAddState"),
                      Qt::LeftButton);
  auto* grid = FindChild<TStateGrid>(built, "sgState");
  // In the two symbol columns index 1 is "State 1" and 2 is "State 2"; in the last column 0 is
  // "Error" and 1 is "Accept". The first row thus reads State 2, State 1, Accept.
  const int chosen[2][3] = {{2, 1, 1}, {1, 2, 0}};  // indexes into the choices
  for (int row = 1; row <= 2; ++row) {
    for (int col = 1; col <= 3; ++col) {
      // Queued before the double click, since that click opens the chooser which uses up the
      // answer.
      TfrmSelectState::AnswerNext(chosen[row - 1][col - 1]);
      // The model counts from 0, the document from 1. visualRect gives viewport coordinates, so
      // the click goes to the viewport.
      const QRect cell =
          grid->visualRect(grid->model()->index(row - 1, col - 1));
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
      // A click that opened no chooser would leave its answer behind for the next cell.
      QCOMPARE(TfrmSelectState::PendingAnswers(), 0);
    }
  }
  QCOMPARE(built->Document().Dump(), EvenDigitsAndLetters().Dump());

  // Saved through "Save DFA...", opened through "Open DFA..." into a new
  // window, and tested there.
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString path = folder.filePath("even.dfa");
  // The answer must be waiting before the menu handler asks for a file name; the same holds for
  // opening below.
  dialogs.QueueAnswer(path);
  main.mnuSaveClick();
  QVERIFY(QFileInfo::exists(path));
  dialogs.QueueAnswer(path);
  main.mnuOpenClick();
  TfrmDfa* opened = main.ActiveDfa();
  QVERIFY(opened != nullptr && opened != built);
  QCOMPARE(opened->windowTitle(),
           QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
  // The built window is still open, so the document read from the file is compared with the one it
  // was saved from.
  QCOMPARE(opened->Document().Dump(), built->Document().Dump());
  QCOMPARE(FindChild<QTabWidget>(opened, "PageControl1")->currentWidget(),
           FindChild<QWidget>(opened, "TabSheet3"));

  // Letters stay and digits switch: the states run 1, 1, 2, 2, 1, and the end accepts in state 1.
  // "z9" below ends in state 2 and is rejected.
  TestText(opened, "a1b2");
  QCOMPARE(ShownTrace(opened), CoreTrace(EvenDigitsAndLetters(), "a1b2"));
  QCOMPARE(ShownTrace(opened).back(), QString("String ACCEPTED!"));
  TestText(opened, "z9");
  QCOMPARE(ShownTrace(opened).back(),
           QString("ERROR at end of string (REJECTED)"));
  QVERIFY(boxes_->Requests().empty());
}

QTEST_MAIN(TestTestPage)
#include "TestPageTest.moc"
