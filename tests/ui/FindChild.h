// Widgets are found by their object name, which is their member name; a
// test that asks for one the window lacks stops at once with its name.
#pragma once

#include <QObject>
#include <QString>

template <typename T>
T* FindChild(const QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no child %s", name);
  return child;
}
