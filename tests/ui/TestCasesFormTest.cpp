// The Test Cases window: its cases run again after every edit, with the
// rows whose result changed marked; typing, pasting, dropping and removing
// cases; CASES files opened past their bad lines and saved; the comparison
// with a reference; a selected case on the test page and the diagram; and
// how the main window opens, names and closes it. The comparison answers
// later than the edit, so its lines are checked once it has.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/LanguageComparison.h"
#include "analysis/RegexDocument.h"
#include "core/RunTrace.h"
#include "storage/CasesText.h"
#include "storage/DfaFile.h"
#include "tests/support/SpreadAutomaton.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/DiagramForm.h"
#include "ui/MainForm.h"
#include "ui/RegexDialog.h"
#include "ui/TestCasesForm.h"
#include "ui/cases/CasesModel.h"
#include "ui/cases/CasesTable.h"
#include "ui/diagram/DiagramLayoutProcess.h"
#include "ui/diagram/DiagramScene.h"
#include "ui/text/CodePage.h"
#include "ui/text/PathText.h"
#include "ui/trace/TraceList.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/MessageBox.h"

using morvane::TDfaDocument;

namespace {

// An automaton over "a" and "b", one state a row: its two cells, then "EOS".
TDfaDocument Automaton(const std::vector<std::vector<std::string>>& rows) {
  TDfaDocument doc;
  doc.AppendAlphabetItem("a");
  doc.AppendAlphabetItem("b");
  doc.AddStates(static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      (void)doc.SetTransition(static_cast<int>(r + 1), static_cast<int>(c + 1),
                              rows[r][c]);
  }
  return doc;
}

// "a" then one or more "b".
TDfaDocument AThenBs() {
  return Automaton({{"State 2", "Error", "Error"},
                    {"Error", "State 3", "Error"},
                    {"Error", "State 3", "Accept"}});
}

// test::SpreadAutomaton with the first `turned` states' "EOS" cells the
// other way round.
TDfaDocument Large(int states, int turned) {
  TDfaDocument doc = morvane::test::SpreadAutomaton(states);
  for (int r = 1; r <= turned; ++r) {
    (void)doc.SetTransition(r, morvane::test::kSpreadSymbols + 1,
                            r % 2 == 1 ? "Error" : "Accept");
  }
  return doc;
}

QString Text(const TCasesModel& model, int row, int column) {
  return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

// The Pass column of every case, one letter each: P passes, F fails, -
// expects nothing; a changed row's letter is lower case.
QString Marks(const TCasesModel& model) {
  QString marks;
  for (int row = 0; row < model.CaseCount(); ++row) {
    const TCaseRow& c = model.Case(row);
    const QChar mark = !c.Judged()  ? QLatin1Char('-')
                       : c.Passes() ? QLatin1Char('P')
                                    : QLatin1Char('F');
    marks += c.Changed ? mark.toLower() : mark;
  }
  return marks;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name,
                  const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

// Types `text` into `widget` a key a character, letters outside ASCII too
// (QTest::keyClicks takes ASCII only).
void TypeText(QWidget* widget, const QString& text) {
  for (const QChar character : text)
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown,
                        QString(character), Qt::NoModifier);
}

}  // namespace

class TestCasesFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    SetDiagramLayoutProgram(QStringLiteral(MORVANE_LAYOUT_PATH));
  }
  void init();
  void cleanup();
  void editsRerunEveryCase();
  void modelKeepsItsContract();
  void typingInTheEmptyRowAddsACase();
  void longStringsShowInPart();
  void pasteTakesCasesOrBareStrings_data();
  void pasteTakesCasesOrBareStrings();
  void longMessageKeepsTheWindowNarrow();
  void columnsHoldTheirWidestTexts();
  void pasteOutsideTheCodePageAddsNothing();
  void tabMovesBetweenEditableCells();
  void dropAddsTextAndFiles();
  void deleteRemovesOwnCasesOnly();
  void openTakesTheGoodLinesAndNamesTheBadOnes();
  void saveWritesWhatTheParserReadsBack();
  void referenceLinesFollowEdits();
  void referenceThatCannotBeReadChangesNothing();
  void expressionDialogHasRoomForItsTitleAndExpression();
  void refusedExpressionStaysForMending_data();
  void refusedExpressionStaysForMending();
  void expressionDialogTakesWhatNoFileCouldHold();
  void staleAnswersAreNeverShown();
  void largeComparisonLeavesTheWindowResponsive();
  void selectedCaseRunsOnTheTestPageAndDiagram();
  void mainWindowOpensOnePerAutomatonWindow();

 private:
  void Add(std::vector<std::pair<std::optional<bool>, std::string>> cases) {
    std::vector<TCaseRow> rows;
    for (auto& [expect, input] : cases) {
      TCaseRow row;
      row.ExpectAccepted = expect;
      row.Input = input;
      rows.push_back(std::move(row));
    }
    cases_->Model()->AddCases(std::move(rows));
  }

  // The automaton of `expression`, which must be accepted, as the
  // reference.
  void CompareWith(const std::string& expression) {
    morvane::TRegexDocument regex = morvane::RegexDocument(expression);
    QVERIFY(regex.Document);
    cases_->CompareWithRegex({expression, std::move(*regex.Document)});
    QVERIFY(Compared());
  }

  // Waits for the answer of the comparison under way, if any.
  [[nodiscard]] bool Compared() const {
    return QTest::qWaitFor([&] { return !cases_->Busy(); }, 60000);
  }

  // Clicks "Compare with Regular Expression..." with `answer` acting on
  // the dialog once it is up; whatever the answer leaves open is
  // cancelled.
  void RunExpressionDialog(const std::function<void(TfrmRegex&)>& answer) {
    cases_->show();
    QVERIFY(QTest::qWaitForWindowExposed(cases_.get()));
    AnswerModalDialog<TfrmRegex>(
        this,
        [&] {
          FindChild<QPushButton>(cases_.get(), "cmdCompareRegex")->click();
        },
        answer);
  }

  std::unique_ptr<TImageList> images_;
  std::unique_ptr<TfrmDfa> dfa_;
  std::unique_ptr<TfrmTestCases> cases_;
  QTemporaryDir dir_;
};

