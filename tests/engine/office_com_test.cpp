// The order of work of the COM sub-channel against a fake automation
// library: which applications it makes and how, what it calls on them, the
// save formats, the attempts and the pauses between them.
#include "dvn/engine/office_com.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dvn/base/paths.hpp"
#include "dvn/engine/office_files.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;
using Lines = std::vector<std::string>;

// Every call made on the fake, one line each, with the source and the
// destination written as "src" and "dst".
class FakeCom : public ComClient {
 public:
  // Both paths are kept just for comparison and for the effects to write to; the fake itself opens
  // neither of them.
  FakeCom(fs::path source, fs::path dst) : source_(std::move(source)), dst_(std::move(dst)) {}

  void initialize() override {
    // Counted before the line is recorded, so a `fails` that asks for attempt 1 already sees the
    // right number on "init" itself.
    ++attempt;
    record("init");
  }

  std::unique_ptr<ComObject> create(std::string_view prog_id, ComCreation how) override {
    const std::string line =
        "create " + std::string(prog_id) + (how == ComCreation::new_instance ? " new" : " late");
    // Recorded before the object is made: a creation that throws leaves its line in the log and
    // adds nothing to `live_objects`.
    record(line);
    return std::make_unique<Object>(*this);
  }

  // Whether the call of `line` throws; by default only creating Word in a
  // new instance works.
  std::function<bool(const FakeCom&, const std::string& line)> fails = [](const FakeCom&,
                                                                          const std::string& line) {
    // Calls other than a creation do not match and so succeed. The cases below call this predicate
    // again to add one failure on top of it.
    return line.starts_with("create") && line != "create Word.Application new";
  };
  // What the call of `line` does before it returns (or throws).
  std::function<void(const FakeCom&, const std::string& line)> effect = [](const FakeCom&,
                                                                           const std::string&) {};

  int attempt = 0;  // 1 in the first attempt
  Lines log;
  // Counts the objects handed out by `create`, `get` and "Open" that are still held. It has to be
  // back at 0 once a conversion returns, whatever failed on the way.
  int live_objects = 0;
  const fs::path& dst() const { return dst_; }

 private:
  class Object : public ComObject {
   public:
    // The object refers back to the fake and changes its counter again when destroyed, so the fake
    // has to outlive it.
    explicit Object(FakeCom& com) : com_(com) { ++com_.live_objects; }
    ~Object() override { --com_.live_objects; }
    void put(std::string_view name, const ComArg& value) override {
      com_.record("put " + std::string(name) + "=" + com_.text(value));
    }
    ComValue get(std::string_view name) override {
      // Any property yields a new object, which is enough for "Documents". A failing `get` throws
      // here, before that object exists.
      com_.record("get " + std::string(name));
      return std::make_unique<Object>(com_);
    }
    ComValue call(std::string_view name, const std::vector<ComArg>& args) override {
      std::string line = std::string(name) + "(";
      // Arguments are joined by a comma with no space, so opening the source with false and true
      // gives "Open(src,false,true)".
      for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + com_.text(args[i]);
      line += ")";
      // The suffix makes the line differ from the one in OPEN, so a file left at the destination
      // breaks the comparison of logs. The line still starts with "Open", so predicates on that
      // prefix go on matching.
      if (name == "Open" && fs::exists(com_.dst_)) line += " with dst present";
      com_.record(line);
      // Open alone answers with an object, the document; saves, Close and Quit answer with an
      // empty value.
      if (name == "Open") return std::make_unique<Object>(com_);
      return std::monostate{};
    }

   private:
    FakeCom& com_;
  };

  // The order matters: log, effect, failure. A call that throws is therefore still logged, and it
  // may have written a file first, as a save that fails halfway does.
  void record(const std::string& line) {
    log.push_back(line);
    effect(*this, line);
    if (fails(*this, line)) throw ComError(line + " failed");
  }

  // A bool becomes a word and an integer its digits, so the log tells false from 0, as in
  // "Visible=false" and "DisplayAlerts=0".
  std::string text(const ComArg& arg) const {
    if (const bool* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int32_t>(&arg)) return std::to_string(*i);
    const std::string& s = std::get<std::string>(arg);
    // Paths are compared as UTF-8 text. One that differs in any byte comes out in quotes instead
    // of as "src" or "dst" and fails the comparison.
    if (s == base::path_utf8(source_)) return "src";
    if (s == base::path_utf8(dst_)) return "dst";
    return "'" + s + "'";
  }

  fs::path source_;
  fs::path dst_;
};

// `a` is taken by value, so adding to START or OPEN leaves the constants as they are.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Lines repeat(const Lines& lines, int times) {
  Lines out;
  for (int i = 0; i < times; ++i) out = out + lines;
  return out;
}

// A start in which Word is created at the first try. It begins with "init", so it stands for the
// opening of a whole attempt.
const Lines START = {"init", "create Word.Application new", "put Visible=false",
                     "put DisplayAlerts=0"};
