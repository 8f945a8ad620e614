#include "dvn/core/thesis/roles.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"
#include "dvn/core/thesis/captions.hpp"
#include "dvn/core/thesis/chapter_clusters.hpp"
#include "dvn/core/thesis/contents_line.hpp"
#include "dvn/core/thesis/list_items.hpp"
#include "dvn/core/thesis/page_lines.hpp"
#include "dvn/core/thesis/reference_list.hpp"
#include "dvn/core/thesis/style_kinds.hpp"
#include "dvn/core/thesis/template_lines.hpp"

namespace dvn::thesis {
namespace {

using docxutils::ParagraphScan;

// What every reading needs of a paragraph, read once.
struct Line {
  const ParagraphScan* f;
  std::string_view t;  // the text, stripped
  // The line as the reader sees it, stripped: the label that Word's list
  // numbering draws before the text (ParagraphScan::list_label), what
  // follows the label, then the text; empty where no label shows (the
  // text alone is seen then).
  std::string labelled;
  HeadingGuess guess;  // the number the reader sees (of seen())
  std::string_view style() const { return f->style ? std::string_view(*f->style) : ""; }
  // A heading's number is the one the reader sees, whether typed or drawn
  // by a list: 「1. 研究背景」 numbered by a list is the same line as typed.
  std::string_view seen() const { return labelled.empty() ? t : std::string_view(labelled); }
};

// The text `t` of a paragraph with its list label before it (Line::labelled);
// empty for a paragraph without a certain label or without text.
std::string labelled_text(const ParagraphScan& f, std::string_view t) {
  if (!f.list_label || t.empty()) return {};
  return std::string(base::strip(*f.list_label + f.list_suffix + std::string(t)));
}

// A numbered level-1 heading as the fix's region scan takes it: 第N章/篇/编,
// dotted numbers, a short number with a separator, or a Chinese ordinal
// with 、.
const base::Regex& chapter_start() {
  static const base::Regex re(
      R"(第[一二三四五六七八九十百千\d]+[章篇编]|\d+\.\d+|\d{1,3}[.\s、：:（(\t]|[一二三四五六七八九十百千]+、)");
  return re;
}

// A chapter line (第N章): a reference list ends at one.
const base::Regex& chapter_line() {
  static const base::Regex re("^第[0-9一二三四五六七八九十]+章");
  return re;
}

// An entry of a reference list numbered in its text: "[n]" at the start.
const base::Regex& numbered_entry() {
  static const base::Regex re(R"(^\[\d+\])");
  return re;
}

// A reference entry as the older comparison counts it: "[n]" anywhere.
const base::Regex& entry_mark() {
  static const base::Regex re(R"(\[\d+\])");
  return re;
}

// A caption line of the older comparison ("表3-1", "续表3-1", "图2-1", "Table 1",
// "Fig. 2"), by the captions' own wordings.
bool is_caption_line(std::string_view t) {
  return base::is_valid_utf8(t) && (is_table_caption_text(t) || is_figure_caption_text(t));
}

// The parts of a display line's text: the marks of the sentence and the
// blanks between its equations, a Latin word, and the equation's number.
#define DVN_MARKS R"([\s，。；：、,.;:]*)"
#define DVN_WORD R"([A-Za-z]+)"
#define DVN_NUMBER R"([（(]\s*\d+(?:\s*[-.－—–]\s*\d+)*[a-z]?\s*[）)])"

// What the text of a paragraph makes of it as a line of a display.
enum class DisplayText : unsigned char { none, line, line_if_centred };

// A paragraph that holds equations and nothing of prose: a display line.
// Besides its equations it holds blanks, the marks that end or carry on the
// sentence the equation stands in (，。；：、 and their half-width forms)
// and the equation's number at its end: 「，」, 「，（2-1）」, (3.19a); where
// it shows centred, also up to three Latin words between the equations
// (「, for all ，」, 「s.t.」, 「and」). A Chinese word makes the line prose.
DisplayText equation_line_text(const ParagraphScan& f, std::string_view t) {
  if (f.math == docxutils::MathKind::none) return DisplayText::none;
  static const base::Regex re("^" DVN_MARKS "((?:" DVN_WORD DVN_MARKS "){1,3})?(?:" DVN_NUMBER
                              R"()?\s*$)");
  const std::optional<base::Match> m = re.match(t);
  if (!m) return DisplayText::none;
  return m->matched(1) ? DisplayText::line_if_centred : DisplayText::line;
}

// A display whose equation is a picture: the picture and the equation's
// number, nothing else. An embedded equation whose kind a conversion lost
// (LibreOffice writes an empty ProgID for it) reads so.
bool is_numbered_picture(const ParagraphScan& f, std::string_view t) {
  static const base::Regex re("^" DVN_MARKS DVN_NUMBER R"(\s*$)");
  return f.picture && f.math == docxutils::MathKind::none && re.match(t).has_value();
}

// A line that carries a display on without an equation of its own, where
// it shows centred: up to three Latin words and the marks of the sentence
// (「Subject to LMIs」, 「s.t.」, 「where」 between the lines of an
// optimisation problem). It belongs to the display only next to one of
// its lines; see Reader::display_line.
bool is_display_words(const ParagraphScan& f, std::string_view t) {
  static const base::Regex re("^" DVN_MARKS "(?:" DVN_WORD DVN_MARKS "){1,3}$");
  return f.math == docxutils::MathKind::none && !f.picture && re.match(t).has_value();
}

#undef DVN_MARKS
#undef DVN_WORD
#undef DVN_NUMBER

// A line of a table of contents by its tab: the text after the
// paragraph's last tab is a page number, and some text comes before it.
bool ends_in_tabbed_page_number(const ParagraphScan& f) {
  return f.after_tab && is_page_number(*f.after_tab) &&
         base::strip(f.text).size() > base::strip(*f.after_tab).size();
}

// Whether `t` has more than `n` code points besides white space: then its
// normalise_keyword_text has more than `n` too (lowering a character never
// drops it), and no short title can be it. Counted up to n + 1 only, so that
// a paragraph holding long text (text boxes in text boxes) costs the title
// tests nothing.
bool longer_than(std::string_view t, std::size_t n) {
  const std::string_view s = base::strip(t);
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    if (!base::is_space(base::decode_utf8(s, pos)) && ++count > n) return true;
  }
  return false;
}

// The title of a table of contents, or of a list of its figures or tables
// (图目录, 表目录), which a template sets like a chapter title, often in a
// style with an outline level.
bool is_contents_title(std::string_view t) {
  static constexpr std::string_view kTitles[] = {
      "目录",     "contents", "tableofcontents", "图目录",        "表目录",       "插图目录",
      "表格目录", "图表目录", "附图目录",        "listoffigures", "listoftables",
  };
  // The longest title, "tableofcontents", has 15 code points.
  if (longer_than(t, 15)) return false;
  const std::string n = normalise_keyword_text(t);
  for (const std::string_view title : kTitles) {
    if (n == title) return true;
  }
  return false;
}

// A title of its own over a table of contents: a short line that ends in
// 目录 (全文目录, 论文目录), which names no list of its own, read as the
// contents title only where a contents field follows it.
bool names_contents(std::string_view t) {
  constexpr std::size_t kMaxChars = 6;
  if (longer_than(t, kMaxChars)) return false;
  const std::string n = normalise_keyword_text(t);
  return n.ends_with("目录") && base::cp_length(n) <= kMaxChars;
}

bool is_front_matter(std::string_view category) noexcept {
  return category == "abstract" || category == "keywords" || category == "en_abstract" ||
         category == "en_keywords";
}

// The clustered chapter lines (demoted_chapter_indices) as flags. Only a
// text that begins with 第 can be one: the others go to the test as empty
// texts, which it never takes, so that it need not search them all.
std::vector<bool> chapter_clusters(const std::vector<std::string_view>& texts) {
  std::vector<std::string_view> candidates(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].starts_with("第")) candidates[i] = texts[i];
  }
  std::vector<bool> out(texts.size(), false);
  for (const std::size_t i : demoted_chapter_indices(candidates)) out[i] = true;
  return out;
}

