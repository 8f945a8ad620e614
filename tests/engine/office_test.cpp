// The Word/WPS channel over a fake office automation, and the script file
// that its script-host sub-channel writes.
#include "dvn/engine/office.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dvn/engine/convert_script.hpp"
#include "dvn/engine/errors.hpp"
#include "dvn/engine/input.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dvn::testing::DocxBuilder;
using dvn::testing::read_bytes;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;

// One run of the script host as the fake saw it.
struct ScriptRun {
  // In the order option, script, source, destination and, except in the first run, the format
  // number.
  std::vector<std::string> args;
  bool destination_present;  // whether the destination existed when it ran
};

// Stands in for both sub-channels; an unset function means that the sub-channel is absent. COM
// calls arrive on another thread, so the mutex guards the counter, the gate and the thread id.
class FakeOffice : public OfficeAutomation {
 public:
  // A conversion left blocked at a time-out ends before the fake does.
  ~FakeOffice() override {
    // A conversion given up at its time-out is still inside this object and uses its mutex.
    // Opening the gate lets it go on, and the wait keeps the members alive until it has left;
    // waiting releases the lock that it needs for this.
    std::unique_lock lock(mutex_);
    gate_open_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return in_com_ == 0; });
  }

  bool has_com() const override { return com != nullptr; }
  bool convert_with_com(const fs::path& source, const fs::path& dst) noexcept override {
    {
      // Held for the entry alone. `com` may call `block`, which takes the same mutex, so keeping
      // the lock across the call would deadlock.
      const std::lock_guard lock(mutex_);
      ++in_com_;
      com_thread = std::this_thread::get_id();
    }
    // The function is `noexcept`, so an exception out of `com` would end the test program. An
    // empty `com` would throw too, which is why `has_com` has to be asked first.
    const bool converted = com(source, dst);
    const std::lock_guard lock(mutex_);
    --in_com_;
    // Sent with the lock still held, so the destructor cannot pass its wait and destroy `changed_`
    // in the middle of the notification.
    changed_.notify_all();
    return converted;
  }
  // Blocks until the fake is destroyed: Word held by a dialog.
  void block() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return gate_open_; });
  }
  bool has_script_host() const override { return script != nullptr; }
  base::ProcessResult run_script_host(const std::vector<std::string>& args,
                                      std::chrono::milliseconds timeout) override {
    // Index 3 is the destination. Its presence is noted before `script` runs, since the script may
    // write that very file; `at` throws if fewer than four arguments come.
    runs.push_back({args, fs::exists(args.at(3))});
    timeouts.push_back(timeout);
    // The run has been added already, so the first one gets 1.
    return script(args, runs.size());
  }

  // Converts `source` into `dst`.
  std::function<bool(const fs::path&, const fs::path&)> com;
  // The run number `n` (from 1) of the script host.
  std::function<base::ProcessResult(const std::vector<std::string>&, std::size_t n)> script;
  std::thread::id com_thread;  // where COM last ran
  std::vector<ScriptRun> runs;
  std::vector<std::chrono::milliseconds> timeouts;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int in_com_ = 0;
  bool gate_open_ = false;
};

// The status is 0 whatever the text says, even for "FAIL", so these tests turn on the printed
// answer and the file.
base::ProcessResult printed(std::string out) { return {0, std::move(out), {}}; }

class OfficeChannel : public ::testing::Test {
 protected:
  // Runs before the members are destroyed. `office_` then goes before `dir_`, so a blocked
  // conversion has ended by the time its source folder is removed.
  ~OfficeChannel() override { dirs_.cleanup(); }
  std::optional<OfficeConversion> convert() {
    // The 7 seconds are an odd value chosen to be recognised again in the time-outs that the
    // script host receives.
    return convert_with_office(source_, office_, dirs_, 7s);
  }
  void write_docx(const fs::path& dst) const { DocxBuilder().write(dst); }

  TempDir dir_;
  fs::path source_ = write_bytes(dir_ / "论文 初稿.doc", "legacy");
  FakeOffice office_;
  ConvDirs dirs_;
};

// Neither function is set, so both sub-channels report themselves absent; the answer is an empty
// optional and not an exception.
TEST_F(OfficeChannel, NeitherSubChannelMakesNoFolder) {
  EXPECT_FALSE(convert().has_value());
  EXPECT_TRUE(dirs_.folders().empty());
}

