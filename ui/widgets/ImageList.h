// The shared icon set: six 16 x 16 icons held by the main window, used by its
// menu and by the alphabet list of every automaton window.
#pragma once

#include <QIcon>
#include <array>

inline constexpr int kIconAbout = 0;  // a question mark
inline constexpr int kIconNew = 1;    // a blank page
inline constexpr int kIconSave = 2;
inline constexpr int kIconOpen = 3;            // an open folder
inline constexpr int kIconAlphabetEntry = 4;   // a row of the alphabet list
inline constexpr int kIconAlphabetHeader = 5;  // the alphabet list's header

class TImageList {
 public:
  TImageList();

  // Index 0 to 5, one of the constants above.
  [[nodiscard]] const QIcon& Icon(int index) const {
    return icons_.at(static_cast<std::size_t>(index));
  }

 private:
  std::array<QIcon, 6> icons_;
};
