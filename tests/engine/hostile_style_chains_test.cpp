// A styles part whose w:basedOn chain is as long as the part: every engine
// reads each style's chain once, so that the links it follows grow with the
// chain's length, not with its square.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/style_chain.hpp"
#include "dvn/core/format_check/cli.hpp"
#include "dvn/core/format_checker/cli.hpp"
#include "dvn/core/format_profile/cli.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "dvn/core/ref_reformat/cli.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::engine {
namespace {

namespace fs = std::filesystem;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;

// A thesis of `n` styles, each based on the one before and listed before
// it (the last first), the last named "heading 1"; a paragraph in each
// style, and a heading and body text in the last.
fs::path chain_thesis(const fs::path& path, int n) {
  std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
      "<w:name w:val=\"Normal\"/></w:style>";
  std::string body;
  for (int i = n - 1; i >= 0; --i) {
    const std::string id = "s" + std::to_string(i);
    const std::string name = i == n - 1 ? "heading 1" : "chain " + std::to_string(i);
    styles += "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"" + name +
              "\"/><w:basedOn w:val=\"" +
              (i == 0 ? std::string("Normal") : "s" + std::to_string(i - 1)) + "\"/></w:style>";
    body += dvn::testing::para("段落" + std::to_string(i), id);
  }
  const std::string last = "s" + std::to_string(n - 1);
  body += dvn::testing::para("第1章 绪论", last) + dvn::testing::para("正文的一段文字。", last);
  return DocxBuilder().styles(styles).body(body).write(path);
}

// The links that each engine follows on a thesis of `n` styles, by name.
std::vector<std::pair<std::string, std::uint64_t>> links_followed(int n) {
  TempDir dir;
  const std::string in = base::path_utf8(chain_thesis(dir / "in.docx", n));
  const std::string profile = base::path_utf8(dir / "profile.json");
  const auto out = [&](const char* name) { return base::path_utf8(dir / name); };
  const std::vector<std::pair<base::EngineMain, std::vector<std::string>>> runs = {
      {format_profile::main, {"format-profile", in, "-o", profile}},
      {format_checker::main, {"format-checker", in, "-o", out("check.md")}},
      {format_check::main, {"format-check", in, profile, "-o", out("report.md")}},
      {headings_fix::main,
       {"headings-fix", in, out("fixed.docx"), "--profile", profile, "--report",
        out("changes.docx")}},
      {ref_reformat::main, {"ref-reformat", in, "-o", out("refs.docx")}},
  };
  std::vector<std::pair<std::string, std::uint64_t>> links;
  for (const auto& [entry, args] : runs) {
    const std::uint64_t before = docxutils::style_links_followed();
    const base::EngineRun r = base::call_entry(entry, args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
    links.emplace_back(args[0], docxutils::style_links_followed() - before);
  }
  return links;
}

TEST(HostileStyleChains, EveryEngineFollowsEachLinkOfALongChainOnce) {
  const auto n = links_followed(300);
  const auto twice = links_followed(600);
  ASSERT_EQ(n.size(), twice.size());
  for (std::size_t i = 0; i < n.size(); ++i) {
    SCOPED_TRACE(n[i].first);
    EXPECT_GT(n[i].second, 0U);
    // Twice the chain, about twice the links: its square would be four
    // times as many.
    EXPECT_LE(twice[i].second, 2 * n[i].second + n[i].second / 5)
        << n[i].second << " links for 300 styles";
  }
}

}  // namespace
}  // namespace dvn::engine
