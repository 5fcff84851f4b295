#include "ui/widgets/ImageList.h"

// The icons are compiled into a static library, whose resource initialiser
// the linker drops unless something names it. Q_INIT_RESOURCE declares the
// initialiser where it stands, so it must stand outside every namespace.
static void LoadResources() { Q_INIT_RESOURCE(morvane); }

TImageList::TImageList() {
  LoadResources();  // registering again is harmless
  icons_ = {QIcon(":/icons/about.png"), QIcon(":/icons/new.png"),
            QIcon(":/icons/save.png"),  QIcon(":/icons/open.png"),
            QIcon(":/icons/entry.png"), QIcon(":/icons/header.png")};
}