void TestCasesFormTest::init() {
  images_ = std::make_unique<TImageList>();
  dfa_ = std::make_unique<TfrmDfa>(*images_);
  dfa_->setAttribute(Qt::WA_DeleteOnClose, false);
  dfa_->SetCaption(QStringLiteral("mine.dfa"));
  dfa_->TakeDocument(AThenBs());
  cases_ = std::make_unique<TfrmTestCases>(dfa_.get());
  cases_->setAttribute(Qt::WA_DeleteOnClose, false);
}

void TestCasesFormTest::cleanup() {
  cases_.reset();
  dfa_.reset();
  images_.reset();
}

// Each edit reruns every case; the letters are the Pass column (lower
// case: changed by that edit).
void TestCasesFormTest::editsRerunEveryCase() {
  Add({{true, "ab"}, {true, "abbb"}, {false, "a"}, {false, "ba"}, {{}, "b"}});
  TCasesModel& model = *cases_->Model();
  auto* summary = FindChild<QLabel>(cases_.get(), "lblSummary");
  QCOMPARE(Marks(model), QStringLiteral("PPPP-"));
  QCOMPARE(summary->text(), QStringLiteral("4 of 4 cases pass"));

  const struct {
    const char* what;
    TDfaDocument doc;
    const char* marks;
    const char* summary;
  } edits[] = {
      // State 2 accepts too: "a" is accepted now.
      {"a alone accepted",
       Automaton({{"State 2", "Error", "Error"},
                  {"Error", "State 3", "Accept"},
                  {"Error", "State 3", "Accept"}}),
       "PPfP-", "3 of 4 cases pass"},
      // An edit that changes no outcome marks nothing.
      {"same outcomes",
       Automaton({{"State 2", "", "Error"},
                  {"Error", "State 3", "Accept"},
                  {"Error", "State 3", "Accept"}}),
       "PPFP-", "3 of 4 cases pass"},
      // Back: the case it broke is fixed, and marked again.
      {"back", AThenBs(), "PPpP-", "4 of 4 cases pass"},
      // "b" from state 1 goes on: "ba" still fails there, one step later,
      // and is marked as changed though it still passes.
      {"b leads somewhere",
       Automaton({{"State 2", "State 3", "Error"},
                  {"Error", "State 3", "Error"},
                  {"Error", "State 3", "Accept"}}),
       "PPPp-", "4 of 4 cases pass"},
      // Without states every run is refused, and fails.
      {"no states", TDfaDocument(), "ffff-", "0 of 4 cases pass"},
  };
  for (const auto& edit : edits) {
    dfa_->TakeDocument(edit.doc);
    QString marks = Marks(model);
    // The fifth row expects nothing; only whether it changed is checked.
    marks.chop(1);
    QString expected = QString::fromLatin1(edit.marks);
    expected.chop(1);
    QVERIFY2(marks == expected, qPrintable(QStringLiteral("%1: %2").arg(
                                    QLatin1String(edit.what), marks)));
    QVERIFY2(summary->text() == QLatin1String(edit.summary), edit.what);
  }
  QCOMPARE(Text(model, 0, TCasesModel::kResult),
           QStringLiteral("Please define one or more states."));

  dfa_->TakeDocument(AThenBs());
  QCOMPARE(Text(model, 0, TCasesModel::kResult),
           QStringLiteral("String ACCEPTED!"));
  QCOMPARE(Text(model, 0, TCasesModel::kStopped),
           QStringLiteral("after 2 characters"));
  QCOMPARE(Text(model, 3, TCasesModel::kResult),
           QStringLiteral("ERROR at State 1, symbol 'b'"));
  QCOMPARE(Text(model, 3, TCasesModel::kStopped),
           QStringLiteral("after 0 characters"));
  // Pass and fail are words and marks, not only colours.
  QVERIFY(Text(model, 0, TCasesModel::kPass).contains(QLatin1String("pass")));
  QVERIFY(
      Text(model, 0, TCasesModel::kPass).contains(QLatin1String("changed")));
  dfa_->TakeDocument(AThenBs());
  QCOMPARE(Text(model, 0, TCasesModel::kPass), QStringLiteral("\u2713 pass"));
  dfa_->TakeDocument(TDfaDocument());
  QCOMPARE(Text(model, 2, TCasesModel::kPass),
           QStringLiteral("\u2717 FAIL \u25B2 changed"));
}

