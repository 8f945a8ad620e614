// The profile gate without a window: the file name, the extraction, and
// the gate's states with a scripted confirmation window; then the real
// extraction of the sample template.
#include "dvn/gui/profile_gate.hpp"
#include "dvn/base/errors.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dvn/base/files.hpp"
#include "dvn/base/json.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/sha1.hpp"
#include "dvn/engine/errors.hpp"
#include "dvn/engine/steps.hpp"
#include "dvn/gui/app_state.hpp"
#include "gui/support/app_test.hpp"
#include "gui/support/edit_print.hpp"
#include "support/temp_dir.hpp"

namespace dvn::gui {
namespace {

using base::Json;
namespace fs = std::filesystem;

const char* const kProfile = R"({
  "source": "模板.docx",
  "comment_count": 3,
  "x_unknown": {"b": 1, "a": 2},
  "levels": {"body": {"zh_font": "宋体", "sz": 21}},
  "spec": {"page": {"top_cm": 2.54}},
  "page": {"top": "1440"}
})";

// A host whose extraction prints `printed` and whose window gives the
// queued answers (an empty queue fails the test).
class FakeHost : public ProfileHost {
 public:
  std::string printed = kProfile;
  std::deque<ConfirmAnswer> answers;
  std::function<void()> while_open;  // runs while the window is open; may throw
  int extractions = 0, windows = 0, changes = 0;
  std::vector<std::string> lines;
  std::optional<std::string> note;

  engine::NormalizedInput normalize_input(const fs::path& path) override {
    if (!fs::is_regular_file(path)) throw engine::InputNotFound("文件不存在：" + path.string());
    return {path, note};
  }
  std::string build_profile(const fs::path&, const fs::path& out) override {
    ++extractions;
    base::write_file_atomic(out, printed);
    return printed;
  }
  void debug(std::string line) override { lines.push_back(std::move(line)); }
  void profile_changed(const ProfileState&) override { ++changes; }
  ConfirmAnswer ask_profile_confirm(const Json&) override {
    ++windows;
    if (while_open) while_open();
    EXPECT_FALSE(answers.empty()) << "a window nobody expected";
    if (answers.empty()) return {};
    ConfirmAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
};

class ProfileGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    template_ = dir_ / "模板.docx";
    base::write_file_atomic(template_, "not read by the fake host");
    state_.template_path = template_.string();
  }
  std::optional<std::string> gate() { return confirm_profile_if_needed(state_, host_); }

  testing::TempDir tmp_, dir_;
  testing::ScopedTmpdir tmpdir_{tmp_.path()};
  fs::path template_;
  ProfileState state_;
  FakeHost host_;
};

TEST_F(ProfileGateTest, TheFileIsNamedAfterTheTemplatePath) {
  const std::string name = profile_file_name("/学校/模板.docx");
  EXPECT_EQ(name, "dvn_profile_" + base::sha1_hex("/学校/模板.docx").substr(0, 10) + ".json");
  EXPECT_NE(name, profile_file_name("/学校/模板2.docx"));
  EXPECT_EQ(profile_file_path("/x.docx"), base::private_temp_dir() / profile_file_name("/x.docx"));
  EXPECT_EQ(base::private_temp_dir().parent_path(), tmp_.path());

  // Blanks around the path in the template field do not change the name.
  state_.template_path = "  " + template_.string() + " \n";
  const auto p = ensure_profile_ready(state_, host_);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, profile_file_path(template_.string()).string());
  // Extracting again writes the same file.
  EXPECT_EQ(extract_profile(state_, host_, template_.string()), *p);
}

TEST_F(ProfileGateTest, ExtractionStartsAFreshProfile) {
  state_.profile_confirmed = true;
  state_.profile_abandoned = true;
  host_.note = "已自动将旧格式转换为 .docx 后处理";
  const std::string p = extract_profile(state_, host_, template_.string());
  EXPECT_EQ(state_.profile_path, p);
  EXPECT_FALSE(state_.profile_confirmed);
  EXPECT_FALSE(state_.profile_abandoned);
  EXPECT_EQ(host_.changes, 1);
  EXPECT_EQ(host_.lines, std::vector<std::string>{*host_.note});
}