TEST_F(OfficeChannel, ComFirst) {
  office_.com = [&](const fs::path& source, const fs::path& dst) {
    EXPECT_EQ(source, source_);
    write_docx(dst);
    return true;
  };
  // Set although it must not run: with the script host available, the empty `runs` below shows
  // that success through COM ended the work.
  office_.script = [](const std::vector<std::string>&, std::size_t) { return printed("OK"); };
  const auto got = convert();
  ASSERT_TRUE(got);
  ASSERT_EQ(dirs_.folders().size(), 1u);
  EXPECT_EQ(got->docx, dirs_.folders()[0] / "_converted.docx");
  EXPECT_EQ(got->note, NOTE_COM);
  EXPECT_TRUE(office_.runs.empty());
  EXPECT_NE(office_.com_thread, std::this_thread::get_id());  // a thread of its own
}

// Word or WPS held by a dialog: the channel gives up at the time-out and
// does not start the script host, which would meet the same application.
TEST_F(OfficeChannel, ComThatDoesNotFinishInTimeEndsTheChannel) {
  office_.com = [&](const fs::path&, const fs::path&) {
    // Returns when the fake's destructor opens the gate, long after the channel has given up, so
    // the true that follows comes too late to count.
    office_.block();
    return true;
  };
  // Would convert properly if it were called, so the error can only come from the script host
  // being left out.
  office_.script = [&](const std::vector<std::string>& a, std::size_t) {
    write_docx(a[3]);
    return printed("OK");
  };
  try {
    // A short limit keeps the test quick and shows a fraction in the message: 50 ms becomes 0.05
    // seconds.
    convert_with_office(source_, office_, dirs_, 50ms);
    FAIL() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), "调用本机 Word/WPS 转换失败：转换超时（0.05 秒）");
  }
  EXPECT_TRUE(office_.runs.empty());
  EXPECT_EQ(dirs_.folders().size(), 1u);
}

// Whole seconds appear without a decimal part, and 1500 ms as 1.5. The first line also holds
// CHILD_TIMEOUT to 240 seconds.
TEST(OfficeTimeout, TheFailureNamesTheLimitInSeconds) {
  EXPECT_EQ(com_timeout_failure(CHILD_TIMEOUT), "调用本机 Word/WPS 转换失败：转换超时（240 秒）");
  EXPECT_EQ(com_timeout_failure(1500ms), "调用本机 Word/WPS 转换失败：转换超时（1.5 秒）");
}

// A file that COM claims to have written but that is no .docx does not
// count; the script host runs in the same folder.
TEST_F(OfficeChannel, InvalidComResultFallsBackToTheScriptHost) {
  office_.com = [](const fs::path&, const fs::path& dst) {
    write_bytes(dst, "not a zip");
    return true;
  };
  office_.script = [&](const std::vector<std::string>& args, std::size_t) {
    write_docx(args[3]);
    // The line end after the answer must not keep it from being recognised.
    return printed("OK\r\n");
  };
  const auto got = convert();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->note, NOTE_SCRIPT_HOST);
  ASSERT_EQ(office_.runs.size(), 1u);
  EXPECT_FALSE(office_.runs[0].destination_present);  // removed before the run
  EXPECT_EQ(dirs_.folders().size(), 1u);
}

TEST_F(OfficeChannel, ScriptHostTriesTheThreeFormatsWithPathsAsArguments) {
  // "NO_APP" does not cut the series short: all three runs are made before the channel returns
  // without a result.
  office_.script = [](const std::vector<std::string>&, std::size_t) { return printed("NO_APP"); };
  EXPECT_FALSE(convert().has_value());
  ASSERT_EQ(dirs_.folders().size(), 1u);
  const fs::path folder = dirs_.folders()[0];
  const std::string script = (folder / "_convert.vbs").string();
  const std::string dst = (folder / "_converted.docx").string();
  const std::string src = source_.string();
  ASSERT_EQ(office_.runs.size(), 3u);
  // The first run passes no format at all; 12 and 16 follow as a fifth argument. The source path
  // contains a space and still travels as one argument, without added quotes.
  EXPECT_EQ(office_.runs[0].args, (std::vector<std::string>{"//nologo", script, src, dst}));
  EXPECT_EQ(office_.runs[1].args, (std::vector<std::string>{"//nologo", script, src, dst, "12"}));
  EXPECT_EQ(office_.runs[2].args, (std::vector<std::string>{"//nologo", script, src, dst, "16"}));
  // Each run gets the full limit, not a share of it, so three runs may take up to 21 seconds here.
  EXPECT_EQ(office_.timeouts, (std::vector<std::chrono::milliseconds>{7s, 7s, 7s}));
  // The script file is still in the folder after the last run and holds the encoded form of the
  // constant, with nothing of the paths in it.
  EXPECT_EQ(read_bytes(script), script_file_bytes(VBS_CONVERT));
}

