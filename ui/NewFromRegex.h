// "New from Regular Expression": a small modal dialog that asks for one
// regular expression and builds the automaton that accepts exactly the
// strings it matches whole (RegexDocument.h). While the line is typed,
// the error and its position show under it, or why a .dfa file could not
// hold the automaton; OK is enabled only while there is none. Each
// character of the line is one byte, as everywhere in the program
// (CodePage.h), so positions count characters.
//
// Enter means OK, Escape and the title bar's close button Cancel.
//
// The main window calls Ask(). The dialog can also be driven without
// exec(): type into txtExpression, click cmdOk, and result() is Accepted.
#pragma once

#include <QDialog>
#include <optional>

#include "core/DfaDocument.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmNewFromRegex : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmNewFromRegex(QWidget* owner = nullptr);

  // The automaton of the expression typed, or none while it is refused
  // or nothing is typed.
  [[nodiscard]] const std::optional<morvane::TDfaDocument>& Document() const {
    return document_;
  }

  // Creates the dialog over `owner`'s window, shows it modally and
  // destroys it: the automaton on OK, std::nullopt on Cancel.
  [[nodiscard]] static std::optional<morvane::TDfaDocument> Ask(QWidget* owner);

  QLabel* Label1;
  QLineEdit* txtExpression;
  QLabel* lblError;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 private:
  // Builds the automaton of the line, shows why there is none, and
  // enables cmdOk for one.
  void txtExpressionChange();

  std::optional<morvane::TDfaDocument> document_;
};
