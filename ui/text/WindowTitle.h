// Window titles that show their text as it is.
#pragma once

#include <QString>

// `text` as it reads in a title or a menu: a character that draws as
// nothing or breaks the line's one line (a tab, a line break, a format
// character) shows as its code in a small box, as the messages show it.
[[nodiscard]] QString VisibleTitle(const QString& text);

// `text` as a window title that shows exactly VisibleTitle(text): Qt takes
// "[*]" in a title for the place of the modified marker and drops it,
// unless it is doubled. A path may hold "[*]" like any other characters.
[[nodiscard]] QString LiteralTitle(const QString& text);

// `text` as a menu item's text that shows exactly VisibleTitle(text): an
// "&" would mark the next character as the item's key, unless it is
// doubled.
[[nodiscard]] QString MenuItemText(const QString& text);
