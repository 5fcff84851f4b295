// "Add Character": a small modal dialog that asks for one byte to put in
// the alphabet, any byte 0-255, those the template tree has no leaf for
// included. It takes one character typed, or an escape (TypedByte.h), and
// shows the byte as the alphabet list will, with its code, or why what is
// typed gives no byte; OK is enabled only while it gives one.
//
// Enter means OK, Escape and the title bar's close button Cancel.
//
// The automaton window calls Ask(). The dialog can also be driven without
// exec(): type into txtCharacter, click cmdOk, and result() is Accepted.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAddCharacter : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmAddCharacter(QWidget* owner = nullptr);

  // The byte txtCharacter gives, or none.
  [[nodiscard]] std::optional<unsigned char> ChosenByte() const;

  // Creates the dialog over `owner`'s window, shows it modally and
  // destroys it: the byte on OK, std::nullopt on Cancel.
  [[nodiscard]] static std::optional<unsigned char> Ask(QWidget* owner);

  // --- Test hook ------------------------------------------------------------
  // A queued answer is taken by the next Ask() instead of showing the
  // dialog: the dialog is still created, the queued text typed into
  // txtCharacter and cmdOk clicked (which does nothing while the text gives
  // no byte), or cmdCancel for a Cancel.
  static void TypeNext(const QString& typed);
  static void CancelNext();
  // Answers queued and not yet taken.
  [[nodiscard]] static int PendingAnswers();
  // Forgets queued answers.
  static void ResetTestHook();

  QLabel* Label1;
  QLineEdit* txtCharacter;
  QLabel* lblPreview;
  QLabel* lblNote;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 private:
  // Shows what txtCharacter gives and enables cmdOk for a byte.
  void txtCharacterChange();
};
