// The transition chooser's drop-down list when an automaton has hundreds of
// states.
#pragma once

class QComboBox;

// The popup of `list` shows at most kPopupRows rows and scrolls, where some
// styles would make it as high as the screen. Typing picks an item, in the
// closed list and in its popup alike: digits name a state ("12" picks
// State 12), "E" picks Error and "A" Accept, in either case. Digits typed
// one after another within the platform's keyboard input interval make one
// number, as an item view's search joins letters; a number that names no
// item leaves the choice as it was.
inline constexpr int kPopupRows = 20;
void AddStateTyping(QComboBox* list);
