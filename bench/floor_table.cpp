// floor-table: the programs of a build measured against the floor of reading
// and writing the same file, printed as a Markdown table.
//
// How to run it (a release build; timings of a Debug or sanitizer build
// mean nothing):
//
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDVN_BUILD_TESTS=OFF
//   cmake --build build/release
//   build/release/bench/floor-table --apps build/release/apps
//       --template SCHOOL-TEMPLATE.docx THESIS.docx
//
// (one command line).
//
// With a previous build beside it, one column per build, before → after:
//
//   build/release/bench/floor-table --base-apps OLD/build/release/apps
//       --apps build/release/apps --template T.docx THESIS.docx
//
// Options:
//   --apps DIR        a build's programs (headings-fix, format-checker,
//                     ref-reformat, format-profile); may be given more
//                     than once, one column per build, in the order given
//   --base-apps DIR   the same, put first and named "base"
//   --label NAME      names the build given just before it (default: "base"
//                     for --base-apps, "new", "new2", … for --apps)
//   --template T      the school's template: each build extracts its
//                     profile from it (format-profile T -o …, timed too)
//                     and runs with that profile
//   --profile P       a profile JSON to use instead (no extraction)
//   --runs N          measured runs of each program on each document
//                     (default 5); the figures are their medians
//   --warmup N        runs before those, not counted (default 1)
//   --repeat LIST     the copies made of the thesis, as body repetitions
//                     (default 1,6,30: a 49-page thesis gives about 49,
//                     300 and 1,500 pages)
//   --chapters-from TEXT   the first words of the first chapter heading
//                     (default "第1章", then "第一章"); "-": no
//                     chapters-only copies
//   --keep            keeps the working folder (its path goes to stderr)
//   THESIS            the real thesis whose body is repeated; without it
//                     the generated thesis of thesis_package.hpp (and its
//                     profile, unless --template or --profile is given)
//
// Every measured thing runs as a child process: the floor (floor-copy,
// beside this program: unzip, pugixml parse, serialise, deflate at level 1,
// zip), each command line of each build on each document, and the window's
// fix step in one process (window-fix-step, found in the build's bench
// folder beside its apps folder; a build without it gets no such column).
// The runs alternate: each round runs the floor and then every program of
// every build once (the builds' order swapped every round), so that a
// change of the machine's speed falls on all of them alike. A run's time is
// its wall time from spawn to exit; its peak memory is the child's
// ru_maxrss (wait4). The copies are made in a child process, so that this
// process stays small: a child's peak counts the memory of the process it
// was started from.
//
// The copies and every output go to a new folder in the program's private
// temporary folder, removed at the end. Progress goes to standard error,
// the table to standard output. POSIX only.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "bench_documents.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "thesis_package.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using dvn::bench::BenchDocument;

// --- Running a child ----------------------------------------------------------

struct Run {
  double ms = 0;
  double peak_mib = 0;
  int status = 0;  // exit status, or 128 + the signal
};

// Runs `args` (args[0] an absolute path) with standard input from the null
// device and its output streams into `out` and `err`.
Run run_child(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    throw std::runtime_error("cannot start " + args[0] + ": " +
                             std::generic_category().message(rc));
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error("wait4 failed for " + args[0]);
  }
  const auto stop = std::chrono::steady_clock::now();
  Run r;
  r.ms = std::chrono::duration<double, std::milli>(stop - start).count();
  r.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// The first 64 KiB of the file at `path`: this process reads no more, so
