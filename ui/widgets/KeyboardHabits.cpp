#include "ui/widgets/KeyboardHabits.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QTabBar>
#include <QTabWidget>

#include "ui/widgets/HintStyle.h"

namespace {

// The application's style, with Alt alone leading into the menu bar, and
// the menu it leads to drawn as chosen. Some styles draw a menu bar item
// as chosen only while its menu is open, so keyboard mode, in which the
// menu bar holds the focus with no menu open, would show nothing.
class TAltKeyMenuStyle : public THintStyle {
 public:
  TAltKeyMenuStyle() : THintStyle(SH_MenuBar_AltKeyNavigation, 1) {}

  void drawControl(ControlElement element, const QStyleOption* option,
                   QPainter* painter, const QWidget* widget) const override {
    if (element == CE_MenuBarItem && widget != nullptr && widget->hasFocus() &&
        (option->state & State_Selected)) {
      if (const auto* item =
              qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem chosen = *item;
        chosen.state |= State_Sunken;
        THintStyle::drawControl(element, &chosen, painter, widget);
        return;
      }
    }
    THintStyle::drawControl(element, option, painter, widget);
  }
};

// A shortcut of `keys` on `owner` that runs `work`.
template <typename TWork>
void AddShortcut(QWidget* owner, const QKeySequence& keys,
                 Qt::ShortcutContext context, TWork work) {
  auto* shortcut = new QShortcut(keys, owner);
  shortcut->setContext(context);
  QObject::connect(shortcut, &QShortcut::activated, owner, work);
}

}  // namespace

void AddFrameKeys(QMainWindow* window, QMdiArea* area) {
  QMenuBar* menus = window->menuBar();
  auto* style = new TAltKeyMenuStyle;
  style->setParent(menus);
  menus->setStyle(style);
  AddShortcut(window, QKeySequence(Qt::Key_F10), Qt::WindowShortcut, [menus] {
    if (!menus->actions().isEmpty())
      menus->setActiveAction(menus->actions().front());
  });
  // Where the platform's Close keys hold Ctrl+F4 already, the document
  // windows' own Close serves it, and a second shortcut would make both
  // ambiguous.
  const QKeySequence closeKeys(Qt::CTRL | Qt::Key_F4);
  if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKeys))
    AddShortcut(window, closeKeys, Qt::WindowShortcut,
                [area] { area->closeActiveSubWindow(); });
}

void AddPageKeys(QTabWidget* pages) {
  // A shortcut is served before any key press is delivered, so before the
  // document area's own handling of Ctrl+Tab sees it.
  QTabBar* tabs = pages->tabBar();
  const auto step = [pages](int by) {
    return [pages, by] {
      const int count = pages->count();
      if (count > 0)
        pages->setCurrentIndex((pages->currentIndex() + by + count) % count);
    };
  };
  AddShortcut(tabs, QKeySequence(Qt::CTRL | Qt::Key_Tab), Qt::WidgetShortcut,
              step(1));
  for (const QKeySequence& back :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)})
    AddShortcut(tabs, back, Qt::WidgetShortcut, step(-1));
}
