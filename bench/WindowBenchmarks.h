// What the benchmarks of real windows share: a Qt application on the
// offscreen platform (unless the environment names another), around Google
// Benchmark's own run of the registered benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

inline void RunWindowBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
