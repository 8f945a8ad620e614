// Documents that the engines must not take at face value: comment ids at and
// beyond the range Word reads, and packages whose main part is no Word
// document.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_check/cli.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "support/docx_builder.hpp"
#include "support/engine_run.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
namespace dx = docxutils;
using dvn::testing::DocxBuilder;
using dvn::testing::run_engine;
using dvn::testing::TempDir;

struct Comment {
  std::string id;
  std::string author;
};

std::vector<Comment> comments_of(const fs::path& docx) {
  std::vector<Comment> out;
  const dx::Package package(docx);
  const dx::XmlDocument* part = package.comments();
  if (part == nullptr) return out;
  for (const pugi::xml_node c : dx::children(part->root(), dx::WR + "comment")) {
    out.push_back({std::string(dx::attr(c, dx::WR + "id").value_or("")),
                   std::string(dx::attr(c, dx::WR + "author").value_or(""))});
  }
  return out;
}

// The two engines that add comments, each writing `out` from `in`.
struct Commenter {
  const char* name;
  std::function<base::EngineRun(const fs::path& in, const fs::path& out)> run;
};

const std::vector<Commenter>& commenters() {
  static const std::vector<Commenter> all = {
      {"headings-fix",
       [](const fs::path& in, const fs::path& out) {
         return run_engine(headings_fix::main, "headings-fix",
                           {base::path_utf8(in), base::path_utf8(out)});
       }},
      {"ref-reformat",
       [](const fs::path& in, const fs::path& out) {
         return run_engine(ref_reformat::main, "ref-reformat",
                           {base::path_utf8(in), "-o", base::path_utf8(out)});
       }},
  };
  return all;
}

// New comments take ids that Word reads (0 to 2^31 - 1) and that no comment
// of the thesis holds, also when the thesis holds the highest of them or
// ids beyond any machine integer; those keep their ids as they were.
TEST(HostileDocuments, NewCommentIdsStayInWordsRange) {
  for (const std::string large :
       {"2147483647", "9223372036854775807", "100000000000000000000000"}) {
    for (const Commenter& engine : commenters()) {
      SCOPED_TRACE(large + " " + engine.name);
      TempDir dir;
      const std::string comments =
          headings_fix::fixture::kComments + "<w:comment w:id=\"" + large +
          "\" w:author=\"李老师\" w:initials=\"L\"><w:p><w:r><w:t>大号批注</w:t></w:r></w:p>"
          "</w:comment>";
      const fs::path in =
          DocxBuilder()
              .body(headings_fix::fixture::body("") +
                    headings_fix::fixture::para("[2] 王五 , 李四. 题名[J].学报,2019.") +
                    headings_fix::fixture::kSection)
              .styles(headings_fix::fixture::kStyles)
              .comments(comments)
              .write(dir / "thesis.docx");
      const fs::path out = dir / "out.docx";
      const base::EngineRun r = engine.run(in, out);
      ASSERT_EQ(r.status, 0) << r.err;

      const std::set<std::string> source_ids = {"0", "1", large};
      bool kept_large = false;
      std::set<std::int64_t> new_ids;
      for (const Comment& c : comments_of(out)) {
        if (c.author == "李老师") {
          EXPECT_EQ(c.id, large);
          kept_large = true;
        }
        if (source_ids.contains(c.id)) continue;
        const std::optional<std::int64_t> id = base::py_int(c.id);
        ASSERT_TRUE(id) << c.id;
        EXPECT_GE(*id, 0);
        EXPECT_LE(*id, 2147483647);
        EXPECT_TRUE(new_ids.insert(*id).second) << "twice: " << c.id;
      }
      EXPECT_TRUE(kept_large);
      ASSERT_FALSE(new_ids.empty());
      // 0 and 1 are taken: the ids after the highest in range, or from 0 on
      // when that is 2^31 - 1, both begin at 2.
      EXPECT_EQ(*new_ids.begin(), 2);
    }
  }
}

// A main part that is no w:document with a w:body is no Word document, for
// every engine: an input error, and nothing written.
TEST(HostileDocuments, AMainPartThatIsNoDocumentIsRefusedByEveryEngine) {
  const std::vector<std::string> main_parts = {
      "<?xml version=\"1.0\"?><w:styles "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>",
      "<?xml version=\"1.0\"?><w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p/>"
      "</w:document>",
      "<?xml version=\"1.0\"?><document><body><p/></body></document>",
  };
  for (const std::string& main_part : main_parts) {
    TempDir dir;
    const fs::path in = DocxBuilder().document(main_part).write(dir / "in.docx");
    const fs::path profile = dvn::testing::write_bytes(dir / "profile.json", "{}");
    const fs::path out = dir / "out";
    const std::vector<std::pair<base::EngineMain, std::vector<std::string>>> runs = {
        {format_profile::main, {"format-profile", base::path_utf8(in), "-o", base::path_utf8(out)}},
        {format_checker::main, {"format-checker", base::path_utf8(in), "-o", base::path_utf8(out)}},
        {format_check::main,
         {"format-check", base::path_utf8(in), base::path_utf8(profile), "-o",
          base::path_utf8(out)}},
        {headings_fix::main, {"headings-fix", base::path_utf8(in), base::path_utf8(out)}},
        {ref_reformat::main, {"ref-reformat", base::path_utf8(in), "-o", base::path_utf8(out)}},
    };
    for (const auto& [entry, args] : runs) {
      SCOPED_TRACE(args[0] + " " + main_part);
      const base::EngineRun r = base::call_entry(entry, args);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("so it is no Word document"), std::string::npos) << r.err;
      EXPECT_EQ(r.out.find("已写出"), std::string::npos) << r.out;
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

}  // namespace
}  // namespace dvn::engine