void TestCasesFormTest::modelKeepsItsContract() {
  TCasesModel& model = *cases_->Model();
  QAbstractItemModelTester tester(
      &model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  Add({{true, "ab"}, {false, "b"}, {{}, "abb"}});
  model.setData(model.index(3, TCasesModel::kString), QStringLiteral("a\\tb"),
                Qt::EditRole);
  CompareWith("ab*");
  dfa_->TakeDocument(Automaton(
      {{"State 2", "Error", "Error"}, {"Error", "State 2", "Accept"}}));
  QVERIFY(Compared());
  model.RemoveCases({0, 2, 3, 99});
  dfa_->TakeDocument(AThenBs());
  QVERIFY(Compared());
  model.ReplaceCases({});
  QCOMPARE(model.rowCount(), model.ReferenceCount() + 1);
}

void TestCasesFormTest::typingInTheEmptyRowAddsACase() {
  TCasesModel& model = *cases_->Model();
  auto* table = FindChild<TCasesTable>(cases_.get(), "sgCases");
  cases_->show();
  QVERIFY(QTest::qWaitForWindowExposed(cases_.get()));
  QCOMPARE(model.rowCount(), 1);
  table->setCurrentIndex(model.index(0, TCasesModel::kString));
  table->edit(table->currentIndex());
  auto* editor = table->findChild<QLineEdit*>();
  QVERIFY(editor != nullptr);
  QTest::keyClicks(editor, QStringLiteral("ab\\x62"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_COMPARE(model.CaseCount(), 1);  // the editor commits later
  QCOMPARE(model.rowCount(), 2);
  QCOMPARE(model.Case(0).Input, std::string("abb"));
  QVERIFY(!model.Case(0).Judged());
  QCOMPARE(Text(model, 0, TCasesModel::kResult),
           QStringLiteral("String ACCEPTED!"));

  // The verdict is typed as in a CASES line; anything else is refused with
  // its reason.
  QVERIFY(model.setData(model.index(0, TCasesModel::kExpected),
                        QStringLiteral("Reject"), Qt::EditRole));
  QCOMPARE(Text(model, 0, TCasesModel::kPass), QStringLiteral("\u2717 FAIL"));
  QVERIFY(!model.setData(model.index(0, TCasesModel::kExpected),
                         QStringLiteral("maybe"), Qt::EditRole));
  QVERIFY(!model.setData(model.index(0, TCasesModel::kString),
                         QStringLiteral("\\q"), Qt::EditRole));
  QCOMPARE(FindChild<QLabel>(cases_.get(), "lblMessage")->text(),
           QStringLiteral("unknown escape \\q (the escapes are \\t \\\\ \\r "
                          "\\n \\xHH)"));
  QCOMPARE(model.Case(0).Input, std::string("abb"));
  // A verdict typed in the empty row adds a case of the empty string.
  QVERIFY(model.setData(model.index(1, TCasesModel::kExpected),
                        QStringLiteral("-"), Qt::EditRole));
  QCOMPARE(model.CaseCount(), 2);
  QCOMPARE(model.Case(1).Input, std::string());
  QCOMPARE(cases_->findChild<QLabel*>(QStringLiteral("lblSummary"))->text(),
           QStringLiteral("1 of 2 cases pass"));
  // Bytes without a glyph show as their codes, and edit as escapes.
  QVERIFY(model.setData(model.index(1, TCasesModel::kString),
                        QStringLiteral("a\\tb\\x00"), Qt::EditRole));
  QCOMPARE(Text(model, 1, TCasesModel::kString),
           QStringLiteral("a\u251C09\u2524b\u251C00\u2524"));
  QCOMPARE(
      model.data(model.index(1, TCasesModel::kString), Qt::EditRole).toString(),
      QString::fromLatin1("a\\tb\0", 5));
}

// A string of a megabyte shows as its start and a mark, with its length in
// the tip; its row still runs, edits and copies whole.
void TestCasesFormTest::longStringsShowInPart() {
  TCasesModel& model = *cases_->Model();
  const std::string input = "a" + std::string(std::size_t{1} << 20, 'b');
  Add({{true, input}});
  const QString shown = Text(model, 0, TCasesModel::kString);
  QCOMPARE(shown, QString::fromStdString(input.substr(0, kShownTextLength)) +
                      QStringLiteral("…"));
  QCOMPARE(model.data(model.index(0, TCasesModel::kString), Qt::ToolTipRole)
               .toString(),
           QStringLiteral("A string of 1048577 characters, shown in part."));
  QCOMPARE(
      model.data(model.index(0, TCasesModel::kString), TCasesModel::kInputRole)
          .toString()
          .size(),
      qsizetype{1048577});
  QCOMPARE(Text(model, 0, TCasesModel::kPass), QStringLiteral("✓ pass"));
}

// A paste of CASES text gives cases, one of strings bare strings; in CASES
// text a line that is not a case is kept as a bare string, and the window
// names it. The next paste says nothing of the last.
void TestCasesFormTest::pasteTakesCasesOrBareStrings_data() {
  QTest::addColumn<QString>("pasted");
  // Each case added: "+", "-" or "?" (no verdict), then its string.
  QTest::addColumn<QStringList>("cases");
  QTest::addColumn<QString>("notice");
  QTest::newRow("CASES text") << "# pasted\naccept\tab\r\n-\tb\\x61\n\n+\tabb"
                              << QStringList{"+ab", "-ba", "+abb"} << "";
  QTest::newRow("strings") << "abb\n#x\n  \n\na\tb\\t\r\n"
                           << QStringList{"?abb", "?#x", "?  ", "?a\tb\\t"}
                           << "";
  QTest::newRow("a line of CASES text not a case")
      << "abb\naccept\ta\\tb\n\n#x" << QStringList{"?abb", "+a\tb"}
      << "Pasted line 1 is not a case; it was added as a string that "
         "expects no verdict.";
  QTest::newRow("lines of CASES text not cases")
      << "+\ta\nacept\tb\n-\tb\\q\n# c\nb\n"
      << QStringList{"+a", "?acept\tb", "?-\tb\\q", "?b"}
      << "Pasted lines 2, 3 and 5 are not cases; they were added as strings "
         "that expect no verdict.";
  QTest::newRow("many lines of CASES text not cases")
      << "a\nb\nc\nd\ne\n+\tab\nf\ng"
      << QStringList{"?a", "?b", "?c", "?d", "?e", "+ab", "?f", "?g"}
      << "Pasted lines 1, 2, 3, 4, 5 and 2 more are not cases; they were "
         "added as strings that expect no verdict.";
}

void TestCasesFormTest::pasteTakesCasesOrBareStrings() {
  QFETCH(QString, pasted);
  QFETCH(QStringList, cases);
  QFETCH(QString, notice);
  TCasesModel& model = *cases_->Model();
  auto* table = FindChild<TCasesTable>(cases_.get(), "sgCases");
  auto* message = FindChild<QLabel>(cases_.get(), "lblMessage");
  const auto paste = [&](const QString& text) {
    QApplication::clipboard()->setText(text);
    table->setFocus();
    QTest::keySequence(table, QKeySequence::Paste);
  };
  paste(pasted);
  QStringList added;
  for (int row = 0; row < model.CaseCount(); ++row) {
    const TCaseRow& c = model.Case(row);
    added << (!c.Judged()         ? QStringLiteral("?")
              : *c.ExpectAccepted ? QStringLiteral("+")
                                  : QStringLiteral("-")) +
                 FromCodePage(c.Input);
  }
  QCOMPARE(added, cases);
  QCOMPARE(message->text(), notice);
  paste(QStringLiteral("reject\tb"));
  QCOMPARE(model.CaseCount(), static_cast<int>(cases.size()) + 1);
  QCOMPARE(message->text(), QString());
}

// A message under the table wider than the window takes more lines, not
// more width.
void TestCasesFormTest::longMessageKeepsTheWindowNarrow() {
  auto* message = FindChild<QLabel>(cases_.get(), "lblMessage");
  cases_->show();
  QVERIFY(QTest::qWaitForWindowExposed(cases_.get()));
  const int narrowest = cases_->minimumSizeHint().width();
  cases_->PasteCases(QStringLiteral("+\ta\n").repeated(99999) +
                     QStringLiteral("a\nb\nc\nd\ne\nf\ng\n"));
  QVERIFY(message->text().startsWith(
      QLatin1String("Pasted lines 100000, 100001, 100002, 100003, 100004 and "
                    "2 more ")));
  QVERIFY(message->fontMetrics().horizontalAdvance(message->text()) >
          narrowest);
  QCoreApplication::processEvents();  // the layout takes the new text
  QCOMPARE(cases_->minimumSizeHint().width(), narrowest);
}

// A character no byte stands for: a box says so, and nothing is added.
// At the window's own size, no column cuts its widest usual text short,
// in the bold italics of a changed reference row.
void TestCasesFormTest::columnsHoldTheirWidestTexts() {
  cases_->resize(cases_->sizeHint());
  cases_->show();
  QVERIFY(QTest::qWaitForWindowExposed(cases_.get()));
  auto* table = FindChild<QTableView>(cases_.get(), "sgCases");
  QFont font = table->font();
  font.setBold(true);
  font.setItalic(true);
  const QFontMetrics metrics(font);
  for (int column = 0; column < TCasesModel::kColumnCount; ++column) {
    const QString text = TCasesModel::WidestText(column);
    QVERIFY2(table->columnWidth(column) > metrics.horizontalAdvance(text),
             qPrintable(text));
  }
  QVERIFY(!table->horizontalScrollBar()->isVisible());
}

void TestCasesFormTest::pasteOutsideTheCodePageAddsNothing() {
  TMessageBoxRecorder boxes;
  cases_->PasteCases(QStringLiteral("ab\n\u4E2D"));
  QCOMPARE(cases_->Model()->CaseCount(), 0);
  QCOMPARE(boxes.Requests().size(), std::size_t{1});
}

// Tab and Shift+Tab go from one editable cell to the next, as in a
// spreadsheet: verdict, string, the next row's verdict; the reference's
// rows, the run's columns and the Pass column are passed by, and where no
// editable cell is left the cursor stays.
void TestCasesFormTest::tabMovesBetweenEditableCells() {
  TCasesModel& model = *cases_->Model();
  auto* table = FindChild<TCasesTable>(cases_.get(), "sgCases");
  CompareWith("ab");  // the reference's rows first, then the empty row
  cases_->show();
  QVERIFY(QTest::qWaitForWindowExposed(cases_.get()));
  const int own = model.ReferenceCount();
  QVERIFY(own > 0);
  table->setCurrentIndex(model.index(own, TCasesModel::kExpected));
  const auto at = [&](int row, int column) {
    return QStringLiteral("%1,%2").arg(row).arg(column);
  };
  const auto current = [&] {
    return at(table->currentIndex().row(), table->currentIndex().column());
  };
  // Types into the cell's editor, opened as a key in the cell opens it,
  // and presses `key` there.
  const auto type = [&](const QString& text, Qt::Key key) {
    if (table->indexWidget(table->currentIndex()) == nullptr)
      table->edit(table->currentIndex());
    auto* editor =
        qobject_cast<QLineEdit*>(table->indexWidget(table->currentIndex()));
    QVERIFY(editor != nullptr);
    QTest::keyClicks(editor, text);
    QTest::keyClick(
        editor, key,
        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  };
  type(QStringLiteral("accept"), Qt::Key_Tab);
  QCOMPARE(current(), at(own, TCasesModel::kString));
  type(QStringLiteral("ab"), Qt::Key_Tab);
  QCOMPARE(current(), at(own + 1, TCasesModel::kExpected));
  QVERIFY(table->indexWidget(table->currentIndex()) != nullptr);  // editing
  QCOMPARE(model.Case(own).Input, std::string("ab"));
  QCOMPARE(model.Case(own).ExpectAccepted, std::optional<bool>(true));
  type(QString(), Qt::Key_Backtab);
  QCOMPARE(current(), at(own, TCasesModel::kString));
  type(QString(), Qt::Key_Backtab);
  QCOMPARE(current(), at(own, TCasesModel::kExpected));
  // Before the user's first case only the reference's rows, which take no
  // edits.
  type(QString(), Qt::Key_Backtab);
  QCOMPARE(current(), at(own, TCasesModel::kExpected));
  QCOMPARE(model.CaseCount(), own + 1);

  // Without an editor the keys move the cursor alone.
  QTRY_VERIFY(table->indexWidget(table->currentIndex()) == nullptr);
  table->setFocus();
  QTest::keyClick(table, Qt::Key_Tab);
  QCOMPARE(current(), at(own, TCasesModel::kString));
  QTest::keyClick(table, Qt::Key_Tab);
  QCOMPARE(current(), at(own + 1, TCasesModel::kExpected));
  QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(current(), at(own, TCasesModel::kString));
}

void TestCasesFormTest::dropAddsTextAndFiles() {
  TCasesModel& model = *cases_->Model();
  auto* table = FindChild<TCasesTable>(cases_.get(), "sgCases");
  const QString path =
      WriteFile(dir_, QStringLiteral("dropped.txt"), "+\tab\n-\ta\n");
  const auto drop = [&](QMimeData* mime) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &event);
  };
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(path)});
  drop(&file);
  QCOMPARE(model.CaseCount(), 2);
  QMimeData text;
  text.setText(QStringLiteral("abbb"));
  drop(&text);
  QCOMPARE(model.CaseCount(), 3);
  QCOMPARE(model.Case(2).Input, std::string("abbb"));
  // A second drop of the file adds to the cases; it replaces nothing.
  drop(&file);
  QCOMPARE(model.CaseCount(), 5);
}

