// The one file dialog: a name typed without an extension gets the one of
// the filter the user chose, and the focus comes back where it was.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "FileDialog.h"
#include "WindowTestSupport.h"

class TestFileDialog : public QObject {
  Q_OBJECT

 private slots:
  void bareNameTakesTheChosenFiltersExtension_data();
  void bareNameTakesTheChosenFiltersExtension();
  void focusComesBackAfterAConfirmedOverwrite();
};

void TestFileDialog::bareNameTakesTheChosenFiltersExtension_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("defaultSuffix");
  QTest::addColumn<int>("downs");  // Down presses on the filter list
  QTest::addColumn<QString>("saved");
  const QString pictures = "SVG Pictures (*.svg);;PNG Pictures (*.png)";
  const QString automata = "DFA Files (*.dfa);;All Files (*.*)";
  QTest::newRow("first filter kept") << pictures << "svg" << 0 << "pic.svg";
  QTest::newRow("second filter chosen") << pictures << "svg" << 1 << "pic.png";
  QTest::newRow("and the first again") << pictures << "svg" << 2 << "pic.svg";
  // A filter of any extension keeps the one asked for.
  QTest::newRow("all files") << automata << "dfa" << 1 << "pic.dfa";
}

void TestFileDialog::bareNameTakesTheChosenFiltersExtension() {
  QFETCH(QString, filter);
  QFETCH(QString, defaultSuffix);
  QFETCH(int, downs);
  QFETCH(QString, saved);
  QTemporaryDir dir;
  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptSave;
  request.FileMode = QFileDialog::AnyFile;
  request.Filter = filter;
  request.SelectedFilter = filter.section(";;", 0, 0);
  request.DefaultSuffix = defaultSuffix;
  // The dialog of the widgets, whose controls a test can reach.
  request.Options = QFileDialog::DontUseNativeDialog;
  QFileDialog dialog;
  SetUpFileDialog(dialog, request);
  dialog.setDirectory(dir.path());

  auto* filters = FindChild<QComboBox>(&dialog, "fileTypeCombo");
  for (int i = 0; i < downs; ++i) {
    // The list does not wrap: past its end it starts from the top again.
    if (filters->currentIndex() == filters->count() - 1)
      QTest::keyClick(filters, Qt::Key_Home);
    else
      QTest::keyClick(filters, Qt::Key_Down);
  }
  FindChild<QLineEdit>(&dialog, "fileNameEdit")->setText("pic");
  QVERIFY(QMetaObject::invokeMethod(&dialog, "accept"));
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(dialog.selectedFiles().value(0), QDir(dir.path()).filePath(saved));
}

void TestFileDialog::focusComesBackAfterAConfirmedOverwrite() {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("old.dfa");
  {
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
  }
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLineEdit(&window));
  auto* focused = new QLineEdit(&window);  // not the first, which gets it anyway
  layout->addWidget(focused);
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  focused->setFocus();
  QCOMPARE(QApplication::focusWidget(), focused);

  TFileDialogRequest request;
  request.AcceptMode = QFileDialog::AcceptSave;
  request.FileMode = QFileDialog::AnyFile;
  request.Filter = "DFA Files (*.dfa)";
  request.SelectedFilter = request.Filter;
  request.DefaultSuffix = "dfa";
  request.Options = QFileDialog::DontUseNativeDialog;
  // The user names the file that exists and answers Yes to the question
  // whether to replace it. Each answer is given once the event loop of the
  // dialog it answers runs.
  bool named = false;
  bool asked = false;
  QTimer user;
  user.setInterval(10);
  connect(&user, &QTimer::timeout, &window, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* question = qobject_cast<QMessageBox*>(modal)) {
      asked = true;
      question->button(QMessageBox::Yes)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal);
               dialog != nullptr && !named) {
      named = true;
      FindChild<QLineEdit>(dialog, "fileNameEdit")->setText(path);
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
  });
  user.start();
  const QString chosen = ShowFileDialog(&window, request);
  user.stop();
  QVERIFY(asked);
  QCOMPARE(chosen, path);
  // The window is made active again, which the platform reports later.
  QTRY_COMPARE(QApplication::focusWidget(), focused);
}

QTEST_MAIN(TestFileDialog)
#include "FileDialogTest.moc"
