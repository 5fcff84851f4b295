#include "ui/DfaForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>
#include <utility>

#include "core/RunTrace.h"
#include "ui/Application.h"
#include "ui/alphabet/AddCharacter.h"
#include "ui/alphabet/AlphabetList.h"
#include "ui/alphabet/AlphabetModel.h"
#include "ui/alphabet/TemplateTree.h"
#include "ui/grid/SelectState.h"
#include "ui/grid/StateGrid.h"
#include "ui/grid/StateTableModel.h"
#include "ui/history/DfaHistory.h"
#include "ui/text/CodePage.h"
#include "ui/text/WindowTitle.h"
#include "ui/trace/TraceList.h"
#include "ui/trace/TraceModel.h"
#include "ui/widgets/AnchorLayout.h"
#include "ui/widgets/FirstShow.h"
#include "ui/widgets/Fonts.h"
#include "ui/widgets/KeyboardHabits.h"
#include "ui/widgets/MessageBox.h"

namespace {

// The pages' places are given for a page of this size; anchored edges
// follow the page from there.
constexpr QSize kPageDesignSize(420, 324);

const Qt::Edges kLeftTop = Qt::LeftEdge | Qt::TopEdge;
const Qt::Edges kAllEdges =
    Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

const QString kErrorCaption = QStringLiteral("Error");

template <typename TWidget>
TWidget* Named(TWidget* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The selection stays drawn as selected when the view loses the focus.
void KeepSelectionVisible(QAbstractItemView* view) {
  QPalette palette = view->palette();
  for (QPalette::ColorRole role :
       {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setBrush(QPalette::Inactive, role,
                     palette.brush(QPalette::Active, role));
  }
  view->setPalette(palette);
}

QFont CourierNew13() {
  return NamedFont(QStringLiteral("Courier New"), 13, QFont::TypeWriter);
}

QFont BoldTahoma(int pixelSize) {
  return NamedFont(QStringLiteral("Tahoma"), pixelSize, QFont::SansSerif,
                   QFont::Bold);
}

// A label of fixed size keeps its whole text: where the font found is
// wider than the one asked for, it is made smaller a pixel at a time.
void FitTextToWidth(QLabel* label, int width) {
  QFont font = label->font();
  while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(
                                     label->text().remove('&')) > width) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  label->setFont(font);
}

// Gives `panel` a fixed height across the top of its page; the returned
// layout places its controls as on a page of the design width.
TAnchorLayout* TopPanelPlaces(QWidget* panel, int height) {
  panel->setFixedHeight(height);
  return new TAnchorLayout(QSize(kPageDesignSize.width(), height), panel);
}

// Lays out `page` as `panel` across its top and `view` filling the rest.
void PanelOverView(QWidget* page, QWidget* panel, QWidget* view) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(panel);
  layout->addWidget(view, 1);
}

// The place of a label at `topLeft`, as large as its text.
QRect LabelRect(const QLabel* label, QPoint topLeft) {
  return QRect(topLeft, label->sizeHint());
}

// The first character of `text` that has no byte in the code page, with its
// position counted from 0, as the trace counts; a surrogate pair counts as
// the one character it is. Every character before it has its byte, so the
// position is that of the byte the run would have read there.
std::pair<QString, qsizetype> FirstCharacterWithoutByte(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length =
        text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QStringView character(text.constData() + i, length);
    if (!ToCodePage(character)) return {character.toString(), i};
  }
  return {QString(), 0};
}

}  // namespace

TfrmDfa::TfrmDfa(const TImageList& images, QWidget* parent)
    : QWidget(parent),
      alphabetModel_(new TAlphabetModel(doc_, images, this)),
      stateModel_(new TStateTableModel(doc_, this)),
      traceModel_(new TTraceModel(this)),
      history_(new TDfaHistory(*this, this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(NamedFont(QStringLiteral("Tahoma"), 11, QFont::SansSerif));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);

  TabSheet1 = BuildAlphabetPage();
  TabSheet2 = BuildTransitionsPage();
  TabSheet3 = BuildTestPage();
  PageControl1->addTab(TabSheet1, QStringLiteral("Alphabet Configuration"));
  PageControl1->addTab(TabSheet2, QStringLiteral("State Transitions"));
  PageControl1->addTab(TabSheet3, QStringLiteral("Test String"));
  PageControl1->setCurrentWidget(TabSheet1);
  AddPageKeys(PageControl1);

  // A window opened from a file comes up on its test page; its tree of two
  // hundred nodes waits until the alphabet page is looked at.
  RunOnFirstShow(TabSheet1, [this] { FillTemplateTree(); });
  UpdateControls();
  connect(history_, &QUndoStack::cleanChanged, this, &TfrmDfa::ModifiedChanged);
}

