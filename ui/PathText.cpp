/*
 * Chooses at compile time which encoding carries a Qt string into a path.
 */
#include "PathText.h"

#include <QFile>

std::filesystem::path ToPath(const QString& text) {
#ifdef _WIN32
  return std::filesystem::path(text.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}