TEST_F(ProfileGateTest, AnExtractionWithoutAProfileEndsTheStep) {
  for (const char* printed : {"", "not json", "null", "[1, 2]", "12"}) {
    SCOPED_TRACE(printed);
    host_.printed = printed;
    state_.profile_path = "/earlier.json";
    try {
      confirm_profile_if_needed(state_, host_);
      ADD_FAILURE() << "no error";
    } catch (const ProfileExtractionError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(EXTRACT_FAILED)) << e.what();
    }
    EXPECT_EQ(state_.profile_path, "");
    // The file holds what was printed; nobody takes it for a profile.
    EXPECT_EQ(base::read_file(profile_file_path(template_.string())), printed);
  }
  EXPECT_EQ(host_.windows, 0);
}

TEST_F(ProfileGateTest, AFailedExtractionNamesItsReasonAndChangesNothing) {
  state_.template_path = (dir_ / "gone.docx").string();
  base::write_file_atomic(state_.template_path, "");
  fs::path gone = state_.template_path;
  state_.profile_path = "/earlier/gone.json";
  state_.profile_confirmed = true;
  // The template vanishes between the check and the extraction.
  struct Vanishing : FakeHost {
    fs::path victim;
    engine::NormalizedInput normalize_input(const fs::path& path) override {
      fs::remove(victim);
      return FakeHost::normalize_input(path);
    }
  } host;
  host.victim = gone;
  try {
    ensure_profile_ready(state_, host);
    ADD_FAILURE() << "no error";
  } catch (const ProfileExtractionError& e) {
    // The Chinese sentence of a missing file leads, the reason after it.
    EXPECT_EQ(std::string(e.what()),
              std::string(EXTRACT_FAILED) +
                  base::error_sentence(base::ErrorKind::missing_file, "gone.docx") +
                  "\n\n详情：文件不存在：" + gone.string());
  }
  EXPECT_EQ(state_.profile_path, "/earlier/gone.json");
  EXPECT_TRUE(state_.profile_confirmed);
  EXPECT_EQ(host.changes, 0);
}

TEST_F(ProfileGateTest, TheGateMovesThroughItsStates) {
  // Fresh: the gate extracts and shows the window once; confirming without
  // a change leaves the file byte for byte.
  host_.answers.push_back({true, {}});
  const auto p = gate();
  ASSERT_TRUE(p);
  EXPECT_EQ(host_.windows, 1);
  EXPECT_EQ(base::read_file(*p), kProfile);
  EXPECT_TRUE(state_.profile_confirmed);
  EXPECT_FALSE(state_.profile_abandoned);

  // Confirmed: the next gate passes without a window.
  EXPECT_EQ(gate(), p);
  EXPECT_EQ(host_.windows, 1);
  EXPECT_EQ(host_.extractions, 1);

  // A new extraction is fresh again; abandoning gives no profile, and so
  // does every gate after it, without a window.
  extract_profile(state_, host_, template_.string());
  host_.answers.push_back({false, {}});
  EXPECT_EQ(gate(), std::nullopt);
  EXPECT_TRUE(state_.profile_abandoned);
  EXPECT_FALSE(state_.profile_confirmed);
  EXPECT_EQ(gate(), std::nullopt);
  EXPECT_EQ(ensure_profile_ready(state_, host_), std::nullopt);
  EXPECT_EQ(host_.windows, 2);
  EXPECT_EQ(base::read_file(*p), kProfile);

  // The profile file deleted while a template is chosen: the gate extracts
  // again and shows the window in the same check.
  state_.profile_abandoned = false;
  state_.profile_confirmed = false;
  fs::remove(*p);
  host_.answers.push_back({true, {}});
  EXPECT_EQ(gate(), p);
  EXPECT_EQ(host_.extractions, 3);
  EXPECT_EQ(host_.windows, 3);
}

TEST_F(ProfileGateTest, CorrectionsAreWrittenIntoTheProfile) {
  host_.answers.push_back({true,
                           {{{"levels", "body", "sz"}, "24"},
                            {{"levels", "body", "size"}, "小四"},
                            {{"spec", "page", "top_cm"}, "2.5"}}});
  const auto p = gate();
  ASSERT_TRUE(p);
  EXPECT_EQ(base::read_file(*p), R"({
  "source": "模板.docx",
  "comment_count": 3,
  "x_unknown": {
    "b": 1,
    "a": 2
  },
  "levels": {
    "body": {
      "zh_font": "宋体",
      "sz": "24",
      "size": "小四"
    }
  },
  "spec": {
    "page": {
      "top_cm": "2.5",
      "top": "1417"
    }
  },
  "page": {
    "top": "1440"
  }
})");
  EXPECT_TRUE(state_.profile_confirmed);
}