const morvane::TTestRun* TfrmDfa::TraceRun() const {
  return traceModel_->Run();
}

int TfrmDfa::TraceRow() const {
  const QModelIndex current = lstResult->selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

TfrmDfa::~TfrmDfa() {
  // The views ask their models for data while they are hidden on the way
  // out, and the models read the document: the views must go while the
  // document still lives, not with the window's children after it.
  delete PageControl1;
  // The history, a child too, clears itself as it goes, which would tell
  // this window, by then no more than a QWidget, that it has no changes.
  history_->disconnect(this);
}

QWidget* TfrmDfa::BuildAlphabetPage() {
  auto* page = Named(new QWidget(PageControl1), "TabSheet1");

  Label1 = Named(new QLabel(QStringLiteral("Total &Alphabet Contents:"), page),
                 "Label1");
  // The column "Item" is 120 wide, or as wide as its names and the list.
  lstAlphabet = Named(new TAlphabetList(120, page), "lstAlphabet");
  lstAlphabet->setFont(CourierNew13());
  lstAlphabet->setModel(alphabetModel_);
  lstAlphabet->setRootIsDecorated(false);
  lstAlphabet->setItemsExpandable(false);
  lstAlphabet->setUniformRowHeights(true);
  lstAlphabet->setAllColumnsShowFocus(true);
  lstAlphabet->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstAlphabet->setSelectionMode(QAbstractItemView::SingleSelection);
  lstAlphabet->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstAlphabet->setIconSize(QSize(16, 16));
  lstAlphabet->viewport()->setAcceptDrops(true);
  lstAlphabet->viewport()->installEventFilter(this);
  KeepSelectionVisible(lstAlphabet);
  Label1->setBuddy(lstAlphabet);
  // Bytes the tree has no leaf for are added from the list's context menu,
  // or with Insert anywhere on the page: the page has no room for another
  // button of this width.
  mnuAddCharacter = new QAction(QStringLiteral("Add &Character..."), page);
  mnuAddCharacter->setObjectName(QStringLiteral("mnuAddCharacter"));
  mnuAddCharacter->setShortcut(QKeySequence(Qt::Key_Insert));
  mnuAddCharacter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  page->addAction(mnuAddCharacter);
  lstAlphabet->addAction(mnuAddCharacter);
  lstAlphabet->setContextMenuPolicy(Qt::ActionsContextMenu);

  Panel3 = Named(new QWidget(page), "Panel3");
  cmdAdd = Named(new QPushButton(QStringLiteral("< &Add"), Panel3), "cmdAdd");
  cmdRemove =
      Named(new QPushButton(QStringLiteral("&Remove >"), Panel3), "cmdRemove");
  cmdClear =
      Named(new QPushButton(QStringLiteral("&Clear"), Panel3), "cmdClear");
  auto* buttons = new TAnchorLayout(QSize(73, 93), Panel3);
  buttons->AddWidget(cmdAdd, QRect(0, 0, 69, 23), kLeftTop);
  buttons->AddWidget(cmdRemove, QRect(0, 35, 69, 23), kLeftTop);
  buttons->AddWidget(cmdClear, QRect(0, 70, 69, 23), kLeftTop);

  Label2 = Named(new QLabel(QStringLiteral("Alphabet &Components:"), page),
                 "Label2");
  treeTemplate = Named(new TTemplateTree(page), "treeTemplate");
  treeTemplate->setFont(CourierNew13());
  treeTemplate->setHeaderHidden(true);
  treeTemplate->setIndentation(19);
  treeTemplate->setEditTriggers(QAbstractItemView::NoEditTriggers);
  treeTemplate->setSelectionMode(QAbstractItemView::SingleSelection);
  treeTemplate->setDragEnabled(true);
  treeTemplate->setDragDropMode(QAbstractItemView::DragOnly);
  KeepSelectionVisible(treeTemplate);
  Label2->setBuddy(treeTemplate);

  auto* places = new TAnchorLayout(kPageDesignSize, page);
  places->AddWidget(Label1, LabelRect(Label1, QPoint(4, 4)), kLeftTop);
  places->AddWidget(lstAlphabet, QRect(4, 20, 161, 299),
                    kLeftTop | Qt::BottomEdge);
  places->AddWidget(Panel3, QRect(172, 124, 73, 93), kLeftTop);
  places->AddWidget(Label2, LabelRect(Label2, QPoint(252, 4)), kLeftTop);
  places->AddWidget(treeTemplate, QRect(248, 20, 167, 299), kAllEdges);

  connect(cmdAdd, &QPushButton::clicked, this, &TfrmDfa::cmdAddClick);
  connect(cmdRemove, &QPushButton::clicked, this, &TfrmDfa::cmdRemoveClick);
  connect(cmdClear, &QPushButton::clicked, this, &TfrmDfa::cmdClearClick);
  connect(mnuAddCharacter, &QAction::triggered, this,
          &TfrmDfa::mnuAddCharacterClick);
  connect(lstAlphabet->selectionModel(), &QItemSelectionModel::selectionChanged,
          this, &TfrmDfa::lstAlphabetChange);
  return page;
}

QWidget* TfrmDfa::BuildTransitionsPage() {
  auto* page = Named(new QWidget(PageControl1), "TabSheet2");

  Panel1 = Named(new QWidget(page), "Panel1");
  cmdAddState = Named(new QPushButton(QStringLiteral("&Add State"), Panel1),
                      "cmdAddState");
  cmdRemoveState =
      Named(new QPushButton(QStringLiteral("&Remove State"), Panel1),
            "cmdRemoveState");
  Label4 = Named(
      new QLabel(QStringLiteral("[Double-click to change transition]"), Panel1),
      "Label4");
  auto* places = TopPanelPlaces(Panel1, 29);
  places->AddWidget(cmdAddState, QRect(3, 2, 85, 23), kLeftTop);
  places->AddWidget(cmdRemoveState, QRect(95, 2, 85, 23), kLeftTop);
  places->AddWidget(Label4, LabelRect(Label4, QPoint(198, 7)), kLeftTop);

  sgState = Named(new TStateGrid(page), "sgState");
  sgState->setModel(stateModel_);
  PanelOverView(page, Panel1, sgState);

  connect(cmdAddState, &QPushButton::clicked, this, &TfrmDfa::cmdAddStateClick);
  connect(cmdRemoveState, &QPushButton::clicked, this,
          &TfrmDfa::cmdRemoveStateClick);
  connect(sgState, &TStateGrid::MousePressed, this, &TfrmDfa::sgStateMouseDown);
  // Moving with the arrow keys points at a cell as a press does, so that
  // "&Remove State" works without a mouse.
  connect(sgState, &TStateGrid::CursorMoved, this, &TfrmDfa::sgStateMouseDown);
  connect(sgState, &TStateGrid::DoubleClicked, this, &TfrmDfa::sgStateDblClick);
  connect(sgState, &TStateGrid::ChooseRequested, this,
          &TfrmDfa::ChooseTransition);
  return page;
}

QWidget* TfrmDfa::BuildTestPage() {
  auto* page = Named(new QWidget(PageControl1), "TabSheet3");

  Panel2 = Named(new QWidget(page), "Panel2");
  Label3 =
      Named(new QLabel(QStringLiteral("&String to Test:"), Panel2), "Label3");
  Label3->setFont(BoldTahoma(13));
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FitTextToWidth(Label3, 97);
  txtString = Named(new QLineEdit(Panel2), "txtString");
  txtString->setFont(BoldTahoma(17));
  // A string of any length can be tested, and a paste is never cut.
  txtString->setMaxLength(std::numeric_limits<int>::max());
  Label3->setBuddy(txtString);
  cmdTest = Named(new QPushButton(QStringLiteral("&Test!"), Panel2), "cmdTest");
  cmdTest->setFont(BoldTahoma(13));
  auto* places = TopPanelPlaces(Panel2, 41);
  places->AddWidget(Label3, QRect(4, 8, 97, 25), kLeftTop);
  places->AddWidget(txtString, QRect(104, 6, 207, 29),
                    kLeftTop | Qt::RightEdge);
  places->AddWidget(cmdTest, QRect(318, 8, 97, 25),
                    Qt::TopEdge | Qt::RightEdge);

  lstResult = Named(new TTraceList(page), "lstResult");
  lstResult->setModel(traceModel_);
  PanelOverView(page, Panel2, lstResult);

  connect(cmdTest, &QPushButton::clicked, this, &TfrmDfa::cmdTestClick);
  connect(txtString, &QLineEdit::returnPressed, this, &TfrmDfa::cmdTestClick);
  connect(lstResult->selectionModel(), &QItemSelectionModel::currentRowChanged,
          this, [this](const QModelIndex& current) {
            emit TraceRowSelected(current.isValid() ? current.row() : -1);
          });
  // A reset forgets the current row without telling.
  connect(traceModel_, &QAbstractItemModel::modelReset, this,
          [this] { emit TraceRowSelected(-1); });
  return page;
}

void TfrmDfa::FillTemplateTree() {
  // The items are built while the tree does not hold them yet and handed
  // over at once: an item already in the tree tells the view of every text
  // and every child, which costs more than the items themselves.
  const std::vector<morvane::TTemplateNode>& nodes = template_.Nodes();
  std::vector<QTreeWidgetItem*> items;
  items.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const morvane::TTemplateNode& node = nodes[i];
    auto* item = new QTreeWidgetItem();
    item->setText(0, VisibleText(node.Name));
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    // Nodes come each before its children, so a parent's item exists.
    if (node.Parent != nullptr) {
      items[static_cast<std::size_t>(node.Parent - nodes.data())]->addChild(
          item);
    }
    items.push_back(item);
  }
  treeTemplate->addTopLevelItem(items.front());
  treeTemplate->expandItem(items.front());
}