class Reader {
 public:
  Reader(const docxutils::DocumentScan& scan, const docxutils::StyleMap& styles,
         const StyleIds& heading_sids, const HeadingStyleLevels& school_levels)
      : scan_(scan), styles_(styles), heading_sids_(heading_sids), school_levels_(school_levels) {
    std::size_t total = 0;
    lines_.reserve(scan.facts.size());
    for (const ParagraphScan& f : scan.facts) {
      total += f.text.size();
      if (total > docxutils::MAX_PARAGRAPH_TEXT) {
        throw docxutils::DocumentTooLarge(
            "document text too large: the paragraphs hold more than " +
            std::to_string(docxutils::MAX_PARAGRAPH_TEXT) +
            " bytes of text (text boxes nested too deeply?)");
      }
      const std::string_view t = base::strip(f.text);
      Line& l = lines_.emplace_back(Line{&f, t, labelled_text(f, t), {}});
      l.guess = detect_heading(l.seen());
    }
    std::vector<std::string_view> seen;
    seen.reserve(lines_.size());
    for (const Line& l : lines_) seen.push_back(l.seen());
    clusters_ = chapter_clusters(seen);
    find_contents_titles();
    out_.paragraphs.resize(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      ParagraphRole& r = out_.paragraphs[i];
      r.number_level = lines_[i].guess.level;
      r.confidence = lines_[i].guess.confidence;
      r.clustered = clusters_[i];
      if (lines_[i].f->style) r.style_level = builtin_heading_level(*lines_[i].f->style, styles_);
    }
  }

  ThesisRoles run(Variant variant) {
    if (variant == Variant::common || variant == Variant::fix) read_own_texts();
    if (variant != Variant::check) find_template_lines();
    switch (variant) {
      case Variant::common:
        common();
        break;
      case Variant::check:
        check();
        break;
      case Variant::fix:
        fix();
        break;
      case Variant::refs:
        refs();
        break;
      case Variant::profile:
        profile();
        break;
    }
    return std::move(out_);
  }

 private:
  std::size_t size() const noexcept { return lines_.size(); }
  bool body_like(std::size_t i) const {
    return looks_like_body_despite_heading_style(lines_[i].seen());
  }

  // The template lines (template_lines.hpp) by what a line holds itself:
  // its colour (where the reading has the paragraph) and its text. A line
  // with a picture or an equation is none.
  void find_template_lines() {
    std::vector<std::string_view> texts;
    texts.reserve(size());
    for (const Line& l : lines_) texts.push_back(l.t);
    template_ = template_lines(scan_.paras, texts, &scan_.facts);
    std::vector<std::string_view> seen;
    seen.reserve(size());
    for (const Line& l : lines_) seen.push_back(l.seen());
    bool any = false;
    for (std::size_t i = 0; i < size(); ++i) {
      const ParagraphScan& f = *lines_[i].f;
      if (template_[i] == TemplateLine::none && !lines_[i].t.empty() && code_style(i)) {
        template_[i] = TemplateLine::code;
      }
      if (f.picture || f.math != docxutils::MathKind::none) template_[i] = TemplateLine::none;
      if (template_[i] != TemplateLine::none) {
        seen[i] = {};
        any = true;
      }
    }
    // A sample contents line is no chapter line beside which a chapter
    // stands clustered.
    if (any) {
      clusters_ = chapter_clusters(seen);
      for (std::size_t i = 0; i < size(); ++i) role(i).clustered = clusters_[i];
    }
  }
  // Whether paragraph `i` is in a style for code, or in one based on it.
  bool code_style(std::size_t i) {
    const std::string_view style = lines_[i].style();
    if (style.empty()) return false;
    const auto code_name = [](const docxutils::StyleEntry& e) {
      return e.name && is_code_style_name(*e.name);
    };
    return styles_.first_along(styles_.paragraph_style_of(style), code_search_, code_name) !=
           nullptr;
  }
  bool template_text(std::size_t i) const {
    return i < template_.size() && template_[i] != TemplateLine::none;
  }
  // A line of the reference list that guides its format, by its text (an
  // entry numbered by Word is none).
  bool reference_guide(std::size_t i) const {
    const Line& l = lines_[i];
    if (l.f->picture || l.f->math != docxutils::MathKind::none) return false;
    if (l.f->list_label && entry_label_number(*l.f->list_label)) return false;
    return is_reference_guide_line(l.t);
  }
  void set_template_line(std::size_t i, TemplateLine kind) {
    ParagraphRole& r = role(i);
    r.role = Role::template_line;
    r.category = template_line_name(kind);
    r.prose_in_heading_style = false;
  }
  void set_template_line(std::size_t i) { set_template_line(i, template_[i]); }
  // A contents line by its text or its style (is_contents_line), judged on
  // the text as it stands, as the record readings take it.
  bool contents_line(std::size_t i) const {
    return is_contents_line(lines_[i].f->text, lines_[i].f->style, styles_);
  }
  // The same judged on the stripped text, as the fix reads it.
  bool contents_line_stripped(std::size_t i) const {
    return is_contents_line(lines_[i].t, lines_[i].f->style, styles_);
  }
  ParagraphRole& role(std::size_t i) { return out_.paragraphs[i]; }

