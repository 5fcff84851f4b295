// "Add Character": reading one byte from what is typed, the dialog that
// asks for it, and its use on the alphabet page, where it adds any byte
// with the refusals and the undo step of "< &Add".
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <string>

#include "tests/ui/WindowTestSupport.h"
#include "ui/DfaForm.h"
#include "ui/alphabet/AddCharacter.h"
#include "ui/history/DfaHistory.h"
#include "ui/text/TypedByte.h"
#include "ui/widgets/ImageList.h"
#include "ui/widgets/MessageBox.h"

namespace {

// The length is passed on because a dump can hold NUL bytes, as after adding \x00, and a
// conversion up to the first NUL would cut it there. Latin-1 gives each byte the code point of its
// own number, so two different dumps stay different as QStrings.
QString DumpOf(const TfrmDfa* form) {
  const std::string dump = form->Document().Dump();
  return QString::fromLatin1(dump.data(), static_cast<qsizetype>(dump.size()));
}

// How the refusal of a text of several bytes ends. In the tables below a
// doubled backslash is one typed backslash: "\\x41" is typed as \x41.
const QString kNotOne =
    QStringLiteral("is %1 characters: an alphabet entry is one.");

}  // namespace

// Drives a real TfrmDfa in form_, which the base class declares, as do the helpers Find() and
// ClickAdd() used below. The dialog is not operated by hand on the page: answers are queued with
// TypeNext() and CancelNext(), and a later mnuAddCharacterClick() or Insert key uses them up in
// order. A slot ending in _data fills the table for the slot of the same name without it, so the
// two must be renamed together.
class TestAddCharacter : public TDfaWindowTest {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void typedTextGivesOneByte_data();
  void typedTextGivesOneByte();
  void dialogShowsTheByteAndEnablesOk_data();
  void dialogShowsTheByteAndEnablesOk();
  void enterAcceptsEscapeCancels();
  void addsAnyByteAsOneUndoableStep();
  void refusalsAreThoseOfAdd_data();
  void refusalsAreThoseOfAdd();
  void contextMenuAndInsertOpenIt();
  void treeStaysAsItIs();

 private:
  // Texts of the alphabet list from top to bottom, taken from the view's model and not from the
  // document, so that a list left behind by a change is noticed.
  [[nodiscard]] QStringList ListedEntries() const;

  std::unique_ptr<TImageList> images_;
  // Collects the message boxes that the page asks for, so that a test can check their text, or
  // that there were none.
  std::unique_ptr<TMessageBoxRecorder> boxes_;
};

// Runs once before the first test; the windows of all tests are built from this one image list.
void TestAddCharacter::initTestCase() {
  images_ = std::make_unique<TImageList>();
}

