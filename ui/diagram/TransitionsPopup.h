// The popup that sets a state's transitions from the diagram: one check box
// an alphabet entry, checked where the state's cell goes to the target
// chosen at the top. Checking an entry sends its cell to the target;
// unchecking one that went there makes it "Error". Another target can be
// chosen without losing the checks made for the first: the popup works on
// a copy of the whole row and hands it back on OK.
//
// The popup can be driven without exec(): choose a target, click check
// boxes, click okButton_. Tests answer Ask() through AnswerNext.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;

struct TTransitionsRequest {
  int Source = 0;
  int StateCount = 0;
  int Target = 1;                    // the target chosen at first
  std::vector<std::string> Entries;  // the alphabet, in column order
  std::vector<std::string> Cells;    // the source's cells, as Entries
};

class TTransitionsPopup : public QDialog {
  Q_OBJECT

 public:
  explicit TTransitionsPopup(TTransitionsRequest request,
                             QWidget* owner = nullptr);

  [[nodiscard]] int Target() const;
  void SelectTarget(int target);
  // The check box of entry `index` (column index + 1).
  [[nodiscard]] QCheckBox* EntryBox(std::size_t index) const;
  // The source's cells as the popup leaves them, as the request's.
  [[nodiscard]] const std::vector<std::string>& Cells() const { return cells_; }

  // Shows the popup modally over `owner`: the row's cells on OK (changed
  // or not), std::nullopt on Cancel.
  [[nodiscard]] static std::optional<std::vector<std::string>> Ask(
      QWidget* owner, TTransitionsRequest request);

  // --- Test hook ------------------------------------------------------------
  // The next Ask() builds the popup and hands it to `answer` instead of
  // showing it; `answer` returns whether OK was pressed.
  using TAnswer = std::function<bool(TTransitionsPopup&)>;
  static void AnswerNext(TAnswer answer);
  [[nodiscard]] static int PendingAnswers();
  // The request of the latest Ask().
  [[nodiscard]] static const TTransitionsRequest& LastRequest();
  static void ResetTestHook();

 private:
  void ShowChecks();
  void EntryToggled(std::size_t index, bool checked);

  TTransitionsRequest request_;
  std::vector<std::string> cells_;
  QComboBox* target_ = nullptr;
  std::vector<QCheckBox*> boxes_;
  QPushButton* okButton_ = nullptr;
};
