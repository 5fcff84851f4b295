// The one message box: what it shows for a request.
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <memory>

#include "ui/widgets/MessageBox.h"

// Builds boxes through MakeMessageBox and compares what Qt reports about them with the request.
// The caption test runs once per data row and shows the box, because the caption is judged by the
// native window's title; the button test reads boxes that are never shown.
class TestMessageBox : public QObject {
  Q_OBJECT

 private slots:
  void showsTextAndCaptionAsTheyAre_data();
  void showsTextAndCaptionAsTheyAre();
  void buttonsOfEachSet();
};

// Error texts and captions carry paths and names from files.
void TestMessageBox::showsTextAndCaptionAsTheyAre_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("caption");
  QTest::newRow("markup") << "Unable to write to /tmp/<b>x</b>.dfa."
                          << "/tmp/<i>y</i>.dfa";
  // Qt takes a single [*] in a window title as the place of the modified marker and a doubled one
  // as a literal [*]. Passed on unescaped, this caption would show as "/tmp/a[*].dfa".
  QTest::newRow("modified marker") << "Unable to write to /tmp/[*].dfa."
                                   << "/tmp/[*]a[*][*].dfa";
  QTest::newRow("entity") << "a &amp; b"
                          << "&lt;";
}

void TestMessageBox::showsTextAndCaptionAsTheyAre() {
  QFETCH(QString, text);
  QFETCH(QString, caption);
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(
      nullptr, {text, caption, TMessageIcon::Error, TMessageButtons::Ok});
  // text() returns the raw string under any format, so only this check catches markup being
  // rendered.
  QCOMPARE(box->textFormat(), Qt::PlainText);
  QCOMPARE(box->text(), text);
  QCOMPARE(box->icon(), QMessageBox::Critical);
  box->show();
  QVERIFY(QTest::qWaitForWindowExposed(box.get()));
  // windowTitle() would return the string as set, markers included; the native title has them
  // resolved, and its window exists only once the box is shown.
  QCOMPARE(box->windowHandle()->title(), caption);
}

void TestMessageBox::buttonsOfEachSet() {
  const std::unique_ptr<QMessageBox> ok = MakeMessageBox(
      nullptr, {"a", "b", TMessageIcon::Information, TMessageButtons::Ok});
  QCOMPARE(ok->standardButtons(), QMessageBox::Ok);
  const std::unique_ptr<QMessageBox> question = MakeMessageBox(
      nullptr, {"a", "b", TMessageIcon::Question, TMessageButtons::YesNo});
  QCOMPARE(question->standardButtons(), QMessageBox::Yes | QMessageBox::No);
  QCOMPARE(question->escapeButton(), question->button(QMessageBox::No));
  QCOMPARE(question->icon(), QMessageBox::Question);
}

QTEST_MAIN(TestMessageBox)
#include "MessageBoxTest.moc"