  // A line of a display: an equation line, or the display's words
  // (is_display_words) right before or after an equation line or a
  // numbered picture of an equation.
  bool display_line(std::size_t i) const {
    if (equation_line(i)) return true;
    if (!is_display_words(*lines_[i].f, lines_[i].t) || !centred(i)) return false;
    const auto display = [&](std::size_t j) {
      return equation_line(j) || is_numbered_picture(*lines_[j].f, lines_[j].t);
    };
    return (i > 0 && display(i - 1)) || (i + 1 < size() && display(i + 1));
  }
  bool equation_line(std::size_t i) const {
    const DisplayText d = equation_line_text(*lines_[i].f, lines_[i].t);
    return d == DisplayText::line || (d == DisplayText::line_if_centred && centred(i));
  }
  // Whether paragraph `i` shows centred: by the w:jc of its own
  // properties, else by the first style along its style's chain
  // (paragraph_style_chain) that states one.
  bool centred(std::size_t i) const {
    const ParagraphScan& f = *lines_[i].f;
    if (f.centred) return *f.centred;
    const std::string_view style = lines_[i].style();
    const docxutils::StyleEntry* stating = styles_.first_along(
        styles_.paragraph_style_of(style.empty() ? std::nullopt : std::optional(style)), jc_search_,
        [](const docxutils::StyleEntry& e) { return e.pPr.jc.has_value(); });
    return stating != nullptr && stating->pPr.jc.value() == "center";
  }

  // The level of a paragraph in one of the school's heading styles, which
  // the fix puts its headings in: the level of its text number where that
  // is one the school names the style for; without a number, the level of
  // the style's Word name where that is one of them, else the first of
  // them. nullopt for a number of another level, which does not make the
  // style the school's level: a thesis may have a style of the same id of
  // its own.
  std::optional<int> school_level(std::size_t i) const {
    const std::optional<std::string>& style = lines_[i].f->style;
    if (!style) return std::nullopt;
    const auto found = school_levels_.find(*style);
    if (found == school_levels_.end() || found->second.empty()) return std::nullopt;
    const std::set<int>& levels = found->second;
    if (const std::optional<int> number = lines_[i].guess.level) {
      return levels.contains(*number) ? number : std::nullopt;
    }
    const std::optional<int> named = out_.paragraphs[i].style_level;
    return named && levels.contains(*named) ? *named : *levels.begin();
  }

  // The heading level that a paragraph's style or own properties give it:
  // a style named "heading N" gives N; else an outline level of its own,
  // or of its style through its base styles, gives that level plus one.
  // `named` tells the first kind.
  struct StyleHeading {
    int level = 0;
    bool named = false;
  };
  std::optional<StyleHeading> style_heading(std::size_t i) const {
    const ParagraphScan& f = *lines_[i].f;
    if (const std::optional<int> school = school_level(i)) return StyleHeading{*school, true};
    if (const std::optional<int> named = out_.paragraphs[i].style_level; named && *named >= 1) {
      return StyleHeading{*named, true};
    }
    std::optional<int> outline = f.outline_level;
    if (!outline && f.style) outline = docxutils::style_outline_level(styles_, *f.style);
    if (outline) return StyleHeading{*outline + 1, false};
    return std::nullopt;
  }

  // A title by its keyword (is_structural_title), or the contents title.
  bool structural_title_at(std::size_t i) const {
    return is_structural_title(lines_[i].t) || contents_title_[i];
  }

  // A paragraph that is never a heading, whatever its style: a structural
  // title (摘要, 致谢, 附录, ..., the contents title and 参考文献).
  bool titled(std::size_t i) const {
    const std::string_view t = lines_[i].t;
    return classify_structural_title(t).has_value() || contents_title_[i] ||
           is_reference_heading(t);
  }

  // The heading level of paragraph `i` as the fix and the diagnosis read
  // it, or nullopt: a style heading (style_heading) whose text is no
  // prose, else a text number that is no prose. A style named "heading N"
  // wins over the level of a text number; any other style's outline level
  // gives way to it.
  std::optional<std::pair<int, HeadingSource>> heading_level_here(std::size_t i) const {
    const Line& l = lines_[i];
    if (l.t.empty() || titled(i) || body_like(i)) return std::nullopt;
    if (const std::optional<StyleHeading> sh = style_heading(i)) {
      if (!sh->named && l.guess.level) return std::pair{*l.guess.level, HeadingSource::text_number};
      return std::pair{sh->level,
                       sh->named ? HeadingSource::heading_style : HeadingSource::outline_level};
    }
    if (l.guess.level && !list_item(i)) {
      return std::pair{*l.guess.level, HeadingSource::text_number};
    }
    return std::nullopt;
  }