const morvane::TTemplateNode* TfrmDfa::SelectedNode() const {
  const QList<QTreeWidgetItem*> selected = treeTemplate->selectedItems();
  if (selected.isEmpty()) return nullptr;
  const int index = selected.front()->data(0, Qt::UserRole).toInt();
  return &template_.Nodes()[static_cast<std::size_t>(index)];
}

void TfrmDfa::TakeDocument(morvane::TDfaDocument doc) {
  ChangeAlphabet([&] { doc_ = std::move(doc); });
  history_->clear();
}

QString TfrmDfa::ApplyTool(TDfaTool tool) {
  TToolOutcome outcome = RunTool(tool, doc_);
  if (outcome.Result) {
    morvane::TDfaDocument before;
    EditAlphabet([&](morvane::TDfaDocument& doc) {
      before = std::exchange(doc, std::move(*outcome.Result));
    });
    history_->Record(
        ToolStep(ToolStepText(tool), std::move(before), ToolFunction(tool)));
  }
  return outcome.Status;
}

void TfrmDfa::SetCaption(const QString& caption) {
  caption_ = caption;
  setWindowTitle(LiteralTitle(caption));
}

void TfrmDfa::ShowTestPage() {
  PageControl1->setCurrentWidget(TabSheet3);
  // A window that opens on this page is there to be tried: the keys go to
  // the string, not to the tabs.
  txtString->setFocus();
}