// Runs before each test. The queue of dialog answers is static and outlives a window, so it is
// emptied first: answers left by a test that stopped early would otherwise be taken by the next
// one. The recorder is in place before the form exists.
void TestAddCharacter::init() {
  TfrmAddCharacter::ResetTestHook();
  boxes_ = std::make_unique<TMessageBoxRecorder>();
  form_ = new TfrmDfa(*images_);
  form_->SetCaption(QStringLiteral("Untitled DFA 1"));
  form_->resize(420, 350);
  form_->show();
  // Keys and focus need a window that is really on screen, so the tests start only once it is
  // exposed.
  QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void TestAddCharacter::cleanup() {
  // The form goes before the recorder, so the recorder is still there for whatever the form does
  // while it is destroyed.
  delete form_;
  boxes_.reset();
  // A queued answer that no dialog took means that a command did not open it. On a failure
  // QCOMPARE returns here and the reset below is skipped; the one in init() then clears the queue.
  QCOMPARE(TfrmAddCharacter::PendingAnswers(), 0);
  TfrmAddCharacter::ResetTestHook();
}

QStringList TestAddCharacter::ListedEntries() const {
  const QAbstractItemModel* model = Find<QTreeView>("lstAlphabet")->model();
  QStringList entries;
  for (int row = 0; row < model->rowCount(); ++row) {
    entries << model->index(row, 0).data().toString();
  }
  return entries;
}

// Columns: the text as typed, the byte it gives and the note shown beside it. The byte is an int
// so that -1 can mean none, since 0 is a byte like the others and has a row of its own.
void TestAddCharacter::typedTextGivesOneByte_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("byte");  // -1: none
  QTest::addColumn<QString>("note");
  // Note of a text that gives a byte. The hexadecimal digits are passed in as text, not formatted
  // from c, so the padding and the capitals are pinned too: code(9, "09") is "Code 9, hexadecimal
  // 09".
  const auto code = [](int c, const char* hex) {
    return QStringLiteral("Code %1, hexadecimal %2").arg(c).arg(hex);
  };
  QTest::newRow("low line") << "_" << 95 << code(95, "5F");
  QTest::newRow("blank") << " " << 32 << code(32, "20");
  QTest::newRow("letter") << "a" << 97 << code(97, "61");
  // A backslash with nothing around it is taken as itself, without doubling; it begins an escape
  // only when something follows.
  QTest::newRow("lone backslash") << "\\" << 92 << code(92, "5C");
  // The byte is the one of Windows-1252, not the code point: U+20AC becomes 128. For the e acute
  // below both are 233.
  QTest::newRow("euro sign")
      << QString(QChar(0x20AC)) << 128 << code(128, "80");
  QTest::newRow("e acute") << QString(QChar(0xE9)) << 233 << code(233, "E9");
  QTest::newRow("tab typed") << "\t" << 9 << code(9, "09");
  QTest::newRow("\\x5F") << "\\x5F" << 95 << code(95, "5F");
  QTest::newRow("\\xff lower case") << "\\xff" << 255 << code(255, "FF");
  QTest::newRow("\\x00") << "\\x00" << 0 << code(0, "00");
  QTest::newRow("\\t") << "\\t" << 9 << code(9, "09");
  QTest::newRow("\\\\") << "\\\\" << 92 << code(92, "5C");

  QTest::newRow("nothing")
      << "" << -1
      << "Type one character, or \\xHH for the byte of hexadecimal code HH "
         "(\\t for a tab, \\\\ for a backslash).";
  QTest::newRow("two letters") << "ab" << -1 << "\"ab\" " + kNotOne.arg(2);
  // What was typed is quoted as read, not as typed: \x41\t is A and a tab, and the tab is shown by
  // its code between two box-drawing characters. The count is of characters read, here 2 and not
  // the six typed.
  QTest::newRow("two escapes")
      << "\\x41\\t" << -1 << "\"A\u251C09\u2524\" " + kNotOne.arg(2);
  QTest::newRow("escape and letter")
      << "\\x5Fa" << -1 << "\"_a\" " + kNotOne.arg(2);
  QTest::newRow("no byte") << QString(QChar(0x100)) << -1
                           << "\"\u0100\" is not one of the 256 characters of "
                              "the Windows-1252 code page, which are all an "
                              "automaton reads.";
  // A character outside the code page is reported ahead of the number of characters: of these two,
  // the note names the second and does not count.
  QTest::newRow("no byte, with another")
      << QStringLiteral("a\u0100") << -1
      << "\"\u0100\" is not one of the 256 characters of the Windows-1252 "
         "code page, which are all an automaton reads.";
  // U+1F600 takes two QChars. The note must quote the pair whole and must not call it two
  // characters.
  QTest::newRow("a pair of surrogates is one character")
      << QString::fromUcs4(U"\U0001F600") << -1
      << QString::fromUcs4(
             U"\"\U0001F600\" is not one of the 256 characters "
             U"of the Windows-1252 code page, which are all an "
             U"automaton reads.");
  // The same note serves for no digit, one digit and a character that is no digit.
  const QString twoDigits = "\\x takes two hexadecimal digits, as in \\x5F.";
  QTest::newRow("\\x alone") << "\\x" << -1 << twoDigits;
  QTest::newRow("\\x one digit") << "\\x5" << -1 << twoDigits;
  QTest::newRow("\\x not hexadecimal") << "\\xG0" << -1 << twoDigits;
  // The escape ends after two digits, so \x5F0 is the low line followed by the character 0, which
  // makes two characters.
  QTest::newRow("\\x three digits")
      << "\\x5F0" << -1 << "\"_0\" " + kNotOne.arg(2);
  QTest::newRow("unknown escape")
      << "\\q" << -1
      << "Unknown escape \\q: the escapes are \\t, \\\\ and \\xHH.";
  // Unlike the lone backslash above, one that follows other text is refused as an escape without
  // its letter.
  QTest::newRow("backslash at the end")
      << "a\\" << -1
      << "A \\ at the end begins no escape; \\\\ stands for a backslash.";
  const QString lf =
      "A line break (LF, \\n) cannot be an entry: a .dfa file "
      "keeps each name on a line of its own.";
  const QString cr =
      "A line break (CR, \\r) cannot be an entry: a .dfa file "
      "keeps each name on a line of its own.";
  // The escape, the hexadecimal code and the pasted character all lead to the same note. \n and \r
  // are therefore known to the reader, though they give no byte: they must not end in the note for
  // unknown escapes.
  QTest::newRow("\\n") << "\\n" << -1 << lf;
  QTest::newRow("\\x0a") << "\\x0a" << -1 << lf;
  QTest::newRow("LF pasted") << "\n" << -1 << lf;
  QTest::newRow("\\r") << "\\r" << -1 << cr;
  QTest::newRow("\\x0D") << "\\x0D" << -1 << cr;
}