  // How the list reading sees paragraph `i` (OutlineLine), a contents
  // line known by `contents`: a 第N章 line or a level-1 line that a
  // heading style or an outline level marks is a chapter boundary; a
  // level-1 line by its number alone a candidate; a line numbered m.k a
  // section.
  OutlineLine outline_line(std::size_t i, const std::vector<bool>& contents) const {
    using Kind = OutlineLine::Kind;
    const Line& l = lines_[i];
    if (l.t.empty() || l.f->in_table || l.f->in_text_box || contents[i] || template_text(i)) {
      return {};
    }
    if (titled(i)) return {Kind::title, std::nullopt};
    if (body_like(i)) return {};
    const std::optional<StyleHeading> sh = style_heading(i);
    const int level = sh && (sh->named || !l.guess.level) ? sh->level : l.guess.level.value_or(0);
    if (level >= 2) {
      const std::optional<std::int64_t> chapter = section_chapter(l.seen());
      return chapter ? OutlineLine{Kind::section, chapter} : OutlineLine{};
    }
    if (level != 1) return {};
    const bool marked = sh || is_heading_style(l.style(), styles_, heading_sids_);
    const std::optional<LeadingNumber> number = leading_number(l.seen());
    return {marked || l.seen().starts_with("第") ? Kind::boundary : Kind::candidate,
            number ? std::optional(number->value) : std::nullopt, number ? number->form : 0};
  }

  // Marks the list items among the paragraphs from `start` on (the first
  // chapter), a contents line known by `contents`.
  void mark_list_items(std::size_t start, const std::vector<bool>& contents) {
    std::vector<OutlineLine> outline(size());
    for (std::size_t i = start; i < size(); ++i) outline[i] = outline_line(i, contents);
    list_items_ = numbered_list_items(outline, start);
  }

  // Where the body can begin for a reading without a first chapter of its
  // own: after the last contents line.
  std::size_t after_contents(const std::vector<bool>& contents) const {
    for (std::size_t i = size(); i-- > 0;) {
      if (contents[i]) return i + 1;
    }
    return 0;
  }

  bool list_item(std::size_t i) const { return i < list_items_.size() && list_items_[i]; }

  void set(std::size_t i, Role r, Region region) {
    role(i).role = r;
    role(i).region = region;
  }

  void heading(std::size_t i, int level, HeadingSource source) {
    ParagraphRole& r = role(i);
    r.role = Role::heading;
    r.level = level;
    r.source = source;
  }

  void text_heading(std::size_t i) {
    heading(i, *lines_[i].guess.level, HeadingSource::text_number);
  }

  // The first paragraph that is a reference heading and no contents line
  // (the older comparison's and the profile extraction's reference heading).
  std::optional<std::size_t> first_reference_title() const {
    for (std::size_t i = 0; i < size(); ++i) {
      if (is_reference_heading(lines_[i].t) && !contents_line(i)) return i;
    }
    return std::nullopt;
  }

  // Whether paragraph `i` reads as a heading where a reference list may
  // end: a heading style (the school's, or one named as a heading) or an
  // outline level, or a chapter line, its text neither prose nor a
  // structural title.
  bool reads_as_heading(std::size_t i) const {
    const Line& l = lines_[i];
    if (l.t.empty() || titled(i) || body_like(i)) return false;
    return style_heading(i).has_value() || is_heading_style(l.style(), styles_, heading_sids_) ||
           chapter_line().match(l.seen());
  }

  // Whether paragraph `i` opens a numbered reference entry: its text
  // begins with "[n]", or its list label numbers an entry.
  bool opens_entry(std::size_t i) const {
    const Line& l = lines_[i];
    return numbered_entry().match(l.t).has_value() ||
           (l.f->list_label && entry_label_number(*l.f->list_label).has_value());
  }

  // What find_reference_list needs of paragraph `i`.
  ReferenceLine reference_line(std::size_t i, bool passed_over, bool contents) const {
    const Line& l = lines_[i];
    return {l.t, passed_over, contents, l.f->in_table, reads_as_heading(i), opens_entry(i)};
  }

  // reference_line of every paragraph, an empty one passed over and a
  // contents line known by its text or its style.
  std::vector<ReferenceLine> reference_lines() const {
    std::vector<ReferenceLine> lines(size());
    for (std::size_t i = 0; i < size(); ++i) {
      lines[i] = reference_line(i, lines_[i].t.empty(), contents_line(i));
    }
    return lines;
  }

  void set_reference_list(const std::vector<ReferenceLine>& lines) {
    const ReferenceBounds bounds = find_reference_list(lines);
    out_.reference_heading = bounds.heading;
    out_.reference_end = bounds.end;
  }

  // Region marks: before the first chapter the front, from it the body,
  // from the reference heading the references, from their end what follows.
  void mark_regions() {
    for (std::size_t i = 0; i < size(); ++i) {
      Region region = Region::body;
      if (!out_.first_chapter || i < *out_.first_chapter) region = Region::front;
      if (out_.reference_heading && i >= *out_.reference_heading) region = Region::references;
      if (out_.reference_end && i >= *out_.reference_end) region = Region::appendix;
      role(i).region = region;
    }
  }

  // ---- the common reading ------------------------------------------------

  // A paragraph is read by its own text: the text of a text box anchored in
  // it is the box's paragraphs' own.
  void read_own_texts() {
    for (std::size_t i = 0; i < size(); ++i) {
      Line& l = lines_[i];
      if (!l.f->holds_text_box) continue;
      l.t = base::strip(l.f->own_text);
      l.labelled = labelled_text(*l.f, l.t);
      l.guess = detect_heading(l.seen());
      role(i).number_level = l.guess.level;
      role(i).confidence = l.guess.confidence;
    }
  }

