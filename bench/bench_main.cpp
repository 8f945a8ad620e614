// The main function of every benchmark program: the memory policy of the
// programs it measures (memory_policy.hpp) first, then Google Benchmark's
// own main.
#include <benchmark/benchmark.h>

#include "dvn/core/docxutils/memory_policy.hpp"

int main(int argc, char** argv) {
  dvn::docxutils::use_program_memory_policy();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