void TestAddCharacter::typedTextGivesOneByte() {
  QFETCH(QString, typed);
  QFETCH(int, byte);
  QFETCH(QString, note);
  const TTypedByte read = ReadTypedByte(typed);
  // Checked before the byte is read, since an empty optional must not be dereferenced. The note is
  // compared in both cases, because a text that gives a byte has one as well.
  QCOMPARE(read.Byte.has_value(), byte >= 0);
  if (read.Byte) QCOMPARE(int(*read.Byte), byte);
  QCOMPARE(read.Note, note);
}

void TestAddCharacter::dialogShowsTheByteAndEnablesOk_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("preview");  // "" with OK disabled
  // With an empty text keyClicks() sends nothing, so this row checks the dialog as it is built.
  QTest::newRow("nothing yet") << ""
                               << "";
  QTest::newRow("low line") << "_"
                            << "_";
  QTest::newRow("a control shows its code") << "\\x01"
                                            << "\u251C01\u2524";
  QTest::newRow("two characters") << "ab"
                                  << "";
}

// The dialog is not shown; the key events are sent straight to the line edit, and the labels and
// the button must follow its text.
void TestAddCharacter::dialogShowsTheByteAndEnablesOk() {
  QFETCH(QString, typed);
  QFETCH(QString, preview);
  TfrmAddCharacter dialog;
  QCOMPARE(dialog.windowTitle(), QString("Add Character"));
  QCOMPARE(dialog.Label1->text(), QString("&Character:"));
  QCOMPARE(dialog.Label1->buddy(), dialog.txtCharacter);
  QTest::keyClicks(dialog.txtCharacter, typed);
  QCOMPARE(dialog.lblPreview->text(), preview);
  // Only the link between the line and the note is tested here, so the expected text comes from
  // the reader itself; typedTextGivesOneByte() pins the wording.
  QCOMPARE(dialog.lblNote->text(), ReadTypedByte(typed).Note);
  QCOMPARE(dialog.cmdOk->isEnabled(), !preview.isEmpty());
  // The note has room for the longest: it is not cut.
  QVERIFY(dialog.lblNote->heightForWidth(dialog.lblNote->width()) <=
          dialog.lblNote->height());
}

// Runs the same text through both ways of closing, each with a dialog of its own, as a result once
// set would hide what the second key does.
void TestAddCharacter::enterAcceptsEscapeCancels() {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    TfrmAddCharacter dialog;
    dialog.show();
    // Without an active window there is no focus widget, and the next check would fail for that
    // reason alone.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(QApplication::focusWidget(), dialog.txtCharacter);
    QTest::keyClicks(dialog.txtCharacter, "\\x5f");
    // Set up after the typing, so that the count is that of the closing key.
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::keyClick(dialog.txtCharacter, key);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(key == Qt::Key_Return ? QDialog::Accepted
                                                        : QDialog::Rejected));
    // The byte, 0x5F or 95, can still be read after Escape. It is result() that tells whether the
    // user accepted it.
    QCOMPARE(dialog.ChosenByte(), std::optional<unsigned char>(95));
  }
  // Enter does nothing while the text gives no byte.
  TfrmAddCharacter dialog;
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClicks(dialog.txtCharacter, "ab");
  QTest::keyClick(dialog.txtCharacter, Qt::Key_Return);
  QVERIFY(dialog.isVisible());
}

// Five answers are queued for five clicks: three bytes, a cancel, and a text that gives no byte.
// Only the first three may reach the document, the list and the history.
void TestAddCharacter::addsAnyByteAsOneUndoableStep() {
  ClickAdd("Digit");
  form_->cmdAddStateClick();
  TfrmAddCharacter::TypeNext("_");
  TfrmAddCharacter::TypeNext("\\x00");
  TfrmAddCharacter::TypeNext("a");
  TfrmAddCharacter::CancelNext();
  TfrmAddCharacter::TypeNext("ab");  // OK stays disabled: nothing is added
  for (int i = 0; i < 5; ++i) form_->mnuAddCharacterClick();
  QVERIFY(boxes_->Requests().empty());
  QCOMPARE(ListedEntries(), QStringList({"Digit", "_", "\u251C00\u2524", "a"}));
  using namespace std::string_literals;
  // The string literal with the suffix s keeps its full length; a plain one would end at the \0.
  // The row of State 1 has five separators for five empty cells: the four entries and EOS.
  QCOMPARE(form_->Document().Dump(),
           "Digit|_|\0|a\n|Digit|_|\0|a|EOS\nState 1|||||\n"s);
  // Each add is one step, named as "< &Add" names its steps.
  TDfaHistory* history = form_->History();
  // The cancelled dialog and "ab" left no step behind.
  QCOMPARE(history->count(), 5);  // Digit, the state, three bytes
  QCOMPARE(history->undoText(), QString("Add \"a\""));
  // Steps come off last first: "a", then the byte 0, then "_". After the third the document is as
  // it was before the first dialog, with Digit and the state still there.
  history->undo();
  QCOMPARE(history->undoText(), QString("Add \"\u251C00\u2524\""));
  history->undo();
  QCOMPARE(history->undoText(), QString("Add \"_\""));
  history->undo();
  QCOMPARE(DumpOf(form_), QString("Digit\n|Digit|EOS\nState 1||\n"));
  QCOMPARE(ListedEntries(), QStringList({"Digit"}));
  // One redo brings back one byte, "_", and not the three together.
  history->redo();
  QCOMPARE(ListedEntries(), QStringList({"Digit", "_"}));
}