TEST_F(OfficeChannel, ARunCountsWhenItSaysOkAndLeftAValidDocx) {
  struct Case {
    std::string name;
    std::function<base::ProcessResult(const std::vector<std::string>&, std::size_t)> script;
    // How many runs are expected: a success stops the series, a failure uses up all three.
    std::size_t runs;
    bool converted;
  };
  const std::vector<Case> cases = {
      {"OK with a damaged file, then OK with a good one",
       [&](const std::vector<std::string>& a, std::size_t n) {
         // Starts with the two letters of a ZIP signature but is no archive, so a look at the
         // first bytes would not be enough.
         if (n == 1) write_bytes(a[3], "PK damaged");
         if (n == 2) write_docx(a[3]);
         return printed("OK");
       },
       2, true},
      {"FAIL although a good file is there",
       [&](const std::vector<std::string>& a, std::size_t) {
         // The file is valid each time, but without "OK" it does not count, and it has to be gone
         // again before the next run.
         write_docx(a[3]);
         return printed("FAIL");
       },
       3, false},
      {"OK but nothing written",
       [](const std::vector<std::string>&, std::size_t) { return printed("OK"); }, 3, false},
      {"a good file on the third format",
       [&](const std::vector<std::string>& a, std::size_t n) {
         if (n == 3) write_docx(a[3]);
         // The bytes FF and FE cannot occur in UTF-8. The answer has to be found behind them, so
         // the output is neither compared as a whole nor refused for its encoding.
         return printed(n == 3 ? "\xff\xfe garbage OK" : "FAIL");
       },
       3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake and new folders for each case, so runs are counted from 1 and no file is carried
    // over.
    FakeOffice office;
    office.script = c.script;
    ConvDirs dirs;
    const auto got = convert_with_office(source_, office, dirs, 7s);
    EXPECT_EQ(office.runs.size(), c.runs);
    EXPECT_EQ(got.has_value(), c.converted);
    // Starts at the second run, the first that could meet a file left by an earlier one.
    for (std::size_t i = 1; i < office.runs.size(); ++i) {
      EXPECT_FALSE(office.runs[i].destination_present) << "run " << i + 1;
    }
    dirs.cleanup();
  }
}

TEST_F(OfficeChannel, AScriptHostThatCannotRunEndsTheConversion) {
  // The return type is written out because the body only throws; it would otherwise be deduced as
  // void and not fit the function member.
  office_.script = [](const std::vector<std::string>&, std::size_t) -> base::ProcessResult {
    throw base::ProcessTimeout("'cscript.exe' did not finish within 240 s and was stopped");
  };
  try {
    convert();
    FAIL() << "no error";
  } catch (const ConversionError& e) {
    // The text of the process error is kept whole behind the channel's own prefix, so the user
    // sees which program was stopped.
    EXPECT_EQ(std::string(e.what()),
              "调用本机 Word/WPS 转换失败：'cscript.exe' did not finish within 240 s and was "
              "stopped");
  }
  // One run: an exception ends the series at once, unlike a "FAIL" answer, which leads to the next
  // format.
  EXPECT_EQ(office_.runs.size(), 1u);
  EXPECT_EQ(dirs_.folders().size(), 1u);
}

// Without LibreOffice, normalisation takes the channel's result and note.
TEST_F(OfficeChannel, NormalisationUsesItWithoutLibreOffice) {
  office_.script = [&](const std::vector<std::string>& a, std::size_t) {
    write_docx(a[3]);
    return printed("OK");
  };
  // A folder with nothing in it, given as the first setting, so that a LibreOffice installed on
  // the test machine plays no part.
  TempDir empty;
  InputNormalizer inputs(ConversionSettings{empty.path().string(), 7s}, office_);
  const NormalizedInput in = inputs.normalize_input(source_);
  EXPECT_EQ(in.note, std::string(NOTE_SCRIPT_HOST));
  ASSERT_EQ(inputs.conv_dirs().size(), 1u);
  EXPECT_EQ(in.docx, inputs.conv_dirs()[0] / "_converted.docx");
  // The document lies in a conversion folder, so the path in the result is good only until this
  // call.
  inputs.cleanup_conv_dirs();
  EXPECT_FALSE(fs::exists(in.docx));
}

// UTF-16 little-endian code units of `bytes` after its byte-order mark.
std::u16string units(const std::string& bytes) {
  std::u16string out;
  // Starts at 2 to skip the mark, and stops before a last byte without a partner, so it reads
  // nothing past the end.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    // Low byte first: BA 8B gives 0x8BBA. The casts to unsigned char matter where char is signed,
    // since a byte from 80 up would otherwise turn negative and fill the upper bits.
    out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 static_cast<unsigned char>(bytes[i + 1]) << 8);
  }
  return out;
}

