#include "dvn/core/headings_fix/punctuation_pass.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/headings_fix/planned_thesis.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/headings_fix/change_record.hpp"
#include "support/level_spec.hpp"
#include "support/xml_compare.hpp"

namespace dvn::headings_fix {
namespace {

using fixture::PlannedThesis;
using fixture::text_thesis;

std::vector<std::size_t> indexes(const std::vector<ChangeRecord>& records) {
  std::vector<std::size_t> out;
  for (const ChangeRecord& r : records) out.push_back(r.para_index.value_or(9999));
  return out;
}

// The body's prose gets its full-width marks, text node by text node, so
// that no run is merged or loses its properties; nothing else changes. One
// record per paragraph, with the text as it reads after.
TEST(PunctuationPass, TheBodysProseOnlyTextNodeByTextNode) {
  for (const char* prefix : dvn::testing::W_PREFIXES) {
    SCOPED_TRACE(prefix);
    PlannedThesis t(text_thesis(false, false), fixture::kTextStyles, fixture::text_numbering(),
                    prefix);
    std::vector<ChangeRecord> records;
    punctuation_pass(*t.plan, records);
    EXPECT_XML_EQ("<w:body>" + text_thesis(true, false) + "</w:body>", t.body());
    EXPECT_EQ(indexes(records), (std::vector<std::size_t>{2, 9, 10, 11}));
    for (const ChangeRecord& r : records) {
      ASSERT_TRUE(r.para_index);
      EXPECT_EQ(t.plan->scan().paras[*r.para_index], r.para);
      EXPECT_EQ(r.count, static_cast<std::int64_t>(t.plan->punctuation(*r.para_index)));
    }
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(base::dump_json(to_json(records[0]), -1),
              base::dump_json(base::parse_json(
                                  R"({"kind": "punctuation", "text": "研究方法，主要包括：调查",
                  "level": 0, "old": "半角标点",
                  "new": "半角逗号→全角逗号 ×1；半角冒号→全角冒号 ×1",
                  "new_name": "半角逗号→全角逗号 ×1；半角冒号→全角冒号 ×1", "conf": 0.9,
                  "count": 2, "counts": {"comma": 1, "colon": 1}, "para_index": 2})"),
                              -1));

    // Over its own output the pass finds nothing more, with the same plan
    // and with the plan of the next fix.
    std::vector<ChangeRecord> again;
    punctuation_pass(*t.plan, again);
    EXPECT_TRUE(again.empty());
    t.replan();
    for (std::size_t i = 0; i < t.plan->scan().paras.size(); ++i) {
      EXPECT_EQ(t.plan->punctuation(i), 0U) << i;
    }
    punctuation_pass(*t.plan, again);
    EXPECT_TRUE(again.empty());
    EXPECT_XML_EQ("<w:body>" + text_thesis(true, false) + "</w:body>", t.body());
  }
}

// Records go after those already made.
TEST(PunctuationPass, AppendsToTheRecordsMade) {
  PlannedThesis t(text_thesis(false, false), fixture::kTextStyles, fixture::text_numbering());
  std::vector<ChangeRecord> records(1);
  records[0].kind = "image";
  punctuation_pass(*t.plan, records);
  ASSERT_EQ(records.size(), 5U);
  EXPECT_EQ(records[0].kind, "image");
  EXPECT_EQ(records[1].kind, "punctuation");
}

}  // namespace
}  // namespace dvn::headings_fix