// "Documents" belongs to each opening: the property is fetched again for every format.
const Lines OPEN = {"get Documents", "Open(src,false,true)"};
const Lines QUIT = {"Quit()"};

void write_docx(const fs::path& p) { DocxBuilder().write(p); }

class ComSubChannel : public ::testing::Test {
 protected:
  // The pause function notes the duration instead of sleeping, so a case with three attempts takes
  // no real time.
  bool convert(FakeCom& com) {
    return convert_through_com(com, source_, dst_,
                               [&](std::chrono::milliseconds d) { pauses_.push_back(d); });
  }

  // Declared before the two paths, which are built from it; members are initialised in the order
  // of declaration.
  TempDir dir_;
  fs::path source_ = write_bytes(dir_ / "论文 初稿.doc", "legacy");
  fs::path dst_ = dir_ / "_converted.docx";
  std::vector<std::chrono::milliseconds> pauses_;
};

TEST_F(ComSubChannel, OrderOfWork) {
  using Fails = std::function<bool(const FakeCom&, const std::string&)>;
  using Effect = std::function<void(const FakeCom&, const std::string&)>;
  // Copied out of a temporary fake. The lambda captures nothing, so it stays valid after that fake
  // is gone.
  const Fails only_word_new = FakeCom(source_, dst_).fails;
  // A save that writes a good .docx.
  const Effect saves_docx = [](const FakeCom& com, const std::string& line) {
    // The prefix covers both SaveAs2 and SaveAs, with or without a format number.
    if (line.starts_with("SaveAs")) write_docx(com.dst());
  };
  // `log` is the complete expected sequence, so a call too many fails a case just as a missing one
  // does.
  struct Case {
    std::string name;
    Fails fails;
    Effect effect;
    Lines log;
    bool converted;
    int pauses;
  };
  const std::vector<Case> cases = {
      {"the first format converts", only_word_new, saves_docx,
       START + OPEN + Lines{"SaveAs2(dst)", "Close(false)"} + QUIT, true, 0},
      {"no application in any way: no further attempt, no pause",
       [](const FakeCom&, const std::string& line) { return line.starts_with("create"); },
       saves_docx,
       {"init", "create Word.Application new", "create Word.Application late",
        "create KWPS.Application new", "create KWPS.Application late", "create WPS.Application new",
        "create WPS.Application late"},
       false,
       0},
      {"WPS by late binding after every other way failed",
       [](const FakeCom&, const std::string& line) {
         // Lets the last of the six ways through, so the five before it have to be tried and
         // logged first.
         return line.starts_with("create") && line != "create WPS.Application late";
       },
       saves_docx,
       Lines{"init", "create Word.Application new", "create Word.Application late",
             "create KWPS.Application new", "create KWPS.Application late",
             "create WPS.Application new", "create WPS.Application late", "put Visible=false",
             "put DisplayAlerts=0"} +
           OPEN + Lines{"SaveAs2(dst)", "Close(false)"} + QUIT,
       true, 0},
      {"Visible and DisplayAlerts failing are ignored",
       [&](const FakeCom& com, const std::string& line) {
         return line.starts_with("put") || only_word_new(com, line);
       },
       saves_docx, START + OPEN + Lines{"SaveAs2(dst)", "Close(false)"} + QUIT, true, 0},
      {"SaveAs2 failing: SaveAs with the same arguments",
       [&](const FakeCom& com, const std::string& line) {
         // "SaveAs(dst)" lacks the 2 and does not match, so the second save works. The effect has
         // already written a good file when SaveAs2 throws, yet SaveAs is still expected.
         return line.starts_with("SaveAs2") || only_word_new(com, line);
       },
       saves_docx, START + OPEN + Lines{"SaveAs2(dst)", "SaveAs(dst)", "Close(false)"} + QUIT, true,
       0},
      // The first save leaves a file that is no ZIP archive: it is deleted
      // and the document opened and saved again in format 12.
      {"a damaged first save: format 12 next", only_word_new,
       [](const FakeCom& com, const std::string& line) {
         if (line == "SaveAs2(dst)") write_bytes(com.dst(), "not a zip");
         if (line == "SaveAs2(dst,12)") write_docx(com.dst());
       },
       START + OPEN + Lines{"SaveAs2(dst)", "Close(false)"} + OPEN +
           Lines{"SaveAs2(dst,12)", "Close(false)"} + QUIT,
       true, 0},
      {"format 16 last", only_word_new,
       [](const FakeCom& com, const std::string& line) {
         // The first two saves succeed but write nothing: a missing file leads to the next format
         // just as a damaged one does.
         if (line == "SaveAs2(dst,16)") write_docx(com.dst());
       },
       START + OPEN + Lines{"SaveAs2(dst)", "Close(false)"} + OPEN +
           Lines{"SaveAs2(dst,12)", "Close(false)"} + OPEN +
           Lines{"SaveAs2(dst,16)", "Close(false)"} + QUIT,
       true, 0},
      // Both saves fail: the document is closed again, and the validity
      // test still runs and finds what the failing save left.
      {"both saves failing, a good file left all the same",
       [&](const FakeCom& com, const std::string& line) {
         return line.starts_with("SaveAs") || only_word_new(com, line);
       },
       [](const FakeCom& com, const std::string& line) {
         if (line == "SaveAs(dst)") write_docx(com.dst());
       },
       START + OPEN + Lines{"SaveAs2(dst)", "SaveAs(dst)", "Close(false)"} + QUIT, true, 0},
      {"a failing close is made again",
       [&](const FakeCom& com, const std::string& line) {
         // Close throws both times. Two calls are the limit, and the conversion still counts
         // because the file is good.
         return line == "Close(false)" || only_word_new(com, line);
       },
       saves_docx, START + OPEN + Lines{"SaveAs2(dst)", "Close(false)", "Close(false)"} + QUIT,
       true, 0},
      {"a failing Quit after success",
       [&](const FakeCom& com, const std::string& line) {
         return line == "Quit()" || only_word_new(com, line);
       },
       saves_docx, START + OPEN + Lines{"SaveAs2(dst)", "Close(false)"} + QUIT, true, 0},
      // Nothing opens: three formats per attempt, the application quit
      // after each attempt, a pause after the first two.
      {"Open failing in every attempt",
       [&](const FakeCom& com, const std::string& line) {
         // With no document open there is nothing to save or close, so each attempt logs three
         // openings and one Quit. No pause follows the third attempt, which leaves two.
         return line.starts_with("Open") || only_word_new(com, line);
       },
       saves_docx, repeat(START + repeat(OPEN, 3) + QUIT, 3), false, 2},
      {"Documents failing in the first attempt, then converted",
       [&](const FakeCom& com, const std::string& line) {
         // The property fails once per format, so the first attempt shows three fetches and no
         // Open. The second attempt, after one pause, goes through.
         return (com.attempt == 1 && line == "get Documents") || only_word_new(com, line);
       },
       saves_docx,
       START + Lines{"get Documents", "get Documents", "get Documents"} + QUIT + START + OPEN +
           Lines{"SaveAs2(dst)", "Close(false)"} + QUIT,
       true, 1},
      {"COM not initialised in the first attempt: no Quit, a pause, then converted",
       [&](const FakeCom& com, const std::string& line) {
         // The lone "init" is the failed first attempt; START brings the "init" of the second.
         // With no application made there is none to quit.
         return (com.attempt == 1 && line == "init") || only_word_new(com, line);
       },
       saves_docx, Lines{"init"} + START + OPEN + Lines{"SaveAs2(dst)", "Close(false)"} + QUIT,
       true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the case before wrote, so that each case starts without a destination; an
    // absent file is no error here.
    fs::remove(dst_);
    pauses_.clear();
    FakeCom com(source_, dst_);
    com.fails = c.fails;
    com.effect = c.effect;
    EXPECT_EQ(convert(com), c.converted);
    EXPECT_EQ(com.log, c.log);
    // Checks number and length together: a case with 2 pauses expects two entries of
    // COM_RETRY_PAUSE, one with 0 an empty vector.
    EXPECT_EQ(pauses_, std::vector<std::chrono::milliseconds>(c.pauses, COM_RETRY_PAUSE));
    EXPECT_EQ(com.live_objects, 0);
  }
}

// A destination that a save of an earlier try left behind never counts for
// a later one: it is gone before every open.
TEST_F(ComSubChannel, DestinationDeletedBeforeEveryFormat) {
  // A valid document on purpose: if it were taken for a result, the conversion would report
  // success and the test would fail.
  write_docx(dst_);
  FakeCom com(source_, dst_);
  // Each save leaves a damaged file, so every later opening, across formats and attempts alike,
  // has something that must be deleted first.
  com.effect = [](const FakeCom& c, const std::string& line) {
    if (line.starts_with("SaveAs")) write_bytes(c.dst(), "not a zip");
  };
  EXPECT_FALSE(convert(com));
  for (const std::string& line : com.log) EXPECT_EQ(line.find("with dst present"), line.npos);
  // Three formats in each of three attempts make 9. Whole lines are compared, so an opening with
  // the suffix would not be counted.
  EXPECT_EQ(std::count(com.log.begin(), com.log.end(), "Open(src,false,true)"), 9);
  EXPECT_EQ(pauses_.size(), 2u);
}

// An empty value, a number and a null object pointer are all refused by exception, so a caller can
// use the returned object without a test for null.
TEST(ComValue, TakeObjectRefusesAnythingElse) {
  EXPECT_THROW(take_object(ComValue{}, "Documents"), ComError);
  EXPECT_THROW(take_object(ComValue{std::int32_t{3}}, "Documents"), ComError);
  EXPECT_THROW(take_object(ComValue{std::unique_ptr<ComObject>()}, "Documents"), ComError);
}

}  // namespace
}  // namespace dvn::engine