TEST(ScriptFile, Utf16WithByteOrderMarkAndCrLfLineEnds) {
  struct Case {
    std::string text;
    std::u16string units;
  };
  // Empty text gives the mark alone, with no line end. A last line without an end gets one, an
  // existing CR LF is not doubled, and a byte that is no UTF-8 becomes one U+FFFD. For U+20000,
  // subtracting 0x10000 leaves 0x10000, whose upper ten bits are 0x40 and lower ten 0, hence D840
  // and DC00.
  const std::vector<Case> cases = {
      {"", u""},
      {"a\nb", u"a\r\nb\r\n"},
      {"a\r\nb\n", u"a\r\nb\r\n"},
      {"\n\n", u"\r\n\r\n"},
      {"论文\n", u"论文\r\n"},
      {"\xF0\xA0\x80\x80", u"\xD840\xDC00\r\n"},  // U+20000, a surrogate pair
      {"a\xFFz", u"a\xFFFDz\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string bytes = script_file_bytes(c.text);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // `units` drops an odd last byte silently, so the even length is checked separately.
    EXPECT_EQ(bytes.size() % 2, 0u);
    EXPECT_EQ(units(bytes), c.units);
  }
}

// The script takes everything that varies from its arguments: nothing of a
// path can reach its text, and it ends every line the same way.
TEST(ScriptFile, TheScriptReadsItsArgumentsAndTriesTheApplicationsInOrder) {
  const std::string_view vbs = VBS_CONVERT;
  EXPECT_NE(vbs.find("WScript.Arguments"), std::string_view::npos);
  // The constant has bare line feeds; `script_file_bytes` adds the carriage returns when the file
  // is written.
  EXPECT_EQ(vbs.find('\r'), std::string_view::npos);
  EXPECT_TRUE(vbs.ends_with("\n"));
  const std::size_t word = vbs.find("\"Word.Application\"");
  const std::size_t kwps = vbs.find("\"KWPS.Application\"");
  const std::size_t wps = vbs.find("\"WPS.Application\"");
  // `npos` is the largest value, so the comparisons alone would not notice every missing name: a
  // lost "KWPS" fails the second one, but a lost "WPS" would pass it and needs its own check
  // below.
  ASSERT_NE(word, std::string_view::npos);
  EXPECT_LT(word, kwps);
  EXPECT_LT(kwps, wps);
  ASSERT_NE(wps, std::string_view::npos);
  // The quotes are part of the search, so each answer has to stand in the script as a string of
  // its own and not merely inside a longer word.
  for (const char* answer : {"\"OK\"", "\"FAIL\"", "\"NO_APP\""}) {
    EXPECT_NE(vbs.find(answer), std::string_view::npos) << answer;
  }
}

TEST(PlatformOfficeAutomation, BothChannelsOnWindowsOnly) {
  OfficeAutomation& office = platform_office_automation();
#ifdef _WIN32
  EXPECT_TRUE(office.has_com());
  EXPECT_TRUE(office.has_script_host());
#else
  // With both absent the channel finds no way to convert and makes no folder, the case tested
  // first in `OfficeChannel`.
  EXPECT_FALSE(office.has_com());
  EXPECT_FALSE(office.has_script_host());
#endif
}

}  // namespace
}  // namespace dvn::engine
