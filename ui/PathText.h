// A path from a Qt string for std::filesystem without losing a name:
// through UTF-16 on Windows and the file system's own 8-bit encoding
// elsewhere.
#pragma once

#include <QString>
#include <filesystem>

[[nodiscard]] std::filesystem::path ToPath(const QString& text);
