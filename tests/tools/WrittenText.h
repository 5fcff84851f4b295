// What a writer of morvane-run gives its TLineWriter, as one string.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tools/LineWriter.h"

namespace morvane::test {

// Runs `write` on a TLineWriter over a temporary file and returns the bytes
// it wrote.
inline std::string WrittenText(const std::function<void(TLineWriter&)>& write) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    ADD_FAILURE() << "no temporary file";
    return {};
  }
  TLineWriter out(fileno(file));
  write(out);
  EXPECT_TRUE(out.Finish()) << out.Error();
  std::rewind(file);
  std::string text;
  char block[4096];
  std::size_t read;
  while ((read = std::fread(block, 1, sizeof block, file)) > 0) {
    text.append(block, read);
  }
  std::fclose(file);
  return text;
}

}  // namespace morvane::test