// The history's clean step is the one saved or opened.
bool TfrmDfa::IsModified() const { return !history_->isClean(); }

void TfrmDfa::SetModified(bool modified) {
  if (modified) {
    history_->resetClean();
  } else {
    history_->setClean();
  }
}

void TfrmDfa::ChangeAlphabet(const std::function<void()>& change) {
  {
    const TModelReset reset(alphabetModel_, stateModel_);
    change();
  }
  AfterDocumentChange();
}

void TfrmDfa::AfterDocumentChange() {
  UpdateControls();
  emit DocumentChanged();
}

void TfrmDfa::EditAlphabet(
    const std::function<void(morvane::TDfaDocument&)>& change) {
  ChangeAlphabet([&] { change(doc_); });
}

void TfrmDfa::EditStates(
    const std::function<void(morvane::TDfaDocument&)>& change) {
  stateModel_->ResetAround([&] { change(doc_); });
  AfterDocumentChange();
}

void TfrmDfa::AppendState() {
  stateModel_->AddState();
  AfterDocumentChange();
}

void TfrmDfa::RemoveStateRow(int k) {
  stateModel_->ResetAround([&] { doc_.RemoveState(k); });
  emit StatesRenumbered(k, false);
  AfterDocumentChange();
}

void TfrmDfa::InsertStateRow(int k, const std::vector<std::string>& cells) {
  bool inserted = false;
  stateModel_->ResetAround([&] { inserted = doc_.InsertState(k, cells).ok(); });
  Q_ASSERT(inserted);
  if (inserted) emit StatesRenumbered(k, true);
  AfterDocumentChange();
}

