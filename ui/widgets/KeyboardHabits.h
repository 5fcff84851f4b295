// The keys users bring from Windows and GNOME desktops, where the toolkit's
// own defaults differ on this platform.
#pragma once

class QMainWindow;
class QMdiArea;
class QTabWidget;

// In `window`: F10 opens the menu bar's first menu, and Alt pressed and
// released alone puts the menu bar in keyboard mode, its first menu
// highlighted (whatever the style draws there otherwise), as on those
// desktops. Ctrl+F4 closes the active window of
// `area`, as Ctrl+W does.
void AddFrameKeys(QMainWindow* window, QMdiArea* area);

// Ctrl+Tab and Ctrl+Shift+Tab bring the next and the previous page of
// `pages` to the front, round the end, while its tabs have the focus. A
// document area would otherwise take them to switch between its windows.
void AddPageKeys(QTabWidget* pages);
