// What every end-to-end suite of morvane-run shares: the fixture folder, a
// scratch folder per test, and a case of a table of runs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/ProcessRunner.h"

namespace morvane {

inline const std::filesystem::path kFixtures =
    std::filesystem::path(MORVANE_TEST_DATA) / "fixtures";

// One run of a table: its arguments and standard input, and the standard
// output, standard error and exit status it must give.
struct TRunCase {
  const char* Name;
  std::vector<std::string> Args;
  std::string Input;
  std::string Out;
  std::string Err;
  int Status;
};

class MorvaneRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs of several checkouts at once, which
    // share the temporary folder, out of each other's files.
    scratch_ = std::filesystem::path(::testing::TempDir()) /
               ("morvane_run_" + std::to_string(getpid()) + "_" +
                std::string(info->name()));
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_);
  }
  void TearDown() override { std::filesystem::remove_all(scratch_); }

  TProcessResult Run(const std::vector<std::string>& args,
                     const std::string& input = "",
                     const std::filesystem::path& workDir = kFixtures,
                     const std::string& program = MORVANE_RUN_PATH) {
    return RunProcess(program, args, input, workDir, scratch_);
  }

  // Runs each case in the fixture folder and compares all it gives.
  void ExpectRuns(const std::vector<TRunCase>& cases) {
    for (const TRunCase& c : cases) {
      SCOPED_TRACE(c.Name);
      const TProcessResult result = Run(c.Args, c.Input);
      EXPECT_EQ(result.Out, c.Out);
      EXPECT_EQ(result.Err, c.Err);
      EXPECT_EQ(result.Status, c.Status);
    }
  }

  std::filesystem::path scratch_;
};

}  // namespace morvane
