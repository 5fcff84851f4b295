// Window titles that show their text as it is.
#pragma once

#include <QString>

// `text` as a window title that shows exactly `text`: Qt takes "[*]" in a
// title for the place of the modified marker and drops it, unless it is
// doubled. A path may hold "[*]" like any other characters. A character
// that draws as nothing or breaks the title's one line (a tab, a line
// break, a format character) shows as its code in a small box, as the
// messages show it.
[[nodiscard]] QString LiteralTitle(QString text);
