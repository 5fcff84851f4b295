// Work a widget needs only once the user sees it.
#pragma once

#include <functional>

class QWidget;

// Runs `work` once, just before `widget` is first shown, or at once when it
// is visible already. A page that is never brought to the front never pays
// for what only it shows.
void RunOnFirstShow(QWidget* widget, std::function<void()> work);