  void common() {
    const std::size_t n = size();
    std::vector<std::string_view> title(n);
    std::vector<bool> taken(n, false);
    bool seen_en_abstract = false;
    for (std::size_t i = 0; i < n; ++i) {
      const Line& l = lines_[i];
      const ParagraphScan& f = *l.f;
      ParagraphRole& r = role(i);
      if (l.t.empty() && !f.picture && f.math == docxutils::MathKind::none && !f.toc_field) {
        r.role = Role::empty;
      } else if (f.toc_field || is_toc_residue(l.t) ||
                 is_toc_style(l.style(), styles_, heading_sids_) || contents_line(i)) {
        r.role = Role::contents_line;
      } else if (f.in_text_box) {
        r.role = Role::text_box;
      } else if (f.in_table) {
        r.role = Role::table_cell;
      } else if (template_text(i)) {
        set_template_line(i);
      } else {
        continue;
      }
      taken[i] = true;
    }
    std::vector<bool> contents(n, false);
    for (std::size_t i = 0; i < n; ++i) contents[i] = role(i).role == Role::contents_line;
    mark_list_items(after_contents(contents), contents);
    // Titles and headings, for the regions.
    std::vector<bool> is_heading(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      if (taken[i]) continue;
      const Line& l = lines_[i];
      if (const auto cat = classify_structural_title(l.t, seen_en_abstract)) {
        title[i] = *cat;
        if (*cat == "en_abstract") seen_en_abstract = true;
      } else if (contents_title_[i]) {
        title[i] = "contents";
      } else if (l.guess.level && !clusters_[i] && !body_like(i) && !list_item(i)) {
        is_heading[i] = true;
      } else if (!l.t.empty() && !body_like(i) &&
                 ((role(i).style_level && *role(i).style_level > 0) ||
                  is_heading_style(l.style(), styles_, heading_sids_))) {
        is_heading[i] = true;
      }
    }
    // 4. The cover and front forms: everything before the first title of
    // the front matter (abstract, keywords, contents) or contents line.
    std::size_t front_end = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if ((!title[i].empty() && (is_front_matter(title[i]) || title[i] == "contents")) ||
          role(i).role == Role::contents_line) {
        front_end = i;
        break;
      }
    }
    for (std::size_t i = 0; i < front_end; ++i) {
      if (!taken[i] && !lines_[i].t.empty()) {
        set(i, Role::cover_field, Region::front);
        taken[i] = true;
      }
      role(i).region = Region::front;
    }
    // 5. to 11.
    std::vector<std::string_view> captions(n);
    for (const auto& [index, category] : claim_captions(scan_)) captions[index] = category;
    Region region = Region::front;
    std::string_view page;
    for (std::size_t i = front_end; i < n; ++i) {
      const Line& l = lines_[i];
      ParagraphRole& r = role(i);
      if (!taken[i] && !out_.reference_heading && is_reference_heading(l.t) && !body_like(i)) {
        out_.reference_heading = i;
        r.role = Role::reference_heading;
        region = Region::references;
        page = {};
      } else if (!taken[i] && !title[i].empty()) {
        if (region == Region::references && !out_.reference_end) out_.reference_end = i;
        r.role = Role::structural_title;
        r.category = title[i];
        page = title[i];
        region = page == "ack"        ? Region::ack
                 : page == "appendix" ? Region::appendix
                 : page == "contents" ? Region::contents
                                      : Region::abstract;
      } else if (!taken[i] && is_heading[i]) {
        if (l.guess.level && !clusters_[i] && !body_like(i) && !list_item(i)) {
          text_heading(i);
        } else {
          heading(i, role(i).style_level.value_or(0) > 0 ? *role(i).style_level : 1,
                  HeadingSource::heading_style);
        }
        if (region != Region::body && region != Region::appendix) {
          if (!out_.first_chapter) out_.first_chapter = i;
          if (region == Region::references && !out_.reference_end) out_.reference_end = i;
          region = Region::body;
          page = {};
        }
      } else if (!taken[i]) {
        if (region == Region::references && !out_.reference_end && out_.reference_heading &&
            i > *out_.reference_heading && l.t.empty() && !l.f->picture) {
          r.role = Role::empty;
        } else if (!captions[i].empty()) {
          r.role = Role::caption;
          r.category = captions[i];
        } else if (l.f->picture) {
          r.role = Role::picture;
        } else if (display_line(i)) {
          r.role = Role::equation_line;
        } else if (region == Region::references && reference_guide(i)) {
          set_template_line(i, TemplateLine::reference_guide);
        } else if (region == Region::references) {
          r.role = Role::reference_entry;
        } else if (region == Region::appendix) {
          r.role = Role::appendix_content;
        } else {
          r.role = l.f->math == docxutils::MathKind::none ? Role::body : Role::body_equation;
          if (region == Region::abstract || region == Region::ack) r.page = page;
        }
      }
      r.region = region;
    }
  }

  // ---- the older template comparison (format_check) ----------------------
  //
  // Departs from the common reading: a contents line is one by its text or
  // its style (no contents field, no residue test of its own); the body is
  // checked from the first chapter that the fix takes (opens_body, after
  // the contents) up to the first reference title that is no contents
  // line; its headings are the fix's (heading_level_here: by a heading
  // style, an outline level or a text number, prose excepted); tables are
  // neither headings nor checked body; after the reference heading a text
  // number that is no clustered chapter line is a heading; a caption is
  // known by its start alone; the reference list runs from its title up to
  // the next chapter line, every paragraph with an "[n]" in it an entry; no
  // cover, text box, picture, equation or template-line roles.
  void check() {
    const std::size_t n = size();
    out_.reference_heading = first_reference_title();
    std::vector<bool> residue(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      residue[i] =
          !lines_[i].t.empty() && (contents_line(i) || ends_in_tabbed_page_number(*lines_[i].f));
    }
    // The body begins, as the fix reads it, at the first chapter after the
    // contents (or the abstract): a level-1 text number or a level-1
    // heading style.
    const std::size_t start = body_search_start(residue);
    for (std::size_t i = start; i < n; ++i) {
      if (lines_[i].t.empty() || residue[i]) continue;
      if (opens_body(i)) {
        out_.first_chapter = i;
        break;
      }
    }
    if (out_.first_chapter) mark_list_items(*out_.first_chapter, residue);
    const std::size_t end = out_.reference_heading ? *out_.reference_heading : n;
    for (std::size_t i = 0; i < n; ++i) {
      const Line& l = lines_[i];
      ParagraphRole& r = role(i);
      if (l.t.empty()) {
        r.role = Role::empty;
      } else if (residue[i]) {
        r.role = Role::contents_line;
      } else if (l.f->in_table) {
        r.role = Role::table_cell;
      } else if (out_.first_chapter && i >= *out_.first_chapter && i < end) {
        if (const auto level = heading_level_here(i)) {
          heading(i, level->first, level->second);
        } else if (structural_title_at(i)) {
          r.role = Role::structural_title;
        } else if (is_caption_line(l.t)) {
          r.role = Role::caption;
        } else {
          r.role = Role::body;
        }
      } else if (i >= end && l.guess.level && !clusters_[i] && !list_item(i)) {
        text_heading(i);
      } else if (structural_title_at(i)) {
        r.role = Role::structural_title;
      }
    }
    if (out_.reference_heading) {
      role(*out_.reference_heading).role = Role::reference_heading;
      for (std::size_t i = *out_.reference_heading + 1; i < n; ++i) {
        const std::string_view t = lines_[i].t;
        if (t.empty()) continue;
        if (chapter_line().match(lines_[i].seen())) {
          out_.reference_end = i;
          break;
        }
        if (entry_mark().search(t)) role(i).role = Role::reference_entry;
      }
    }
    mark_regions();
  }

  // ---- the fix run -------------------------------------------------------
  //
  // Departs from the common reading: contents residue by field, text,
  // contents style or a page number after the line's tab is passed over
  // everywhere (the reference list and the structural pages aside); the
  // body is looked for after the contents (or the first abstract title):
  // its first chapter is the first level-1 text number that begins like a
  // chapter and is no sentence, or the first level-1 heading style, else
  // the first numbered line or the first long line (which is then body
  // text itself) outside tables and structural titles; a paragraph is read
  // by its own text (a text box's is the box's), and a text box's
  // paragraphs are text_box; headings (heading_level_here: by a heading
  // style, an outline level or a text number, a chapter line close to its
  // first section included, prose excepted) lie from the first chapter up
  // to the reference heading; every other paragraph of the body region is
  // body prose (an empty one is an empty line, but for one that holds an
  // equation or anchors a text box) unless it is a structural title, a caption, in
  // a contents style or is a picture that reads as no prose by its own
  // text (looks_like_body_despite_heading_style: prose holding an inline
  // picture, an equation set as one, or anchoring a text box is prose);
  // the reference list is
  // find_reference_list's (the heading a whole reference title and no
  // contents line, the list up to the next structural title or heading
  // that opens no entry, typed or numbered by its list label);
  // the structural pages are the titles
  // (the contents title among them) of the abstracts and keywords before
  // the first chapter, and of the others wherever they stand, with their
  // content (every page but the keywords and the contents) up to the next
  // heading, line that reads as one (by its
  // text number, its heading style or outline level), title or keywords
  // line; in the body a paragraph of
  // equations alone (with the marks of their sentence and their number at
  // most) is an equation line; no cover role.
  void fix() {
    const std::size_t n = size();
    std::vector<bool> residue(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      const Line& l = lines_[i];
      residue[i] = is_toc_paragraph(l.t, l.style(), l.f->toc_field, styles_, heading_sids_) ||
                   ends_in_tabbed_page_number(*l.f);
    }
    fix_regions(residue);
    if (out_.first_chapter) mark_list_items(*out_.first_chapter, residue);
    for (const auto& [index, category] : claim_captions(scan_))
      out_.captions.emplace_back(index, category);
    std::vector<std::string_view> captions(n);
    for (const auto& [index, category] : out_.captions) captions[index] = category;

    const auto in_heading_range = [&](std::size_t i) {
      return out_.first_chapter && i >= *out_.first_chapter &&
             !(out_.first_chapter_is_body && i == *out_.first_chapter) &&
             (!out_.reference_heading || i < *out_.reference_heading);
    };
    for (std::size_t i = 0; i < n; ++i) {
      const Line& l = lines_[i];
      ParagraphRole& r = role(i);
      std::optional<std::pair<int, HeadingSource>> heading_level;
      if (!l.f->in_table && !residue[i] && !l.f->in_text_box && !template_text(i) &&
          in_heading_range(i)) {
        heading_level = heading_level_here(i);
      }
      if (l.f->in_table) {
        r.role = Role::table_cell;
      } else if (residue[i]) {
        r.role = Role::contents_line;
        r.residue = true;
      } else if (template_text(i)) {
        set_template_line(i);
      } else if (l.f->in_text_box) {
        // A text box's own paragraphs: neither headings nor body prose.
        r.role = Role::text_box;
      } else if (heading_level) {
        heading(i, heading_level->first, heading_level->second);
      } else if (out_.in_body(i)) {
        r.prose_in_heading_style = !structural_title_at(i) &&
                                   is_heading_style(l.style(), styles_, heading_sids_) &&
                                   body_like(i);
        if (structural_title_at(i)) {
          r.role = Role::structural_title;
        } else if (!captions[i].empty()) {
          r.role = Role::caption;
          r.category = captions[i];
        } else if (is_toc_style(l.style(), styles_)) {
          r.role = Role::contents_line;
        } else if (display_line(i)) {
          // Equations alone, with the marks of their sentence and their
          // number at most, or the words of their display: no prose.
          r.role = Role::equation_line;
        } else if (l.f->picture && !looks_like_body_despite_heading_style(
                                       l.f->holds_text_box ? base::strip(l.f->own_text) : l.t)) {
          // A figure; prose that holds a picture (an equation set as one,
          // inline) or anchors a text box is prose all the same, judged by
          // its own text.
          r.role = Role::picture;
        } else if (l.t.empty() &&
                   (l.f->breaks_page || is_heading_style(l.style(), styles_, heading_sids_) ||
                    (l.f->math == docxutils::MathKind::none && !l.f->holds_text_box))) {
          // No line of the text: an empty line keeps the height and the
          // spacing it shows (a template's blank lines are part of its
          // layout), one that ends a section or a page keeps its break
          // where it is, and one in a heading style is not left half a
          // heading's by the body's format. An equation or a text box
          // anchored in it is no empty line.
          r.role = Role::empty;
        } else {
          r.role = Role::body;
        }
      } else {
        r.role = l.f->picture ? Role::picture : l.t.empty() ? Role::empty : Role::body;
      }
    }
    fix_reference_list();
    mark_regions();
    fix_structural_pages();
  }

  // Whether paragraph `i` (found after body_search_start) is the first
  // chapter: outside tables and structural titles, a level-1 text number
  // that begins like a chapter and is no prose, or a level-1 heading style.
  bool opens_body(std::size_t i) const {
    if (lines_[i].f->in_table || titled(i)) return false;
    if (lines_[i].guess.level == 1 && chapter_start().match(lines_[i].seen()) && !body_like(i)) {
      return true;
    }
    const std::optional<std::pair<int, HeadingSource>> styled = heading_level_here(i);
    return styled && styled->first == 1 && style_heading(i).has_value();
  }

  // Where the body can begin: after the contents when the thesis has one
  // (a contents field, contents lines or a contents title, with the lines
  // that follow them at once), else after the first abstract title; the
  // cover, the declarations and the task-book forms lie before it.
  std::size_t body_search_start(const std::vector<bool>& residue) const {
    const std::size_t n = size();
    // A contents block: its title or its field, or three contents lines
    // with nothing but blanks between them (one stray contents-styled line
    // is no table of contents).
    constexpr std::size_t kMinContentsLines = 3;
    for (std::size_t i = 0; i < n; ++i) {
      const bool anchor = !lines_[i].f->in_table && (contents_title_[i] || lines_[i].f->toc_field);
      if (!anchor && !residue[i]) continue;
      std::size_t end = i;
      std::size_t lines = residue[i] ? 1 : 0;
      for (std::size_t j = i + 1; j < n; ++j) {
        if (residue[j]) {
          end = j;
          ++lines;
        } else if (!lines_[j].t.empty()) {
          break;
        }
      }
      if (anchor || lines >= kMinContentsLines) return end + 1;
      i = end;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (!lines_[i].f->in_table && classify_structural_title(lines_[i].t) == "abstract") {
        return i + 1;
      }
    }
    return 0;
  }

  void fix_regions(const std::vector<bool>& residue) {
    const std::size_t n = size();
    const auto passed_over = [&](std::size_t i) {
      return lines_[i].t.empty() || residue[i] || lines_[i].f->in_text_box || template_text(i);
    };
    const std::size_t start = body_search_start(residue);
    for (std::size_t i = start; i < n && !out_.first_chapter; ++i) {
      if (!passed_over(i) && opens_body(i)) out_.first_chapter = i;
    }
    std::vector<ReferenceLine> lines(n);
    for (std::size_t i = 0; i < n; ++i) {
      lines[i] = reference_line(i, passed_over(i), contents_line_stripped(i));
    }
    set_reference_list(lines);
    if (out_.first_chapter) return;
    constexpr std::size_t kFallbackMinChars = 20;
    for (std::size_t i = start; i < n; ++i) {
      if (passed_over(i) || lines_[i].f->in_table) continue;
      const std::string_view t = lines_[i].t;
      if (structural_title_at(i)) continue;
      if (lines_[i].guess.level) {
        out_.first_chapter = i;
        return;
      }
      if (base::cp_length(t) >= kFallbackMinChars) {
        out_.first_chapter = i;
        out_.first_chapter_is_body = true;
        return;
      }
    }
  }

  void fix_reference_list() {
    if (!out_.reference_heading) return;
    const std::size_t start = *out_.reference_heading;
    role(start).role = Role::reference_heading;
    role(start).residue = false;
    for (std::size_t j = start + 1; j < out_.reference_end.value_or(size()); ++j) {
      const Line& l = lines_[j];
      if (l.f->in_table) continue;
      ParagraphRole& r = role(j);
      if (l.t.empty()) {
        r.role = Role::empty;
      } else if (is_toc_style(l.style(), styles_, heading_sids_) || l.f->toc_field) {
        r.role = Role::contents_line;
      } else if (l.f->picture) {
        r.role = Role::picture;
      } else if (template_text(j)) {
        set_template_line(j);
      } else if (reference_guide(j)) {
        set_template_line(j, TemplateLine::reference_guide);
      } else {
        r.role = Role::reference_entry;
      }
    }
  }

  // A line of a table of contents by its style or its field, which the
  // structural pages never take as a title or content.
  bool fix_contents_para(std::size_t i) const {
    return lines_[i].f->toc_field || is_toc_style(lines_[i].style(), styles_);
  }

  // Whether paragraph `i` ends the structural page before it: a
  // heading-like line (numbered and no prose: the items of a list in an
  // abstract, 「1. In the training process …」, are its text), a title
  // (titled: the contents title too, as an abstract without a keywords
  // line runs up to 目录, which is no text of the abstract) or a keywords
  // line.
  bool ends_page(std::size_t i) const {
    const std::optional<int> level = lines_[i].guess.level;
    return (level && *level >= 1 && *level <= 6 && !body_like(i)) || titled(i) ||
           is_keywords_line(lines_[i].t);
  }

  void fix_structural_pages() {
    const std::size_t n = size();
    std::vector<std::pair<std::size_t, std::string_view>> titles;
    bool seen_en_abstract = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (lines_[i].f->in_table || fix_contents_para(i) || lines_[i].t.empty() ||
          template_text(i)) {
        continue;
      }
      std::optional<std::string_view> cat =
          classify_structural_title(lines_[i].t, seen_en_abstract);
      if (!cat && contents_title_[i]) cat = "contents";
      if (!cat) continue;
      if (*cat == "en_abstract") seen_en_abstract = true;
      // The abstracts and their keywords stand before the body; the other
      // pages wherever the thesis puts them (a 致谢 before the reference
      // list, 目录 among the front pages).
      const bool placed = !is_front_matter(*cat) || !out_.first_chapter || i < *out_.first_chapter;
      if (placed) titles.emplace_back(i, *cat);
    }
    for (std::size_t k = 0; k < titles.size(); ++k) {
      const auto [index, category] = titles[k];
      ParagraphRole& title = role(index);
      title.role = Role::structural_title;
      title.category = category;
      title.region = category == "ack"        ? Region::ack
                     : category == "appendix" ? Region::appendix
                     : category == "contents" ? Region::contents
                                              : Region::abstract;
      // The keywords pages have no content of their own, and the contents
      // none but its lines.
      if (category == "keywords" || category == "en_keywords" || category == "contents") continue;
      std::size_t end = k + 1 < titles.size() ? titles[k + 1].first : n;
      if (is_front_matter(category) && out_.first_chapter && end > *out_.first_chapter) {
        end = *out_.first_chapter;
      }
      for (std::size_t j = index + 1; j < end; ++j) {
        const Line& l = lines_[j];
        if (l.f->in_table || fix_contents_para(j) || l.t.empty() || l.f->picture ||
            role(j).role == Role::template_line) {
          continue;
        }
        // The next heading ends the page, and so does a line set as one
        // (a heading style or an outline level: the title of a page that
        // has no keyword, such as a declaration).
        if (ends_page(j) || role(j).role == Role::heading || reads_as_heading(j)) break;
        role(j).page = category;
      }
    }
  }

  // ---- the reference re-setting -------------------------------------------
  //
  // Departs from the common reading: the reference list is the fix's
  // (find_reference_list, a contents line by its text or its style, an
  // entry by its typed "[n]" or its list label), and
  // every non-empty paragraph of it outside tables is an entry (the
  // re-setting tells the numbered ones from their continuation lines).
  void refs() {
    for (std::size_t i = 0; i < size(); ++i) {
      role(i).role = lines_[i].t.empty() ? Role::empty : Role::body;
    }
    set_reference_list(reference_lines());
    if (out_.reference_heading) {
      role(*out_.reference_heading).role = Role::reference_heading;
      for (std::size_t i = *out_.reference_heading + 1; i < out_.reference_end.value_or(size());
           ++i) {
        if (lines_[i].t.empty() || lines_[i].f->in_table) continue;
        if (template_text(i)) {
          set_template_line(i);
        } else if (reference_guide(i)) {
          set_template_line(i, TemplateLine::reference_guide);
        } else {
          role(i).role = Role::reference_entry;
        }
      }
    }
    mark_regions();
  }

  // ---- the profile extraction ----------------------------------------------
  //
  // Departs from the common reading: every paragraph is read, tables
  // included; a contents line is one by its text or its style; every
  // reference title is a reference heading (the extraction takes short ones
  // for samples); headings are known by their text number only; a
  // paragraph that begins with "[n]" is a reference entry wherever it
  // stands; no cover, caption, picture, equation or region roles; the
  // reference list of the document is the fix's (find_reference_list), and
  // without one the first reference title that is no contents line.
  void profile() {
    set_reference_list(reference_lines());
    if (!out_.reference_heading) out_.reference_heading = first_reference_title();
    std::vector<bool> contents(size(), false);
    for (std::size_t i = 0; i < size(); ++i) contents[i] = contents_line(i);
    mark_list_items(after_contents(contents), contents);
    bool seen_en_abstract = false;
    for (std::size_t i = 0; i < size(); ++i) {
      const Line& l = lines_[i];
      ParagraphRole& r = role(i);
      if (l.t.empty()) {
        r.role = Role::empty;
      } else if (contents_line(i)) {
        r.role = Role::contents_line;
      } else if (template_text(i)) {
        set_template_line(i);
      } else if (is_reference_heading(l.t)) {
        r.role = Role::reference_heading;
      } else if (l.guess.level && !list_item(i) && !body_like(i)) {
        text_heading(i);
      } else if (const auto cat = classify_structural_title(l.t, seen_en_abstract)) {
        if (*cat == "en_abstract") seen_en_abstract = true;
        r.role = Role::structural_title;
        r.category = *cat;
      } else if (numbered_entry().match(l.t)) {
        r.role = Role::reference_entry;
      } else {
        r.role = Role::body;
      }
    }
    mark_regions();
  }

  // The contents titles: a title that is_contents_title knows, and the
  // last line before a contents field that names_contents (the field's own
  // lines and table cells are none).
  void find_contents_titles() {
    contents_title_.assign(lines_.size(), false);
    std::optional<std::size_t> last_line;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& l = lines_[i];
      if (is_contents_title(l.t)) contents_title_[i] = true;
      // The field may begin in a line of its own, without text.
      if (l.f->toc_field && last_line) {
        const Line& before = lines_[*last_line];
        if (!before.f->toc_field && !before.f->in_table && names_contents(before.t)) {
          contents_title_[*last_line] = true;
        }
      }
      if (!l.t.empty()) last_line = i;
    }
  }

  const docxutils::DocumentScan& scan_;
  const docxutils::StyleMap& styles_;
  const StyleIds& heading_sids_;
  const HeadingStyleLevels& school_levels_;
  std::vector<Line> lines_;
  std::vector<bool> clusters_;
  // Level-1 lines by their number alone that lie inside a chapter
  // (mark_list_items): items of a list, no headings.
  std::vector<bool> list_items_;
  std::vector<bool> contents_title_;
  std::vector<TemplateLine> template_;
  // The first style along each chain with a name for code, and the first
  // that states an alignment.
  docxutils::ChainSearch code_search_;
  mutable docxutils::ChainSearch jc_search_;
  ThesisRoles out_;
};

}  // namespace

