/*
 * Builds one change record per correction, so that wording, excerpt length and confidence are
 * settled here and the reports only print them. The public makers pass through `make`, which fills
 * the common fields, and then add what their kind needs, such as a level, deviations, a note or
 * punctuation counts. Excerpts are read from the paragraph at the moment of the call, so when a
 * maker runs relative to a text change decides what its record shows. The two makers that take a
 * kind from the caller reject one they don't know.
 */
#include "dvn/core/headings_fix/change_makers.hpp"

#include <array>
#include <stdexcept>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/headings_fix/change_texts.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/profile/units.hpp"

namespace dvn::headings_fix {
namespace {

struct KindConf {
  std::string_view kind;
  double conf;
};

// A kind must have a row here for format_record to accept it. The values all reach SURE_CONFIDENCE
// (0.9), so these records show as 高; a value below that would mark the rows for checking.
constexpr std::array<KindConf, 9> kFormatKinds = {{
    {kind::BODY, 1.0},
    {kind::TABLE_CAPTION, 0.9},
    {kind::FIGURE_CAPTION, 0.9},
    {kind::TABLE_NOTE, 0.9},
    {kind::FIGURE_NOTE, 0.9},
    {kind::STRUCTURAL_TITLE, 0.9},
    {kind::STRUCTURAL, 0.9},
    {kind::REFERENCE_HEADING, 0.95},
    {kind::REFERENCE, 0.95},
}};

ChangeRecord make(std::string_view kind, std::string text, std::string old_text,
                  std::string new_text, double conf, pugi::xml_node p) {
  ChangeRecord r;
  r.kind = std::string(kind);
  r.text = std::move(text);
  r.old_text = std::move(old_text);
  // Copied before `new_text` is moved away on the next line. A maker sets `new_name` itself only
  // where the display name differs.
  r.new_name = new_text;
  r.new_text = std::move(new_text);
  r.conf = conf;
  r.para = p;
  return r;
}

// Half-points as whole points, the fraction dropped.
std::string whole_points(std::int64_t half_points) {
  // 21 half-points, which are 10.5 pt, give "10".
  return std::to_string(profile::half_points_to_whole_pt(half_points));
}

}  // namespace

ChangeRecord heading_record(pugi::xml_node p, std::int64_t level, double conf,
                            const std::optional<std::string>& old_style, std::string_view new_style,
                            std::string_view new_name) {
  ChangeRecord r =
      make(kind::HEADING, para_excerpt(p, HEADING_EXCERPT),
           old_style && !old_style->empty() ? *old_style : std::string("（无/自定义样式）"),
           std::string(new_style), conf, p);
  // Replaces the copy of the style id that `make` put there, so new_cell can show the id with the
  // name in brackets.
  r.new_name = std::string(new_name);
  r.level = level;
  return r;
}

ChangeRecord format_record(std::string_view kind, pugi::xml_node p,
                           const std::vector<thesis::Deviation>& written) {
  for (const KindConf& row : kFormatKinds) {
    if (row.kind != kind) continue;
    ChangeRecord r = make(kind, para_excerpt(p, FIX_EXCERPT), thesis::shown_words(written),
                          thesis::required_words(written), row.conf, p);
    r.deviations = written;
    if (kind == kind::BODY) r.note = base::Slot<std::string>::null();
    return r;
  }
  // Reached only when no row matched, so a kind such as heading or image throws instead of
  // yielding a record with no fitting confidence.
  throw std::invalid_argument("format_record: \"" + std::string(kind) +
                              "\" is no kind of a formatted paragraph");
}

ChangeRecord typed_indent_record(pugi::xml_node p, std::string_view typed) {
  const bool tabs = typed.find('\t') != std::string_view::npos;
  // cp_length counts code points, not bytes: two ideographic spaces take six bytes in UTF-8 but
  // count as 2.
  return make(kind::TYPED_INDENT, para_excerpt(p, FIX_EXCERPT),
              "段首键入 " + std::to_string(base::cp_length(typed)) + " 个" +
                  (tabs ? "空白或制表符" : "空白"),
              "已删除，缩进由段落格式给出", 1.0, p);
}

ChangeRecord suspected_caption_record(pugi::xml_node p, std::optional<std::int64_t> size_half_pt,
                                      std::int64_t body_sz_half_pt) {
  const std::string small_pt = whole_points(size_half_pt.value_or(0));
  ChangeRecord r = make(kind::SUSPECTED_CAPTION, para_excerpt(p, FIX_EXCERPT),
                        size_half_pt.value_or(0) != 0 ? "原格式保留（字号" + small_pt + "pt）"
                                                      : std::string("原格式保留"),
                        "未修改（疑似题注/来源说明）", 0.6, p);
  r.new_name = "疑似题注/来源说明，已保留原格式";
  // With sizes of 18 and 24 half-points the note says 9pt and 12pt.
  r.note = "此段字号（" + small_pt + "pt）小于正文（" + whole_points(body_sz_half_pt) +
           "pt），且紧邻表格或图片，可能是题注或数据来源说明。已保留原格式，请确认是否需要按题注/"
           "来源说明格式调整。";
  return r;
}

ChangeRecord note_record(std::string_view kind, pugi::xml_node p) {
  if (kind != kind::KEYWORDS_NOTE && kind != kind::APPENDIX_NOTE) {
    throw std::invalid_argument("note_record: \"" + std::string(kind) +
                                "\" is no kind of a note record");
  }
  // With both texts empty, the excerpt is what identifies the record.
  return make(kind, para_excerpt(p, FIX_EXCERPT), "", "", 0.9, p);
}

ChangeRecord hanging_cleanup_record(pugi::xml_node p) {
  return make(kind::REFERENCE, para_excerpt(p, FIX_EXCERPT), "悬挂缩进（v1.3.4遗留）",
              "已清除悬挂缩进", 0.9, p);
}

ChangeRecord margin_record(const MarginChange& change) {
  // 「上边距」, but the gutter is 「装订线」 by itself.
  const bool gutter = std::string_view(change.label).ends_with("装订线");
  // The test looks at the ending only, so a label with words before 装订线 also stays whole.
  return make(kind::MARGIN, gutter ? change.label : change.label + "边距", change.old_display,
              change.new_display, 1.0, pugi::xml_node());
}

ChangeRecord image_record(pugi::xml_node p, const std::vector<std::string>& steps) {
  std::string text = para_excerpt(p, PASS_EXCERPT);
  if (text.empty()) text = "（图片段落）";
  return make(kind::IMAGE, std::move(text), "原始图片格式", base::join(steps, " / "), 0.9, p);
}

ChangeRecord punctuation_record(pugi::xml_node p, std::size_t para_index,
                                thesis::PunctCounts counts) {
  // Reads the paragraph now, so the replacement must already be in the tree when this overload is
  // called.
  return punctuation_record(p, para_index, std::move(counts), paragraph_text(p));
}

ChangeRecord punctuation_record(pugi::xml_node p, std::size_t para_index,
                                thesis::PunctCounts counts, std::string_view text_after) {
  ChangeRecord r = make(kind::PUNCTUATION, excerpt(text_after, PASS_EXCERPT), "半角标点",
                        thesis::punct_counts_summary(counts), 0.9, p);
  r.count = thesis::punct_total(counts);
  // Moved last, because the summary and the total above still read `counts`.
  r.counts = std::move(counts);
  // Kept counting from 0; summary_cell adds 1, so index 4 shows as 第5段.
  r.para_index = para_index;
  return r;
}

ChangeRecord numbering_record(pugi::xml_node p, std::string_view label) {
  // The excerpt is the text `p` holds at this call and the label is not taken out of it here, so
  // make the record before the label is written into the paragraph.
  std::string text = para_excerpt(p, PASS_EXCERPT);
  if (text.empty()) text = "（空段）";
  return make(kind::NUMBERING, std::move(text), "自动编号(numPr)",
              "自动编号「" + std::string(label) + "」已转为正文文字", 0.95, p);
}

}  // namespace dvn::headings_fix