void TfrmDfa::EditCell(int row, int col, std::string_view text) {
  if (stateModel_->SetTransition(row, col, text)) AfterDocumentChange();
}

void TfrmDfa::UpdateControls() {
  lstAlphabetChange();
  const bool hasStates = doc_.StateCount() > 0;
  cmdRemoveState->setEnabled(hasStates);
  sgState->setEnabled(hasStates);
}

// --- Alphabet page ------------------------------------------------------------

void TfrmDfa::cmdAddClick() {
  const morvane::TTemplateNode* node = SelectedNode();
  if (node == nullptr) return;
  AddNode(*node);
}

void TfrmDfa::mnuAddCharacterClick() {
  const std::optional<unsigned char> byte = TfrmAddCharacter::Ask(this);
  if (byte) AddNode(template_.CharacterNode(*byte));
}

void TfrmDfa::AddNode(const morvane::TTemplateNode& node) {
  TAlphabetStepStart step(doc_);
  std::string refusal;
  ChangeAlphabet([&] { refusal = doc_.AddComponent(node).error(); });
  if (!refusal.empty()) {
    ShowMessage(this, VisibleText(refusal), kErrorCaption,
                TMessageIcon::Warning, TMessageButtons::Ok);
    return;
  }
  if (step.ChangedNothing(doc_)) return;
  history_->Record(std::move(step).Finish(
      doc_, QStringLiteral("Add \"%1\"").arg(ShownText(node.Name))));
}

void TfrmDfa::cmdRemoveClick() {
  const QModelIndexList rows = lstAlphabet->selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  const auto index = static_cast<std::size_t>(rows.front().row());
  const QString text =
      QStringLiteral("Remove \"%1\"").arg(ShownText(doc_.Alphabet()[index]));
  TAlphabetStepStart step(doc_);
  ChangeAlphabet([&] { doc_.RemoveItem(index); });
  history_->Record(std::move(step).Finish(doc_, text));
}

void TfrmDfa::cmdClearClick() {
  if (doc_.Alphabet().empty()) return;
  const TMessageAnswer answer = ShowMessage(
      this,
      QStringLiteral("Are you sure you want to clear all items from the "
                     "alphabet?"),
      Caption(), TMessageIcon::Question, TMessageButtons::YesNo);
  if (answer == TMessageAnswer::Yes) {
    TAlphabetStepStart step(doc_);
    ChangeAlphabet([&] { doc_.ClearAlphabet(); });
    history_->Record(
        std::move(step).Finish(doc_, QStringLiteral("Clear Alphabet")));
  }
}

void TfrmDfa::lstAlphabetChange() {
  cmdRemove->setEnabled(lstAlphabet->selectionModel()->hasSelection());
}

bool TfrmDfa::lstAlphabetDragOver(const QObject* source) const {
  return source == treeTemplate;
}

void TfrmDfa::lstAlphabetDragDrop(const QObject* source) {
  if (lstAlphabetDragOver(source)) cmdAddClick();
}