ThesisRoles paragraph_roles(const docxutils::DocumentScan& scan, const docxutils::StyleMap& styles,
                            Variant variant, const StyleIds& heading_sids,
                            const HeadingStyleLevels& school_levels) {
  return Reader(scan, styles, heading_sids, school_levels).run(variant);
}

std::vector<bool> body_text_flags(const std::vector<docxutils::ParagraphScan>& facts,
                                  const ThesisRoles& roles) {
  std::vector<bool> out(facts.size(), false);
  for (std::size_t i = 0; i < facts.size() && i < roles.paragraphs.size(); ++i) {
    const ParagraphScan& f = facts[i];
    const Role role = roles.paragraphs[i].role;
    out[i] = roles.in_body(i) && !f.in_table && !f.in_fallback && !f.picture &&
             role != Role::equation_line && role != Role::template_line &&
             roles.paragraphs[i].page.empty();
  }
  for (const auto& [index, category] : roles.captions) {
    if (index < out.size()) out[index] = false;
  }
  return out;
}

ThesisRoles paragraph_roles(const std::vector<docxutils::ParagraphRecord>& records,
                            const docxutils::StyleMap& styles, Variant variant) {
  if (variant == Variant::common || variant == Variant::fix) {
    throw std::invalid_argument("paragraph_roles: this reading needs a document scan, not records");
  }
  docxutils::DocumentScan scan;
  scan.facts.reserve(records.size());
  for (const docxutils::ParagraphRecord& r : records) {
    docxutils::ParagraphScan& f = scan.facts.emplace_back();
    f.text = r.text;
    f.style = r.style;
    f.in_table = r.in_table;
    f.after_tab = r.after_tab;
    f.list_label = r.list_label;
    f.list_suffix = r.list_suffix;
  }
  return Reader(scan, styles, {}, {}).run(variant);
}

}  // namespace dvn::thesis
