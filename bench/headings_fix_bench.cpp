// The fix run with a profile over the generated thesis of about 300 pages
// (thesis_package.hpp), against the floor of handling that package once:
// reading it, parsing its main part and its styles, serialising both and
// writing the package anew. The goal is a fix within 3 times the floor.
//
// BM_FixOverFloor times both in each iteration and reports "fix/floor".
#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "thesis_package.hpp"

namespace {

using namespace dvn;
namespace dx = docxutils;
using bench::thesis;

constexpr std::time_t kNow = 1717171717;

// The package read, its main part and styles parsed, serialised and the
// package written to `dst` with them.
// Out of line, so that a profile shows the step as a function of its own.
[[gnu::noinline]] void floor_once(const std::filesystem::path& src,
                                  const std::filesystem::path& dst) {
  dx::Package package(src);
  benchmark::DoNotOptimize(package.edit(dx::DOCUMENT_PART));
  benchmark::DoNotOptimize(package.edit(dx::STYLES_PART));
  package.save(dst, kNow);
}

// The fix with comments, as the command line runs it; the number of
// changes it made.
// Out of line, so that a profile shows the step as a function of its own.
[[gnu::noinline]] std::size_t fix_once(const std::filesystem::path& src,
                                       const std::filesystem::path& dst,
                                       const base::Json& profile) {
  const headings_fix::FixResult r = headings_fix::fix(src, dst, &profile, true, std::nullopt, kNow);
  return r.applied.size() + r.low_conf.size();
}

std::filesystem::path output_beside(const std::filesystem::path& src, const char* name) {
  return src.parent_path() / name;
}

void BM_Floor(benchmark::State& state) {
  const std::filesystem::path& src = thesis().path();
  const std::filesystem::path dst = output_beside(src, "floor.docx");
  for (auto _ : state) floor_once(src, dst);
}

void BM_Fix(benchmark::State& state) {
  const std::filesystem::path& src = thesis().path();
  const std::filesystem::path dst = output_beside(src, "fixed.docx");
  const base::Json profile = base::parse_json(bench::kProfile);
  std::size_t changes = 0;
  for (auto _ : state) changes = fix_once(src, dst, profile);
  state.counters["changes"] = static_cast<double>(changes);
}

void BM_FixOverFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::filesystem::path& src = thesis().path();
  const std::filesystem::path floor_dst = output_beside(src, "floor.docx");
  const std::filesystem::path fix_dst = output_beside(src, "fixed.docx");
  const base::Json profile = base::parse_json(bench::kProfile);
  Clock::duration floor{};
  Clock::duration fix{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    floor_once(src, floor_dst);
    const Clock::time_point t1 = Clock::now();
    benchmark::DoNotOptimize(fix_once(src, fix_dst, profile));
    const Clock::time_point t2 = Clock::now();
    floor += t1 - t0;
    fix += t2 - t1;
  }
  state.counters["fix/floor"] =
      std::chrono::duration<double>(fix).count() / std::chrono::duration<double>(floor).count();
}

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixOverFloor)->Unit(benchmark::kMillisecond);

}  // namespace
