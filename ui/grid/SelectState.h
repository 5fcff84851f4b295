// The transition chooser: a small modal dialog offering the texts a cell
// may be given.
//
// The automaton window calls Choose() on a double-click. The dialog can
// also be driven without exec(): fill it, pick an item of cbStuff, click
// cmdOk, and result() is Accepted.
//
// Neither button is drawn as the default, but Enter means OK wherever the
// focus is, except on cmdCancel, which it presses. Escape and the title
// bar's close button cancel, like cmdCancel.
//
// With hundreds of states, cbStuff's popup stays some twenty rows high and
// typing a state's number, "E" or "A" picks State k, Error or Accept
// (AddStateTyping).
//
// Member names: Label1, cbStuff, cmdOk and cmdCancel are the program's
// established control names.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;

class TfrmSelectState : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSelectState(QWidget* owner = nullptr);

  // Fills cbStuff with `choices` and selects the first.
  void SetChoices(const std::vector<std::string>& choices);
  // The selected item's text; "" when the list is empty.
  [[nodiscard]] std::string ChosenText() const;

  // Creates the chooser over `owner`'s top-level window, fills it, shows it
  // modally and destroys it: the chosen text on OK, std::nullopt on Cancel.
  [[nodiscard]] static std::optional<std::string> Choose(
      QWidget* owner, const std::vector<std::string>& choices);

  // --- Test hook ------------------------------------------------------------
  // A queued answer is taken by the next Choose() instead of showing the
  // dialog: the dialog is still created and filled, then the item at the
  // queued index is selected and cmdOk clicked, or cmdCancel for a Cancel.
  // Every Choose() records the choices it offered.
  static void AnswerNext(int choiceIndex);
  static void CancelNext();
  // The choices of the latest Choose(); empty before the first.
  [[nodiscard]] static const std::vector<std::string>& LastChoices();
  // Answers queued and not yet taken.
  [[nodiscard]] static int PendingAnswers();
  // Forgets queued answers and the recorded choices.
  static void ResetTestHook();

  QLabel* Label1;
  QComboBox* cbStuff;
  QPushButton* cmdOk;
  QPushButton* cmdCancel;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
