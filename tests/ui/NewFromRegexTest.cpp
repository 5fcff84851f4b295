// File > "New from Regular Expression...": the dialog's live answer while
// the line is typed (the error and its position, or why no file could hold
// the automaton; OK only without one), and the window OK opens: untitled,
// unmodified, holding the expression's automaton.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "analysis/RegexDocument.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/MainForm.h"
#include "ui/RegexDialog.h"
#include "ui/history/DfaHistory.h"

namespace {

// Documents are compared through their text dumps, so a failed QCOMPARE prints both sides. Latin-1
// maps each byte to one character of the same value, so differing bytes stay different.
QString DumpOf(const morvane::TDfaDocument& doc) {
  return QString::fromLatin1(doc.Dump());
}

// Compared whole with the error label. It carries no "Position n:" because the syntax is sound and
// no single character is at fault.
const QString kNotWritable = QStringLiteral(
    "The expression's automaton cannot be written as a .dfa file: it tells "
    "a line break (\\n) from a carriage return (\\r), and a .dfa file can "
    "give neither an alphabet entry of its own (write [^\\n\\r] or (.|\\n) "
    "for \".\", which takes \\r but not \\n)");

}  // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so every case
// gets a new main window. Some tests build a TfrmRegex of their own to watch its answers; those
// about the resulting window go through the menu item with RunDialog().
class TestNewFromRegex : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void menuItemFollowsNewDfa();
  void answersWhatIsTyped_data();
  void answersWhatIsTyped();
  void answersEachKeyAsItIsTyped();
  void longBuildLeavesTheLineToTypeOn();
  void okOpensUntitledUnmodifiedWindow();
  void cancelAndRefusedOkOpenNothing();

 private:
  // Runs File > "New from Regular Expression..." with `answer` acting on
  // the dialog once it is up.
  void RunDialog(const std::function<void(TfrmRegex&)>& answer) {
    // Callers read ActiveDfa() as soon as this returns, so the dialog has to be finished by then.
    // `answer` need not close it: the refused-OK case leaves it visible.
    AnswerModalDialog<TfrmRegex>(
        this,
        [&] {
          FindChild<QAction>(frmMain_.get(), "mnuNewFromRegex")->trigger();
        },
        answer);
  }

  // Declared before frmMain_, so it is constructed first and destroyed last. One instance serves
  // all the tests, while the window is remade for each.
  const TTemporaryStateHome stateHome_;
  std::unique_ptr<TfrmMain> frmMain_;
};

void TestNewFromRegex::init() {
  frmMain_ = std::make_unique<TfrmMain>();
  frmMain_->show();
  QVERIFY(QTest::qWaitForWindowExposed(frmMain_.get()));
}

// The untitled count starts again with the next window; the tests that expect "Untitled DFA 1" or
// 2 depend on that.
void TestNewFromRegex::cleanup() { frmMain_.reset(); }

void TestNewFromRegex::menuItemFollowsNewDfa() {
  auto* action = FindChild<QAction>(frmMain_.get(), "mnuNewFromRegex");
  QCOMPARE(action->text(), QString("New from &Regular Expression..."));
  const QList<QAction*> file =
      FindChild<QMenu>(frmMain_.get(), "File1")->actions();
  // indexOf() gives -1 for an action missing from the menu, which the right side, at least 0,
  // cannot equal.
  QCOMPARE(file.indexOf(action),
           file.indexOf(FindChild<QAction>(frmMain_.get(), "mnuNew")) + 1);
  QVERIFY(action->isEnabled());  // with no automaton window too
}

// Positions count from 1: in "ab(c|d" the open parenthesis is the third character. For "a{2000}"
// the position is that of the number, 3, not of the brace, 2.
void TestNewFromRegex::answersWhatIsTyped_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("error");
  QTest::newRow("nothing yet") << ""
                               << "";
  QTest::newRow("an identifier") << "[a-z_][a-z0-9_]*"
                                 << "";
  QTest::newRow("bytes by code") << "\\x00|\\xff+"
                                 << "";
  QTest::newRow("not closed") << "ab(c|d"
                              << "Position 3: \"(\" is not closed";
  QTest::newRow("back-reference")
      << "(a)\\1"
      << "Position 4: \"\\1\" is a back-reference, which no automaton can "
         "follow";
  QTest::newRow("count too large")
      << "a{2000}"
      << "Position 3: the repetition count 2000 is above 1,000";
  QTest::newRow("no file can hold it") << "." << kNotWritable;
  QTest::newRow("a character with no byte")
      << QString::fromUtf8("ab\u03a9")
      << QString::fromUtf8(
             "Position 3: \"\u03a9\" is not one of the 256 characters of the "
             "Windows-1252 code page, which are all an automaton reads.");
}

void TestNewFromRegex::answersWhatIsTyped() {
  QFETCH(QString, typed);
  QFETCH(QString, error);
  TfrmRegex dialog(TRegexUse::NewAutomaton);
  dialog.txtExpression->setText(typed);
  // The build can outlast setText(), so the label, button and document are read only once the
  // dialog is idle.
  QTRY_VERIFY(!dialog.Busy());
  QCOMPARE(dialog.lblError->text(), error);
  // An empty line is a case of its own: it shows no error, yet gives no document and leaves OK
  // disabled.
  const bool accepted = error.isEmpty() && !typed.isEmpty();
  QCOMPARE(dialog.cmdOk->isEnabled(), accepted);
  QCOMPARE(dialog.Document().has_value(), accepted);
}