// that it stays small (see run_child's callers).
std::string read_head(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(64 * 1024, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::string first_line(const std::string& text) {
  const std::size_t nl = text.find('\n');
  return text.substr(0, nl);
}

// The last line of `text` that is not blank: where a program puts its error.
std::string last_line(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  const std::size_t nl = text.rfind('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}

// --- What is measured ---------------------------------------------------------

struct Build {
  std::string label;
  fs::path apps;
  std::optional<fs::path> step;  // window-fix-step of the build
  fs::path profile;              // the profile it runs with (empty: general rules)
};

// The programs of a build, in the columns' order.
enum Program { kHeadingsFix, kFormatChecker, kRefReformat, kWindowStep, kPrograms };
const char* const kProgramNames[kPrograms] = {"headings-fix", "format-checker", "ref-reformat",
                                              "window step"};

// The measured runs of one program (or the floor) on one document.
struct Series {
  std::vector<Run> runs;
  std::string failure;      // the first failed run's error line
  std::string stdout_text;  // the head of the last run's output

  bool ran() const { return !runs.empty(); }
  double median_of(double Run::*field) const {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(r.*field);
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  double ms() const { return median_of(&Run::ms); }
  double peak() const { return median_of(&Run::peak_mib); }
};

struct Options {
  std::vector<Build> builds;
  std::optional<fs::path> template_path;
  std::optional<fs::path> profile;
  int runs = 5;
  int warmup = 1;
  std::vector<int> repeats{1, 6, 30};
  std::string chapters_from;
  bool keep = false;
  std::optional<fs::path> thesis;
};

[[noreturn]] void usage(const std::string& why) {
  throw std::invalid_argument(why +
                              "\nusage: floor-table --apps DIR [--base-apps DIR] [--label NAME] "
                              "[--template T | --profile P] [--runs N] [--warmup N] "
                              "[--repeat 1,6,30] [--chapters-from TEXT] [--keep] [THESIS.docx]");
}

int positive(const std::string& text, const std::string& flag, int least) {
  try {
    std::size_t used = 0;
    const int v = std::stoi(text, &used);
    if (used == text.size() && v >= least) return v;
  } catch (const std::exception&) {
  }
  usage(flag + " takes a whole number of at least " + std::to_string(least) + ": " + text);
}

fs::path absolute_dir(const std::string& dir) {
  fs::path p = fs::weakly_canonical(fs::absolute(dir));
  if (!fs::is_directory(p)) usage("no such folder: " + dir);
  return p;
}

Options parse(int argc, char** argv) {
  Options o;
  std::optional<Build> base;
  bool last_is_base = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--apps") {
      const std::size_t n = o.builds.size() + 1;
      o.builds.push_back(
          {n == 1 ? "new" : "new" + std::to_string(n), absolute_dir(value()), std::nullopt, {}});
      last_is_base = false;
    } else if (a == "--base-apps") {
      if (base) usage("one --base-apps only");
      base = Build{"base", absolute_dir(value()), std::nullopt, {}};
      last_is_base = true;
    } else if (a == "--label") {
      const std::string v = value();
      if (last_is_base) {
        base->label = v;
      } else if (!o.builds.empty()) {
        o.builds.back().label = v;
      } else {
        usage("--label names the build given before it");
      }
    } else if (a == "--template") {
      o.template_path = fs::absolute(value());
    } else if (a == "--profile") {
      o.profile = fs::absolute(value());
    } else if (a == "--runs") {
      o.runs = positive(value(), a, 1);
    } else if (a == "--warmup") {
      o.warmup = positive(value(), a, 0);
    } else if (a == "--repeat") {
      o.repeats.clear();
      std::stringstream s(value());
      for (std::string k; std::getline(s, k, ',');) o.repeats.push_back(positive(k, a, 1));
      if (o.repeats.empty()) usage("--repeat needs at least one number");
    } else if (a == "--chapters-from") {
      o.chapters_from = value();
    } else if (a == "--keep") {
      o.keep = true;
    } else if (!a.empty() && a[0] == '-') {
      usage("unknown option " + a);
    } else if (o.thesis) {
      usage("one thesis only");
    } else {
      o.thesis = fs::absolute(a);
    }
  }
  if (base) o.builds.insert(o.builds.begin(), *base);
  if (o.builds.empty()) usage("no build given (--apps DIR)");
  if (o.template_path && o.profile) usage("--template and --profile exclude each other");
  for (Build& b : o.builds) {
    for (const char* p : {"headings-fix", "format-checker", "ref-reformat", "format-profile"}) {
      if (access((b.apps / p).c_str(), X_OK) != 0) usage("no program " + (b.apps / p).string());
    }
    const fs::path step = b.apps.parent_path() / "bench" / "window-fix-step";
    if (access(step.c_str(), X_OK) == 0) b.step = step;
  }
  return o;
}

fs::path own_folder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// --- Making the documents, in a child process ------------------------------------

// The documents of `o` written into `dir` by a child process, listed in
// the file "documents.tsv" there; the tiny document first. Without a
// thesis the generated one, and its profile as "profile.json" when `o`
// names none.
std::vector<BenchDocument> make_documents(const Options& o, const fs::path& dir) {
  const fs::path list = dir / "documents.tsv";
  std::cout.flush();
  std::cerr.flush();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int status = 0;
    try {
      std::vector<BenchDocument> docs{dvn::bench::make_tiny_document(dir / "one-page.docx")};
      std::vector<BenchDocument> more;
      if (o.thesis) {
        more = dvn::bench::make_repeated_documents(*o.thesis, o.thesis->stem().string(), o.repeats,
                                                   o.chapters_from, dir);
      } else {
        const dvn::bench::Thesis generated;
        more = dvn::bench::make_repeated_documents(generated.path(), "generated", o.repeats,
                                                   o.chapters_from, dir);
        if (!o.template_path && !o.profile) {
          dvn::base::write_file_atomic(dir / "profile.json", dvn::bench::kProfile);
        }
      }
      docs.insert(docs.end(), more.begin(), more.end());
      std::ofstream out(list, std::ios::binary);
      for (const BenchDocument& d : docs) {
        out << d.name << '\t' << d.path.string() << '\t' << d.main_part_size << '\n';
      }
      out.close();
      if (!out) throw std::runtime_error("cannot write " + list.string());
    } catch (const std::exception& e) {
      std::cerr << "floor-table: " << e.what() << "\n";
      status = 1;
    }
    std::cerr.flush();
    std::_Exit(status);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the documents could not be made");
  }
  std::vector<BenchDocument> docs;
  std::ifstream in(list, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    const std::size_t t1 = line.find('\t');
    const std::size_t t2 = line.find('\t', t1 + 1);
    docs.push_back(
        {line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), std::stoull(line.substr(t2 + 1))});
  }
  return docs;
}

// --- The measures ---------------------------------------------------------------

struct Bench {
  const Options& opt;
  fs::path work;
  fs::path floor;

  fs::path out(const std::string& name) const { return work / "out" / name; }

  // One run of `args` into `series` (counted unless `warm`).
  void once(Series& series, const std::vector<std::string>& args, const std::string& tag, bool warm,
            bool ok_status_3 = false) const {
    const fs::path o = out(tag + ".stdout");
    const fs::path e = out(tag + ".stderr");
    const Run r = run_child(args, o, e);
    if (r.status != 0 && !(ok_status_3 && r.status == 3)) {
      if (series.failure.empty()) {
        series.failure = "exit " + std::to_string(r.status) + ": " + last_line(read_head(e));
      }
      return;
    }
    if (r.status == 3 && series.failure.empty()) {
      series.failure = "a part skipped: " + last_line(read_head(e));
    }
    series.stdout_text = read_head(o);
    if (!warm) series.runs.push_back(r);
  }

  std::vector<std::string> program_args(const Build& b, int program, const fs::path& doc,
                                        const std::string& tag) const {
    const std::string in = doc.string();
    std::vector<std::string> a;
    switch (program) {
      case kHeadingsFix:
        a = {(b.apps / "headings-fix").string(), in, out(tag + ".docx").string()};
        if (!b.profile.empty()) a.insert(a.end(), {"--profile", b.profile.string()});
        a.insert(a.end(), {"--report", out(tag + "-report.docx").string()});
        break;
      case kFormatChecker:
        a = {(b.apps / "format-checker").string(), in};
        if (!b.profile.empty()) a.insert(a.end(), {"--profile", b.profile.string()});
        break;
      case kRefReformat:
        a = {(b.apps / "ref-reformat").string(), in, "-o", out(tag + ".docx").string()};
        break;
      default: {
        const fs::path dir = out(tag);
        fs::create_directories(dir);
        a = {b.step->string(), in, b.profile.string(), dir.string()};
      }
    }
    return a;
  }

  // The floor and every program of every build on `doc`: series[0] the
  // floor, then build by build, program by program.
  std::vector<Series> measure(const BenchDocument& doc) const {
    const std::size_t nb = opt.builds.size();
    std::vector<Series> series(1 + nb * kPrograms);
    const int rounds = opt.warmup + opt.runs;
    for (int round = 0; round < rounds; ++round) {
      const bool warm = round < opt.warmup;
      std::cerr << "  " << doc.name << ": round " << round + 1 << "/" << rounds << "\n";
      once(series[0], {floor.string(), doc.path.string(), out("floor.docx").string()}, "floor",
           warm);
      for (std::size_t k = 0; k < nb; ++k) {
        const std::size_t i = round % 2 == 0 ? k : nb - 1 - k;
        const Build& b = opt.builds[i];
        for (int p = 0; p < kPrograms; ++p) {
          if (p == kWindowStep && !b.step) continue;
          const std::string tag = "b" + std::to_string(i) + "-p" + std::to_string(p);
          once(series[1 + i * kPrograms + static_cast<std::size_t>(p)],
               program_args(b, p, doc.path, tag), tag, warm, p == kWindowStep);
        }
      }
    }
    return series;
  }
};

// --- Printing -------------------------------------------------------------------

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string ms_text(double ms) { return fixed(ms, ms < 100 ? 1 : 0); }

std::string parses_of(const Series& s) {
  const std::string key = "main-part parses: ";
  const std::size_t at = s.stdout_text.find(key);
  if (at == std::string::npos) return "—";
  return first_line(s.stdout_text.substr(at + key.size()));
}

void print_tables(const Options& opt, const std::vector<BenchDocument>& docs,
                  const std::vector<std::vector<Series>>& results,
                  const std::vector<Series>& profile_runs, const Series& start) {
  const std::size_t nb = opt.builds.size();
  std::ostringstream notes;
  std::cout << "Builds:";
  for (const Build& b : opt.builds) {
    std::cout << " " << b.label << " = `" << b.apps.string() << "`"
              << (b.step ? "" : " (no window-fix-step beside it)") << ";";
  }
  std::cout << " medians of " << opt.runs << " alternating runs (after " << opt.warmup
            << " not counted).\n\n";

  if (!profile_runs.empty()) {
    std::cout << "format-profile on the template `" << opt.template_path->filename().string()
              << "`:";
    for (std::size_t i = 0; i < nb; ++i) {
      const Series& s = profile_runs[i];
      std::cout << " " << opt.builds[i].label << " "
                << (s.ran() ? ms_text(s.ms()) + " ms, " + fixed(s.peak(), 1) + " MiB" : "failed")
                << (i + 1 < nb ? ";" : ".");
    }
    std::cout << "\n\n";
  }

  // Start-up: the first document is the one-page one.
  const std::vector<Series>& tiny = results.front();
  std::cout << "Start-up: a process of ours that starts and ends at once " << ms_text(start.ms())
            << " ms, " << fixed(start.peak(), 1)
            << " MiB. Each program on a one-page document: floor-copy " << ms_text(tiny[0].ms())
            << " ms, " << fixed(tiny[0].peak(), 1) << " MiB";
  for (std::size_t i = 0; i < nb; ++i) {
    std::cout << "; " << opt.builds[i].label << ":";
    for (int p = 0; p < kPrograms; ++p) {
      const Series& s = tiny[1 + i * kPrograms + static_cast<std::size_t>(p)];
      if (!s.ran()) continue;
      std::cout << (p == 0 ? " " : ", ") << kProgramNames[p] << " " << ms_text(s.ms()) << " ms, "
                << fixed(s.peak(), 1) << " MiB";
    }
  }
  std::cout << ". The floor's one-page figure above the bare start is mostly the flush of "
               "the new file to disk, which every program that writes a package makes too; what "
               "a program takes above its one-page figure is its work on the document.\n\n";

  std::cout << "| document | document.xml MiB | floor ms | floor MiB |";
  std::string rule = "|---|---:|---:|---:|";
  for (int p = 0; p < kPrograms; ++p) {
    for (const Build& b : opt.builds) {
      if (p == kWindowStep && !b.step) continue;
      const std::string h = std::string(kProgramNames[p]) + (nb > 1 ? " [" + b.label + "]" : "");
      std::cout << " " << h << " ms | ×floor | MiB | ×floor peak |";
      rule += "---:|---:|---:|---:|";
      if (p == kWindowStep) {
        std::cout << " parses |";
        rule += "---:|";
      }
    }
  }
  std::cout << "\n" << rule << "\n";
  for (std::size_t d = 0; d < docs.size(); ++d) {
    const std::vector<Series>& s = results[d];
    const Series& f = s[0];
    std::cout << "| " << docs[d].name << " | "
              << fixed(static_cast<double>(docs[d].main_part_size) / (1024.0 * 1024.0), 2) << " | "
              << (f.ran() ? ms_text(f.ms()) : "fail") << " | "
              << (f.ran() ? fixed(f.peak(), 1) : "—") << " |";
    if (!f.failure.empty()) notes << "- " << docs[d].name << ", floor: " << f.failure << "\n";
    for (int p = 0; p < kPrograms; ++p) {
      for (std::size_t i = 0; i < nb; ++i) {
        const Build& b = opt.builds[i];
        if (p == kWindowStep && !b.step) continue;
        const Series& x = s[1 + i * kPrograms + static_cast<std::size_t>(p)];
        if (!x.failure.empty()) {
          notes << "- " << docs[d].name << ", " << kProgramNames[p] << " [" << b.label
                << "]: " << x.failure << "\n";
        }
        if (!x.ran() || !f.ran()) {
          std::cout << " fail | — | — | — |" << (p == kWindowStep ? " — |" : "");
          continue;
        }
        std::cout << " " << ms_text(x.ms()) << " | " << fixed(x.ms() / f.ms(), 2) << " | "
                  << fixed(x.peak(), 1) << " | " << fixed(x.peak() / f.peak(), 2) << " |";
        if (p == kWindowStep) std::cout << " " << parses_of(x) << " |";
      }
    }
    std::cout << "\n";
  }
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  std::cout << "\nms: wall time from spawn to exit; MiB: the child's peak resident memory "
               "(ru_maxrss of wait4), which counts the driver's own at the child's start (at "
               "most "
            << fixed(static_cast<double>(self.ru_maxrss) / 1024.0, 1)
            << " MiB, so only the one-page figures can show it); ×floor: the program's median "
               "over the floor's on the same document; parses: the parses of word/document.xml "
               "that the window step made.\n";
  if (!notes.str().empty()) std::cout << "\nFailures and skipped parts:\n" << notes.str();
}

int run(int argc, char** argv) {
  Options opt = parse(argc, argv);
  const fs::path work = dvn::base::make_private_temp_subdir("dvn_floor_table_");
  struct Cleanup {
    fs::path dir;
    bool keep;
    ~Cleanup() {
      if (keep) {
        std::cerr << "floor-table: kept " << dir.string() << "\n";
      } else {
        dvn::base::remove_tree_quietly(dir);
      }
    }
  } cleanup{work, opt.keep};
  fs::create_directories(work / "out");

  Bench bench{opt, work, own_folder() / "floor-copy"};
  if (access(bench.floor.c_str(), X_OK) != 0) {
    throw std::runtime_error("no floor-copy beside floor-table: " + bench.floor.string());
  }
  Series start;
  for (int round = 0; round < opt.warmup + opt.runs; ++round) {
    bench.once(start, {bench.floor.string(), "--start"}, "start", round < opt.warmup);
  }
  std::cerr << "floor-table: making the documents in " << work.string() << "\n";
  const std::vector<BenchDocument> docs = make_documents(opt, work);

  std::vector<Series> profile_runs;
  if (opt.template_path) {
    std::cerr << "floor-table: extracting the profile\n";
    profile_runs.resize(opt.builds.size());
    for (int round = 0; round < opt.warmup + opt.runs; ++round) {
      for (std::size_t i = 0; i < opt.builds.size(); ++i) {
        Build& b = opt.builds[i];
        b.profile = work / ("profile-" + std::to_string(i) + ".json");
        bench.once(profile_runs[i],
                   {(b.apps / "format-profile").string(), opt.template_path->string(), "-o",
                    b.profile.string()},
                   "profile-" + std::to_string(i), round < opt.warmup);
      }
    }
    for (std::size_t i = 0; i < opt.builds.size(); ++i) {
      if (!profile_runs[i].failure.empty()) {
        throw std::runtime_error("format-profile of " + opt.builds[i].label +
                                 " failed: " + profile_runs[i].failure);
      }
    }
  } else {
    fs::path p;
    if (opt.profile) {
      p = *opt.profile;
    } else if (!opt.thesis) {
      p = work / "profile.json";
    }
    for (Build& b : opt.builds) b.profile = p;
  }

  std::vector<std::vector<Series>> results;
  for (const BenchDocument& d : docs) results.push_back(bench.measure(d));
  print_tables(opt, docs, results, profile_runs, start);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "floor-table: " << e.what() << "\n";
    return 1;
  }
}
