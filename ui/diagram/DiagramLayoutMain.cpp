// morvane-layout: the desktop program's layout process. It reads one layout
// request on its standard input, lays it out with Graphviz, writes the
// layout on its standard output and ends with status 0; a request it cannot
// read ends it with status 2 and a line on its standard error. The program
// that started it kills it when the layout is no longer wanted or takes too
// long; it also ends itself after the request's time, in case that program
// is gone.
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "ui/diagram/DiagramLayout.h"
#include "ui/diagram/DiagramLayoutWire.h"

int main() {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::string input;
  char block[1 << 16];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, stdin)) > 0;)
    input.append(block, got);
  const std::optional<TLayoutRequest> request =
      ReadLayoutRequest(QByteArray::fromStdString(input));
  if (!request) {
    std::fputs("morvane-layout: the layout request is damaged\n", stderr);
    return 2;
  }
#if !defined(_WIN32)
  if (request->Seconds > 0) alarm(static_cast<unsigned>(request->Seconds));
#endif
  const QByteArray layout = WriteLayout(
      LayOutDiagram(request->Graph, request->Labels, request->Style));
  const bool written =
      std::fwrite(layout.constData(), 1, std::size_t(layout.size()), stdout) ==
          std::size_t(layout.size()) &&
      std::fflush(stdout) == 0;
  return written ? 0 : 1;
}