bool TfrmDfa::eventFilter(QObject* watched, QEvent* event) {
  // The event's kind is looked at first: the list's viewport still has
  // events as the list is destroyed around it, when asking the list for its
  // viewport would call into half a destroyed object.
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
      if (watched != lstAlphabet->viewport()) break;
      auto* drag = static_cast<QDropEvent*>(event);
      if (!lstAlphabetDragOver(drag->source())) {
        drag->ignore();
        return true;
      }
      // A copy: a move would have the tree remove the node it gave.
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
      if (event->type() == QEvent::Drop) lstAlphabetDragDrop(drag->source());
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// --- Transitions page ---------------------------------------------------------

void TfrmDfa::cmdAddStateClick() {
  AppendState();
  history_->Record(AddStateStep());
}

void TfrmDfa::cmdRemoveStateClick() { RemoveStateAsked(PressedRow); }

void TfrmDfa::RemoveStateAsked(int state) {
  if (state < 1 || state > doc_.StateCount()) return;
  const TMessageAnswer answer = ShowMessage(
      this,
      QStringLiteral("Are you sure you want to remove State %1?").arg(state),
      QString::fromLatin1(kApplicationTitle), TMessageIcon::Question,
      TMessageButtons::YesNo);
  if (answer != TMessageAnswer::Yes) return;
  std::vector<std::string> cells = doc_.StateCells(state);
  RemoveStateRow(state);
  history_->Record(RemoveStateStep(state, std::move(cells)));
}

void TfrmDfa::sgStateDblClick() { ChooseTransition(PressedRow, PressedCol); }

void TfrmDfa::sgStateMouseDown(int row, int col) {
  PressedRow = row;
  PressedCol = col;
}

void TfrmDfa::ChooseTransition(int row, int col) {
  // Headers, and any place that names no cell, have nothing to choose.
  if (row < 1 || col < 1 || row > doc_.StateCount() || col > doc_.EosColumn()) {
    return;
  }
  const std::optional<std::string> chosen =
      TfrmSelectState::Choose(this, doc_.TransitionChoices(col));
  if (!chosen) return;
  // Choosing the text a cell already holds changes nothing to undo.
  if (*chosen == doc_.Cell(row, col)) return;
  std::string before = doc_.Cell(row, col);
  EditCell(row, col, *chosen);
  history_->Record(
      SetCellStep(row, col, std::move(before), *chosen, doc_.Cell(0, col)));
}

void TfrmDfa::SetStateCells(
    int row, const std::vector<std::pair<int, std::string>>& cells) {
  if (row < 1 || row > doc_.StateCount()) return;
  std::vector<TCellChange> changes;
  std::vector<std::string> headers;
  for (const auto& [col, text] : cells) {
    if (col < 1 || col > doc_.EosColumn() || doc_.Cell(row, col) == text)
      continue;
    changes.push_back({col, doc_.Cell(row, col), text});
    headers.push_back(doc_.Cell(0, col));
  }
  if (changes.empty()) return;
  if (changes.size() == 1) {
    TCellChange& change = changes.front();
    EditCell(row, change.Col, change.After);
    history_->Record(SetCellStep(row, change.Col, std::move(change.Before),
                                 std::move(change.After), headers.front()));
    return;
  }
  EditStates([&](morvane::TDfaDocument& doc) {
    for (const TCellChange& change : changes) {
      [[maybe_unused]] const morvane::TEditResult set =
          doc.SetTransition(row, change.Col, change.After);
      Q_ASSERT(set);
    }
  });
  history_->Record(SetCellsStep(row, std::move(changes), headers));
}

// --- Test page ----------------------------------------------------------------

void TfrmDfa::cmdTestClick() {
  const QString text = txtString->text();
  std::optional<std::string> input = ToCodePage(text);
  if (!input) {
    // Testing a look-alike byte instead would judge a string the user
    // never typed.
    const auto [character, position] = FirstCharacterWithoutByte(text);
    ShowMessage(this,
                QStringLiteral("The character \"%1\" at position %2 cannot be "
                               "tested: an automaton reads only the 256 "
                               "characters of the Windows-1252 code page.")
                    .arg(VisibleCharacter(character))
                    .arg(position),
                kErrorCaption, TMessageIcon::Warning, TMessageButtons::Ok);
    return;
  }
  morvane::TTestRun run = morvane::TestString(doc_, std::move(*input));
  if (run.Refused()) {
    ShowMessage(this, VisibleText(run.Refusal()), kErrorCaption,
                TMessageIcon::Warning, TMessageButtons::Ok);
    return;
  }
  traceModel_->SetRun(std::move(run));
}

void TfrmDfa::TestInput(std::string_view input) {
  txtString->setText(FromCodePage(input));
  // The keys stay where the case was picked.
  PageControl1->setCurrentWidget(TabSheet3);
  cmdTestClick();
  const int rows = traceModel_->rowCount();
  if (rows > 0) lstResult->setCurrentIndex(traceModel_->index(rows - 1));
}

void TfrmDfa::ShowCell(int row, int col) {
  PageControl1->setCurrentWidget(TabSheet2);
  if (row < 1 || col < 1 || row > doc_.StateCount()) return;
  const QModelIndex cell = stateModel_->index(row - 1, col - 1);
  if (!cell.isValid()) return;
  sgState->setCurrentIndex(cell);
  sgState->scrollTo(cell);
  sgState->setFocus();
  sgStateMouseDown(row, col);
}

// --- Window -------------------------------------------------------------------

void TfrmDfa::closeEvent(QCloseEvent* event) { FormClose(event); }

void TfrmDfa::FormClose(QCloseEvent* event) {
  // Nothing asks whether the automaton was saved: the window, and with it
  // the document, goes for good (WA_DeleteOnClose).
  event->accept();
}