// Columns: the entry added first with "< &Add", the text then typed into the dialog, and the
// message that must refuse it.
void TestAddCharacter::refusalsAreThoseOfAdd_data() {
  QTest::addColumn<QString>("present");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("refusal");
  // A byte without a leaf is covered by the root alone.
  QTest::newRow("low line") << "ASCII Character"
                            << "_"
                            << "The superset \"ASCII Character\" is already "
                               "part of your alphabet.";
  QTest::newRow("tab") << "ASCII Character"
                       << "\\t"
                       << "The superset \"ASCII Character\" is already part "
                          "of your alphabet.";
  // A byte with a leaf is refused as its leaf is, naming the nearest class.
  QTest::newRow("a") << "Lowercase"
                     << "a"
                     << "The superset \"Lowercase\" is already part of your "
                        "alphabet.";
  // \x41 is the letter A: an escape is refused just as the typed letter would be.
  QTest::newRow("\\x41") << "Letter"
                         << "\\x41"
                         << "The superset \"Letter\" is already part of your "
                            "alphabet.";
}

void TestAddCharacter::refusalsAreThoseOfAdd() {
  QFETCH(QString, present);
  QFETCH(QString, typed);
  QFETCH(QString, refusal);
  ClickAdd(present);
  // Taken after ClickAdd(), so that the step of the entry itself does not count as a change made
  // by the refused byte.
  const QString before = DumpOf(form_);
  const int steps = form_->History()->count();
  TfrmAddCharacter::TypeNext(typed);
  form_->mnuAddCharacterClick();
  // The size is checked first because front() needs an element; a failed QCOMPARE leaves the test
  // before that.
  QCOMPARE(boxes_->Requests().size(), std::size_t{1});
  const TMessageRequest& box = boxes_->Requests().front();
  QCOMPARE(box.Text, refusal);
  QCOMPARE(box.Caption, QString("Error"));
  QCOMPARE(box.Icon, TMessageIcon::Warning);
  QCOMPARE(box.Buttons, TMessageButtons::Ok);
  // A refusal changes neither the document nor the number of steps, so there is nothing to undo.
  QCOMPARE(DumpOf(form_), before);
  QCOMPARE(form_->History()->count(), steps);
}

void TestAddCharacter::contextMenuAndInsertOpenIt() {
  auto* list = Find<QTreeView>("lstAlphabet");
  auto* command = Find<QAction>("mnuAddCharacter");
  QCOMPARE(command->text(), QString("Add &Character..."));
  // With this policy Qt builds the context menu from the widget's own actions, so this check and
  // the next one together show that the command is in the menu.
  QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
  QVERIFY(list->actions().contains(command));
  // setFocus() takes effect in an active window, so the window is activated before any key is
  // sent.
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_));
  // Insert anywhere on the alphabet page: in the list and in the tree.
  TfrmAddCharacter::TypeNext("_");
  TfrmAddCharacter::TypeNext("\\x20");
  // One answer is taken per Insert. The final order, "_" and then a blank, shows that both the
  // list and the tree opened the dialog.
  for (const char* name : {"lstAlphabet", "treeTemplate"}) {
    auto* control = Find<QWidget>(name);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Insert);
  }
  QCOMPARE(ListedEntries(), QStringList({"_", " "}));
}

// Bytes added through the dialog become entries of the alphabet but not of the template tree on
// the same page, whose root keeps its four children.
void TestAddCharacter::treeStaysAsItIs() {
  ClickAdd("Digit");
  for (const char* typed : {"_", "\\x00", "\\xff", ":"}) {
    TfrmAddCharacter::TypeNext(typed);
    form_->mnuAddCharacterClick();
  }
  auto* tree = Find<QTreeWidget>("treeTemplate");
  QCOMPARE(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  QCOMPARE(root->text(0), QString("ASCII Character"));
  QCOMPARE(root->childCount(), 4);
  // Searches all levels, since a new item could have been put below one of the four classes as
  // well as beside them.
  QVERIFY(
      tree->findItems("_", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestAddCharacter)
#include "AddCharacterTest.moc"