TEST_F(ProfileGateTest, AFailedRewriteEndsTheStepAndLeavesTheProfileFresh) {
  const std::string p = extract_profile(state_, host_, template_.string());
  // While the window is open, a folder takes the profile's place: the
  // rename of the corrected profile over it fails.
  host_.while_open = [&] {
    fs::remove(p);
    fs::create_directories(fs::path(p) / "x");
  };
  host_.answers.push_back({true, {{{"levels", "body", "zh_font"}, "黑体"}}});
  try {
    gate();
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with(base::error_sentence(base::ErrorKind::other)))
        << e.what();
    EXPECT_NE(std::string(e.what()).find("详情：未能保存修正后的格式要求："), std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(state_.profile_confirmed);
  EXPECT_FALSE(state_.profile_abandoned);
  EXPECT_TRUE(fs::exists(fs::path(p) / "x"));  // nothing half-written in its place
}

TEST_F(ProfileGateTest, AWindowThatFailsLeavesTheProfileFresh) {
  extract_profile(state_, host_, template_.string());
  host_.while_open = [] { throw std::runtime_error("window broke"); };
  EXPECT_THROW(gate(), std::runtime_error);
  EXPECT_FALSE(state_.profile_confirmed);
  EXPECT_FALSE(state_.profile_abandoned);
  EXPECT_EQ(state_.profile_path, profile_file_path(template_.string()).string());
}

TEST_F(ProfileGateTest, AnUnreadableProfileIsPassedOnUnconfirmed) {
  for (const char* text : {"{broken", "[1, 2]"}) {
    SCOPED_TRACE(text);
    state_.profile_path = (dir_ / "bad.json").string();
    base::write_file_atomic(state_.profile_path, text);
    EXPECT_EQ(gate(), state_.profile_path);
    EXPECT_FALSE(state_.profile_confirmed);
    EXPECT_EQ(host_.windows, 0);
  }
  EXPECT_EQ(host_.lines.size(), 2u);
}

TEST_F(ProfileGateTest, AFilledManualFormNeedsNoWindow) {
  state_.input_mode = MODE_MANUAL;
  state_.manual_filled = true;
  state_.manual_profile_path = "/not/tested/for/existence.json";
  EXPECT_EQ(gate(), state_.manual_profile_path);
  EXPECT_EQ(host_.extractions, 0);
  EXPECT_EQ(host_.windows, 0);

  // Not filled: the template's rules hold.
  state_.manual_filled = false;
  host_.answers.push_back({true, {}});
  EXPECT_EQ(gate(), profile_file_path(template_.string()).string());
  EXPECT_EQ(host_.windows, 1);
}

TEST_F(ProfileGateTest, NoTemplateNoProfile) {
  state_.template_path = "";
  EXPECT_EQ(gate(), std::nullopt);
  EXPECT_EQ(host_.extractions, 0);
}

// A template chosen and gone since (or a folder in its place) is said, never
// silently replaced by the general rules.
TEST_F(ProfileGateTest, AChosenTemplateThatIsGoneIsSaid) {
  for (const fs::path& gone : {dir_ / "不在.docx", dir_.path()}) {
    SCOPED_TRACE(gone.string());
    state_.template_path = gone.string();
    try {
      gate();
      ADD_FAILURE() << "no error";
    } catch (const base::InputError& e) {
      EXPECT_EQ(e.kind(), base::ErrorKind::missing_file);
      EXPECT_TRUE(std::string(e.what()).starts_with(
          base::error_sentence(base::ErrorKind::missing_file, base::path_utf8(gone.filename()))))
          << e.what();
    }
  }
  EXPECT_EQ(host_.extractions, 0);
}

// The engine's extraction of the sample template, through a host that
// uses the engine layer as a step does.
TEST_F(ProfileGateTest, TheSampleTemplateGivesAProfileWithItsComments) {
  struct EngineHost : FakeHost {
    std::string build_profile(const fs::path& docx, const fs::path& out) override {
      return engine::extract_profile(docx, out);
    }
  } host;
  const fs::path sample = fs::path(DVN_SOURCE_DIR) / "examples" / "template.docx";
  const std::string p = extract_profile(state_, host, sample.string());
  EXPECT_EQ(fs::path(p).filename(), profile_file_name(sample.string()));
  const Json profile = base::parse_json(base::read_file(p));
  EXPECT_EQ(profile.at("comment_count"), 21);
}

}  // namespace
}  // namespace dvn::gui
