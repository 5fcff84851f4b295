// The one way the item models of the windows reset. A change of the document
// that a model cannot describe row by row runs inside a reset of every model
// that shows it, under a TModelReset: it begins the reset of each model it
// is given, in order, and ends them in reverse order when it goes out of
// scope, also when the change throws. The application goes on after an
// error escapes a handler, and a view whose model never ended its reset
// would go on showing rows that are gone.
//
// Where one change shows in two models (the alphabet in the alphabet list
// and the grid's header), one TModelReset holds both: both resets begin
// before the change and end after it, and no reset is started from inside
// another model's change.
#pragma once

#include <functional>
#include <vector>

class TModelReset;

// The base of a model that resets: TBase is the Qt model class it extends.
template <typename TBase>
class TResettableModel : public TBase {
 public:
  using TBase::TBase;

  // Runs `change` as one reset of this model alone.
  void ResetAround(const std::function<void()>& change);

 private:
  friend class TModelReset;
  void BeginReset() { this->beginResetModel(); }
  void EndReset() { this->endResetModel(); }
};

class TModelReset {
 public:
  template <typename... TBases>
  explicit TModelReset(TResettableModel<TBases>*... models) {
    ends_.reserve(sizeof...(models));
    (Begin(models), ...);
  }
  ~TModelReset() {
    for (auto end = ends_.rbegin(); end != ends_.rend(); ++end) (*end)();
  }
  // A second guard of the same resets would end them twice.
  TModelReset(const TModelReset&) = delete;
  TModelReset& operator=(const TModelReset&) = delete;

 private:
  template <typename TBase>
  void Begin(TResettableModel<TBase>* model) {
    model->BeginReset();
    ends_.emplace_back([model] { model->EndReset(); });
  }

  std::vector<std::function<void()>> ends_;
};

template <typename TBase>
void TResettableModel<TBase>::ResetAround(const std::function<void()>& change) {
  const TModelReset reset(this);
  change();
}
