// File names between Qt's text and the file system. Qt turns a name into
// text through UTF-8 and puts U+FFFD in place of bytes that are not UTF-8,
// and back through UTF-8 again: a name such as "bad\xff.dfa", which any
// Unix file system allows, then names no file. So the program keeps a file
// name as a std::filesystem::path, the system's own bytes, from the command
// line, the hand-over to a running Morvane and the dialogs to the storage
// call, and makes text of it only for showing.
#pragma once

#include <QByteArray>
#include <QString>
#include <filesystem>

// A path from a Qt string that came from text (typed, or a name that is
// UTF-8): through UTF-16 on Windows and the file system's own 8-bit encoding
// elsewhere.
[[nodiscard]] std::filesystem::path ToPath(const QString& text);

// A path as bytes, for carrying it where Qt wants bytes: the system's own
// on Unix, UTF-8 on Windows. PathFromBytes undoes it exactly.
[[nodiscard]] QByteArray PathBytes(const std::filesystem::path& path);
[[nodiscard]] std::filesystem::path PathFromBytes(const QByteArray& bytes);

// `path` as a caption or a message shows it: absolute, without "." and
// ".." steps, in the system's own separators, UTF-8 read as text, and each
// byte that is not part of UTF-8 text shown as its code in a small box
// ("bad├FF┤.dfa"), as the views show bytes that draw as nothing.
[[nodiscard]] QString ShownPath(const std::filesystem::path& path);

// The file that a name shown by Qt's own file dialog stands for. The dialog
// reads each name of a folder as UTF-8 text, so a name that is not UTF-8
// comes back with U+FFFD in it and names no file. Each step of `path` that
// does not exist is matched against the names in its folder: the one name
// that reads as that step is taken. A step that exists, or that matches
// no name or more than one, stays as it is.
[[nodiscard]] std::filesystem::path PathOfShownName(
    const std::filesystem::path& path);