void TestNewFromRegex::answersEachKeyAsItIsTyped() {
  TfrmRegex dialog(TRegexUse::NewAutomaton);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  constexpr const char* kNoRepetition =
      "Position 6: \"{\" starts no repetition (write {m}, {m,}, {,n} or "
      "{m,n}, or \\{ for the character)";
  struct TStage {
    const char* Keys;
    const char* Error;
  };
  // Each stage adds its keys to the line so far. The "{" is the sixth character after "a(b|)", and
  // the same error stays through "{3,5" until "}" completes the repetition.
  for (const TStage& stage :
       {TStage{"a", ""}, TStage{"(", "Position 2: \"(\" is not closed"},
        TStage{"b|", "Position 2: \"(\" is not closed"}, TStage{")", ""},
        TStage{"{", kNoRepetition}, TStage{"3,5", kNoRepetition},
        TStage{"}", ""}}) {
    QTest::keyClicks(dialog.txtExpression, QString::fromLatin1(stage.Keys));
    QTRY_VERIFY(!dialog.Busy());
    const QString typed = dialog.txtExpression->text();
    // The typed line is put on both sides so that a failure names the stage.
    QCOMPARE(typed + ": " + dialog.lblError->text(),
             typed + ": " + QString::fromLatin1(stage.Error));
    QCOMPARE(dialog.cmdOk->isEnabled(), *stage.Error == '\0');
  }
}

void TestNewFromRegex::longBuildLeavesTheLineToTypeOn() {
  TfrmRegex dialog(TRegexUse::NewAutomaton);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // A build that takes a moment.
  QTest::keyClicks(dialog.txtExpression, "(a|b)*a(a|b){15}");
  // This needs the build to be still running. The automaton must remember which of the last 16
  // letters were "a", which takes at least 2^16 = 65,536 states.
  QVERIFY(dialog.Busy());
  QVERIFY(!dialog.cmdOk->isEnabled());
  // Typed on while it builds: a syntax error shows at once, and the build
  // that ends for the line before it changes nothing.
  QTest::keyClicks(dialog.txtExpression, "(");
  // Read without waiting, since the error must not depend on the running build. The line before it
  // has 16 characters, so the new parenthesis is at 17.
  QCOMPARE(dialog.lblError->text(),
           QString("Position 17: \"(\" is not closed"));
  QTest::keyClick(dialog.txtExpression, Qt::Key_Backspace);
  QTest::keyClicks(dialog.txtExpression, "b");
  // The large automaton may need far longer than the default timeout of QTRY_VERIFY.
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.Busy(), 60000);
  QVERIFY(dialog.lblError->text().isEmpty());
  QVERIFY(dialog.cmdOk->isEnabled());
  const morvane::TRegexDocument expected =
      morvane::RegexDocument("(a|b)*a(a|b){15}b");
  // Equal dumps show that the document belongs to the final line; the earlier build, without the
  // last "b", also accepts words ending in "a".
  QCOMPARE(DumpOf(*dialog.Document()), DumpOf(*expected.Document));
}

void TestNewFromRegex::okOpensUntitledUnmodifiedWindow() {
  // Takes the first number, so the caption below shows that both menu items draw on one count.
  frmMain_->mnuNewClick();  // Untitled DFA 1
  const QString expression = QStringLiteral("(if|in|int)[ \\t]*;");
  RunDialog([&](TfrmRegex& dialog) {
    QTest::keyClicks(dialog.txtExpression, expression);
    // Return does nothing while OK is refused, so the key has to wait for the build.
    QTRY_VERIFY(dialog.cmdOk->isEnabled());
    QTest::keyClick(dialog.txtExpression, Qt::Key_Return);  // OK
  });
  TfrmDfa* form = frmMain_->ActiveDfa();
  QVERIFY(form != nullptr);
  QCOMPARE(form->Caption(), QString("Untitled DFA 2"));
  QVERIFY(!form->IsModified());
  // The automaton is the window's starting state, not an edit that could be undone.
  QCOMPARE(form->History()->count(), 0);
  const morvane::TRegexDocument expected =
      morvane::RegexDocument(expression.toStdString());
  QVERIFY(expected.Document.has_value());
  QCOMPARE(DumpOf(form->Document()), DumpOf(*expected.Document));
  // The count goes on from here.
  frmMain_->mnuNewClick();
  QCOMPARE(frmMain_->ActiveDfa()->Caption(), QString("Untitled DFA 3"));
}

void TestNewFromRegex::cancelAndRefusedOkOpenNothing() {
  // "a+" is a valid expression, so it is Cancel alone that keeps a window from opening.
  RunDialog([](TfrmRegex& dialog) {
    QTest::keyClicks(dialog.txtExpression, "a+");
    dialog.cmdCancel->click();
  });
  QVERIFY(frmMain_->ActiveDfa() == nullptr);
  RunDialog([](TfrmRegex& dialog) {
    QTest::keyClicks(dialog.txtExpression, "a(");
    // Once idle, the refusal is settled, so Return is tried against the error and not against a
    // pending answer.
    QTRY_VERIFY(!dialog.Busy());
    QTest::keyClick(dialog.txtExpression, Qt::Key_Return);
    QVERIFY(dialog.isVisible());  // Enter on a wrong line does nothing
  });
  QVERIFY(frmMain_->ActiveDfa() == nullptr);
  // The untitled count was not spent.
  frmMain_->mnuNewClick();
  QCOMPARE(frmMain_->ActiveDfa()->Caption(), QString("Untitled DFA 1"));
}

// Supplies main() and runs the private slots in order of declaration. The .moc include follows
// because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestNewFromRegex)
#include "NewFromRegexTest.moc"