void TestCasesFormTest::deleteRemovesOwnCasesOnly() {
  TCasesModel& model = *cases_->Model();
  auto* table = FindChild<TCasesTable>(cases_.get(), "sgCases");
  CompareWith("ab");  // "abb" differs
  const int references = model.ReferenceCount();
  QVERIFY(references > 0);
  Add({{true, "ab"}, {true, "x"}, {true, "abb"}, {false, "b"}});
  // A reference row, two own ones and the empty row.
  for (int row : {0, references + 1, references + 2, model.CaseCount()})
    table->selectionModel()->select(
        model.index(row, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  table->setFocus();
  QTest::keyClick(table, Qt::Key_Delete);
  QCOMPARE(model.ReferenceCount(), references);
  QCOMPARE(model.CaseCount(), references + 2);
  QCOMPARE(model.Case(references).Input, std::string("ab"));
  QCOMPARE(model.Case(references + 1).Input, std::string("b"));
}

void TestCasesFormTest::openTakesTheGoodLinesAndNamesTheBadOnes() {
  TCasesModel& model = *cases_->Model();
  Add({{true, "gone"}});
  const QString path = WriteFile(dir_, QStringLiteral("cases.txt"),
                                 "+\tab\nmaybe\tab\n-\tb\n+\t\\q\n+\tabb\n");
  TFileDialogRecorder dialogs;
  TMessageBoxRecorder boxes;
  dialogs.QueueAnswer(path);
  FindChild<QPushButton>(cases_.get(), "cmdOpenCases")->click();
  QCOMPARE(dialogs.Requests().front().Title, QStringLiteral("Open Cases..."));
  QCOMPARE(model.CaseCount(), 3);
  QCOMPARE(model.Case(0).Input, std::string("ab"));
  QCOMPARE(model.Case(2).Input, std::string("abb"));
  QCOMPARE(boxes.Requests().size(), std::size_t{1});
  QCOMPARE(boxes.Requests().front().Text,
           QStringLiteral(
               "Some lines of %1 are not cases and were left out:\n\n"
               "%1:2: a case is \"accept\" or \"reject\" (\"+\" or \"-\"), a "
               "tab, then the string\n"
               "%1:4: unknown escape \\q (the escapes are \\t \\\\ \\r \\n "
               "\\xHH)")
               .arg(path));

  cases_->OpenCasesFile(ToPath(dir_.filePath(QStringLiteral("none.txt"))),
                        true);
  QCOMPARE(boxes.Requests().size(), std::size_t{2});
  QVERIFY(boxes.Requests().back().Text.contains(QLatin1String("none.txt")));
  QCOMPARE(model.CaseCount(), 3);
}

void TestCasesFormTest::saveWritesWhatTheParserReadsBack() {
  TCasesModel& model = *cases_->Model();
  Add({{true, std::string("a\tb\\\n\x00\xff", 7)}, {{}, "loose"}, {false, ""}});
  CompareWith("b");  // its row is not saved
  const QString path = dir_.filePath(QStringLiteral("saved.txt"));
  {
    TFileDialogRecorder dialogs;
    TMessageBoxRecorder boxes;
    boxes.QueueAnswer(TMessageAnswer::Yes);
    dialogs.QueueAnswer(path);
    FindChild<QPushButton>(cases_.get(), "cmdSaveCases")->click();
    QCOMPARE(boxes.Requests().size(), std::size_t{1});
    QCOMPARE(boxes.Requests().front().Text,
             QStringLiteral("1 of the 3 cases expect no verdict, and a file of "
                            "cases cannot hold them. Save the others?"));
  }
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const morvane::TCasesResult read = morvane::ParseCases(
      std::string_view(bytes.constData(),
                       static_cast<std::size_t>(bytes.size())),
      "saved");
  QVERIFY2(read.ok(), read.error().c_str());
  QCOMPARE(read.cases().size(), std::size_t{2});
  QCOMPARE(read.cases()[0].Input, model.Case(model.ReferenceCount()).Input);
  QCOMPARE(read.cases()[1].ExpectAccepted, false);

  // Answering No saves nothing; a folder that cannot be written gets the
  // error box, and the file stays as it was.
  {
    TFileDialogRecorder dialogs;
    TMessageBoxRecorder boxes;
    FindChild<QPushButton>(cases_.get(), "cmdSaveCases")->click();
    QVERIFY(dialogs.Requests().empty());
  }
  model.RemoveCases({model.ReferenceCount() + 1});  // the unjudged one
  {
    TFileDialogRecorder dialogs;
    TMessageBoxRecorder boxes;
    dialogs.QueueAnswer(dir_.filePath(QStringLiteral("no/such/folder.txt")));
    FindChild<QPushButton>(cases_.get(), "cmdSaveCases")->click();
    QCOMPARE(boxes.Requests().size(), std::size_t{1});
    QCOMPARE(boxes.Requests().front().Icon, TMessageIcon::Error);
  }
}

void TestCasesFormTest::referenceLinesFollowEdits() {
  TCasesModel& model = *cases_->Model();
  auto* line = FindChild<QLabel>(cases_.get(), "lblComparison");
  auto* header = FindChild<QLabel>(cases_.get(), "lblReference");
  Add({{true, "ab"}});
  const QString reference = dir_.filePath(QStringLiteral("reference.dfa"));
  // The reference also takes "a" alone.
  QVERIFY(morvane::WriteDfaFile(Automaton({{"State 2", "Error", "Error"},
                                           {"Error", "State 2", "Accept"}}),
                                ToPath(reference)));
  {
    TFileDialogRecorder dialogs;
    dialogs.QueueAnswer(reference);
    FindChild<QPushButton>(cases_.get(), "cmdCompareReference")->click();
  }
  QVERIFY(Compared());
  QCOMPARE(header->text(), QStringLiteral("Reference: ") + reference);
  QCOMPARE(line->text(), QStringLiteral("Differs: mine.dfa rejects \"a\", %1 "
                                        "accepts")
                             .arg(reference));
  QCOMPARE(model.ReferenceCount(), 1);
  QCOMPARE(model.Case(0).Input, std::string("a"));
  QCOMPARE(Text(model, 0, TCasesModel::kExpected),
           QStringLiteral("Accept (reference)"));
  QCOMPARE(FindChild<QLabel>(cases_.get(), "lblSummary")->text(),
           QStringLiteral("1 of 2 cases pass"));
  auto* hint = FindChild<QLabel>(cases_.get(), "lblHint");
  auto* score = FindChild<QLabel>(cases_.get(), "lblScore");
  // The first cell in table order: state 1's "a" into the state that
  // loops on "b" and accepts.
  QCOMPARE(hint->text(), QStringLiteral("Hint: change State 1, \"a\" from "
                                        "\"State 2\" to \"State 3\"."));
  QVERIFY(score->text().startsWith(QLatin1String("Score: ")));
  QVERIFY(score->text() != QLatin1String("Score: 100 of 100"));
  // "Show" is one click from the grid: the cell is the pressed one there.
  FindChild<QPushButton>(cases_.get(), "cmdShowHint")->click();
  QCOMPARE(FindChild<QTabWidget>(dfa_.get(), "PageControl1")->currentWidget(),
           FindChild<QWidget>(dfa_.get(), "TabSheet2"));
  QCOMPARE(dfa_->PressedRow, 1);
  QCOMPARE(dfa_->PressedCol, 1);

  // An edit that makes them alike: the line says so and the row goes.
  dfa_->TakeDocument(Automaton(
      {{"State 2", "Error", "Error"}, {"Error", "State 2", "Accept"}}));
  QVERIFY(Compared());
  QCOMPARE(line->text(), QStringLiteral("Equivalent to ") + reference);
  QCOMPARE(model.ReferenceCount(), 0);
  QCOMPARE(score->text(), QStringLiteral("Score: 100 of 100"));
  QVERIFY(hint->isHidden());
  // The caption follows the automaton window's, in the line too.
  dfa_->TakeDocument(AThenBs());
  dfa_->SetCaption(QStringLiteral("renamed.dfa"));
  QCOMPARE(cases_->windowTitle(), QStringLiteral("Test Cases - renamed.dfa"));
  QVERIFY(Compared());
  QVERIFY(line->text().startsWith(QLatin1String("Differs: renamed.dfa ")));

  // An expression in its place, as the tool's grading reads it.
  CompareWith("ab+");
  QCOMPARE(line->text(), QStringLiteral("Equivalent to ab+"));
  QCOMPARE(header->text(),
           QStringLiteral("Reference: the regular expression ab+"));
  CompareWith("ab");
  QCOMPARE(line->text(), QStringLiteral("Differs: renamed.dfa accepts "
                                        "\"abb\", ab rejects"));
  // Counterexamples each way, shortest first, each expecting the
  // reference's verdict; and the cell that makes a b+ into ab.
  QCOMPARE(model.ReferenceCount(), 3);
  QCOMPARE(model.Case(0).Input, std::string("abb"));
  QCOMPARE(model.Case(1).Input, std::string("abbb"));
  QCOMPARE(model.Case(0).ExpectAccepted, std::optional<bool>(false));
  QVERIFY(!model.Case(0).Passes());
  QCOMPARE(hint->text(), QStringLiteral("Hint: change State 3, \"b\" from "
                                        "\"State 3\" to \"Error\"."));
}

void TestCasesFormTest::referenceThatCannotBeReadChangesNothing() {
  auto* line = FindChild<QLabel>(cases_.get(), "lblComparison");
  CompareWith("ab+");
  TMessageBoxRecorder boxes;
  const QString missing = dir_.filePath(QStringLiteral("missing.dfa"));
  cases_->CompareWithReferenceFile(ToPath(missing));
  QCOMPARE(boxes.Requests().size(), std::size_t{1});
  QVERIFY(boxes.Requests().front().Text.startsWith(missing + ": cannot read"));
  QCOMPARE(line->text(), QStringLiteral("Equivalent to ab+"));
}

// The button's dialog: wide enough to read its title and a usual
// expression whole, and what is typed in it becomes the reference.
void TestCasesFormTest::expressionDialogHasRoomForItsTitleAndExpression() {
  const QString expression = QStringLiteral("[A-Za-z_][A-Za-z0-9_]*");
  QString title;
  bool roomy = false;
  RunExpressionDialog([&](TfrmRegex& dialog) {
    title = dialog.windowTitle();
    const QFontMetrics metrics(dialog.txtExpression->font());
    roomy =
        metrics.horizontalAdvance(title) < dialog.width() &&
        metrics.horizontalAdvance(expression) < dialog.txtExpression->width();
    QTest::keyClicks(dialog.txtExpression, expression);
    QTRY_VERIFY(dialog.Document());
    QTest::keyClick(dialog.txtExpression, Qt::Key_Return);
  });
  QCOMPARE(title, QStringLiteral("Compare with Regular Expression"));
  QVERIFY(roomy);
  QVERIFY(Compared());
  QCOMPARE(FindChild<QLabel>(cases_.get(), "lblReference")->text(),
           QStringLiteral("Reference: the regular expression ") + expression);
}

// A refused expression stays in the box, worded as New from Regular
// Expression words it; Enter puts the cursor on the character refused, one
// Delete there mends it, and Enter then compares. The reference before
// stays until then.
void TestCasesFormTest::refusedExpressionStaysForMending_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("refusal");
  QTest::addColumn<int>("cursor");
  QTest::addColumn<QString>("mended");
  QTest::newRow("not closed")
      << "ab(c|d"
      << "Position 3: \"(\" is not closed" << 2 << "abc|d";
  QTest::newRow("back-reference")
      << "(a)\\1"
      << "Position 4: \"\\1\" is a back-reference, which no automaton can "
         "follow"
      << 3 << "(a)1";
  QTest::newRow("a character with no byte")
      << QString::fromUtf8("ab\u03a9")
      << QString::fromUtf8(
             "Position 3: \"\u03a9\" is not one of the 256 characters of the "
             "Windows-1252 code page, which are all an automaton reads.")
      << 2 << "ab";
}

void TestCasesFormTest::refusedExpressionStaysForMending() {
  QFETCH(QString, typed);
  QFETCH(QString, refusal);
  QFETCH(int, cursor);
  QFETCH(QString, mended);
  auto* line = FindChild<QLabel>(cases_.get(), "lblComparison");
  CompareWith("ab+");
  RunExpressionDialog([&](TfrmRegex& dialog) {
    TypeText(dialog.txtExpression, typed);
    QTRY_VERIFY(!dialog.Busy());
    QTest::keyClick(dialog.txtExpression, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.txtExpression->text(), typed);
    QCOMPARE(dialog.lblError->text(), refusal);
    QCOMPARE(dialog.txtExpression->cursorPosition(), cursor);
    QCOMPARE(line->text(), QStringLiteral("Equivalent to ab+"));
    QTest::keyClick(dialog.txtExpression, Qt::Key_Delete);
    QCOMPARE(dialog.txtExpression->text(), mended);
    QTRY_VERIFY(dialog.Document());
    QCOMPARE(dialog.lblError->text(), QString());
    QTest::keyClick(dialog.txtExpression, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
  });
  QVERIFY(Compared());
  QCOMPARE(FindChild<QLabel>(cases_.get(), "lblReference")->text(),
           QStringLiteral("Reference: the regular expression ") + mended);
}

// A reference is only run, never saved: an expression whose automaton no
// .dfa file can hold is one.
void TestCasesFormTest::expressionDialogTakesWhatNoFileCouldHold() {
  RunExpressionDialog([&](TfrmRegex& dialog) {
    QTest::keyClicks(dialog.txtExpression, QStringLiteral("a."));
    QTRY_VERIFY(dialog.Document());
    QCOMPARE(dialog.lblError->text(), QString());
    dialog.cmdOk->click();
  });
  QVERIFY(Compared());
  QCOMPARE(FindChild<QLabel>(cases_.get(), "lblReference")->text(),
           QStringLiteral("Reference: the regular expression a."));
}

// Only the newest comparison's answer is shown: the one asked for just
// before it, by an edit or with another reference, never is, and neither
// are its rows.
void TestCasesFormTest::staleAnswersAreNeverShown() {
  TCasesModel& model = *cases_->Model();
  auto* line = FindChild<QLabel>(cases_.get(), "lblComparison");
  auto* header = FindChild<QLabel>(cases_.get(), "lblReference");
  CompareWith("ab");
  QCOMPARE(model.ReferenceCount(), 3);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  // "a" alone accepted too, then exactly "ab".
  dfa_->TakeDocument(Automaton({{"State 2", "Error", "Error"},
                                {"Error", "State 3", "Accept"},
                                {"Error", "State 3", "Accept"}}));
  dfa_->TakeDocument(Automaton({{"State 2", "Error", "Error"},
                                {"Error", "State 3", "Error"},
                                {"Error", "Error", "Accept"}}));
  QVERIFY(Compared());
  QCOMPARE(line->text(), QStringLiteral("Equivalent to ab"));
  QCOMPARE(model.ReferenceCount(), 0);

  for (const std::string expression : {"a", "(a)b"}) {
    morvane::TRegexDocument regex = morvane::RegexDocument(expression);
    QVERIFY(regex.Document);
    cases_->CompareWithRegex({expression, std::move(*regex.Document)});
  }
  QVERIFY(Compared());
  QCOMPARE(header->text(),
           QStringLiteral("Reference: the regular expression (a)b"));
  QCOMPARE(line->text(), QStringLiteral("Equivalent to (a)b"));
  QCOMPARE(inserted.count(), 0);
}

// A comparison of two automata of 2,000 states takes seconds. Meanwhile
// the window goes on: the last answer's lines stay, "Comparing..." beside
// them, until the new answer takes their place. A window closed while it
// compares is gone without waiting, and its answer goes nowhere.
void TestCasesFormTest::largeComparisonLeavesTheWindowResponsive() {
  constexpr int kStates = 2000;
  auto* line = FindChild<QLabel>(cases_.get(), "lblComparison");
  auto* comparing = FindChild<QLabel>(cases_.get(), "lblComparing");
  cases_->show();
  QVERIFY(QTest::qWaitForWindowExposed(cases_.get()));
  const TDfaDocument reference = Large(kStates, 2);
  const QString path = dir_.filePath(QStringLiteral("large.dfa"));
  QVERIFY(morvane::WriteDfaFile(reference, ToPath(path)));
  cases_->CompareWithReferenceFile(ToPath(path));
  QVERIFY(Compared());
  const QString before = line->text();
  QVERIFY(before.startsWith(QLatin1String("Differs: mine.dfa ")));
  QVERIFY(comparing->isHidden());

  // Two "EOS" cells and a transition from the reference: no change of a
  // single cell puts it right, and the hint's search tries all it may.
  TDfaDocument edited = Large(kStates, 0);
  (void)edited.SetTransition(1, 1, "State 7");
  int ticks = 0;
  QTimer ticking;
  connect(&ticking, &QTimer::timeout, this, [&] { ++ticks; });
  ticking.start(10);
  dfa_->TakeDocument(edited);
  QVERIFY(cases_->Busy());
  QTRY_VERIFY(comparing->isVisible());
  QVERIFY(cases_->Busy());
  QCOMPARE(comparing->text(), QStringLiteral("Comparing..."));
  QCOMPARE(line->text(), before);
  QVERIFY(line->isVisible());
  QVERIFY(Compared());
  QVERIFY2(ticks > 10, qPrintable(QString::number(ticks)));
  QVERIFY(comparing->isHidden());
  const morvane::TCompiledAutomaton file(edited);
  const morvane::TLanguageComparison compared =
      morvane::CompareLanguages(file, morvane::TCompiledAutomaton(reference));
  QCOMPARE(compared.Verdict, morvane::TComparisonVerdict::Differs);
  const bool accepts = file.Verdict(compared.Witness).Accepted();
  QCOMPARE(line->text(), QStringLiteral("Differs: mine.dfa %1 \"%2\", %3 %4")
                             .arg(accepts ? "accepts" : "rejects",
                                  QString::fromStdString(compared.Witness),
                                  path, accepts ? "rejects" : "accepts"));
  QVERIFY(cases_->Model()->ReferenceCount() > 0);

  dfa_->TakeDocument(Large(kStates, 1));
  QVERIFY(cases_->Busy());
  cases_.reset();
  // The close did not wait for the comparison, which runs on unseen.
  QVERIFY(QThreadPool::globalInstance()->activeThreadCount() > 0);
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::processEvents();
}

void TestCasesFormTest::selectedCaseRunsOnTheTestPageAndDiagram() {
  TCasesModel& model = *cases_->Model();
  auto* table = FindChild<TCasesTable>(cases_.get(), "sgCases");
  Add({{true, "ab"}, {false, std::string("a\tb", 3)}});
  TfrmDiagram diagram(dfa_.get());
  diagram.setAttribute(Qt::WA_DeleteOnClose, false);
  QSignalSpy steps(dfa_.get(), &TfrmDfa::TraceRowSelected);
  table->setCurrentIndex(model.index(1, TCasesModel::kString));
  auto* pages = FindChild<QTabWidget>(dfa_.get(), "PageControl1");
  QCOMPARE(pages->currentWidget(), FindChild<QWidget>(dfa_.get(), "TabSheet3"));
  QCOMPARE(FindChild<QLineEdit>(dfa_.get(), "txtString")->text(),
           QStringLiteral("a\tb"));
  const morvane::TTestRun* run = dfa_->TraceRun();
  QVERIFY(run != nullptr);
  QCOMPARE(run->Input(), std::string("a\tb"));
  // The last row, where the run stopped, is the one marked on the diagram.
  QCOMPARE(dfa_->TraceRow(), static_cast<int>(run->LineCount()) - 1);
  QCOMPARE(steps.last().at(0).toInt(), dfa_->TraceRow());
  QTRY_VERIFY_WITH_TIMEOUT(!diagram.Busy(), 20000);
  QVERIFY(diagram.HasPicture());
  QVERIFY(!diagram.Scene()->MarkedArea().isEmpty());
}

void TestCasesFormTest::mainWindowOpensOnePerAutomatonWindow() {
  const TTemporaryStateHome stateHome;
  TfrmMain main;
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  auto* area = FindChild<QMdiArea>(&main, "mdiArea_");
  auto* testCases = FindChild<QAction>(&main, "mnuTestCases");
  QCOMPARE(testCases->text(), QStringLiteral("Test &Cases"));
  QCOMPARE(testCases->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
  QVERIFY(!testCases->isEnabled());
  main.mnuNewClick();
  main.mnuNewClick();
  QVERIFY(testCases->isEnabled());
  testCases->trigger();
  const auto windowsOf = [&] {
    std::vector<TfrmTestCases*> found;
    for (QMdiSubWindow* window : area->subWindowList())
      if (auto* form = qobject_cast<TfrmTestCases*>(window->widget()))
        found.push_back(form);
    return found;
  };
  QCOMPARE(windowsOf().size(), std::size_t{1});
  QCOMPARE(windowsOf().front()->windowTitle(),
           QStringLiteral("Test Cases - Untitled DFA 2"));
  // A new window takes the keys in its empty row, ready for typing.
  auto* table = FindChild<QTableView>(windowsOf().front(), "sgCases");
  QTRY_COMPARE(QApplication::focusWidget(), table);
  QCOMPARE(table->currentIndex().row(), table->model()->rowCount() - 1);
  QCOMPARE(table->currentIndex().column(), int(TCasesModel::kString));
  // Again, with the cases in front: the same window.
  testCases->trigger();
  QCOMPARE(windowsOf().size(), std::size_t{1});
  QPointer<TfrmDfa> second = windowsOf().front()->Dfa();
  QCOMPARE(main.ActiveDfa(), second.data());
  qobject_cast<QMdiSubWindow*>(second->parentWidget())->close();
  QTRY_VERIFY(windowsOf().empty());
  QVERIFY(second.isNull());
}

QTEST_MAIN(TestCasesFormTest)
#include "TestCasesFormTest.moc"
