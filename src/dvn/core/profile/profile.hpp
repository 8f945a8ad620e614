// The format profile: the JSON record through which a school's formatting
// requirements reach every engine, and the records inside it.
//
// A profile is stored and exchanged as JSON (dvn::base::Json, an ordered
// map), because the confirmation window edits it in place and a hand-edited
// file must survive a rewrite with every key it holds, known or not. The
// classes here are thin, typed views over that JSON:
//   - FormatProfile holds the whole document and offers the reads that the
//     engines share, above all the lookup rule for the requirement of one
//     element;
//   - LevelSpec holds one requirement map; its keys keep their insertion
//     order, so a producer that inserts keys in its own fixed order gets
//     exactly that order in the file;
//   - StyleDefRecord and HeadingStyleEntry are plain structs that the
//     extraction fills and turns into JSON in their fixed key order.
// Every read tolerates a missing key, a null, or a value of the wrong type
// by treating it as absent; numbers are read through profile_number, which
// accepts a number or numeric text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/keys.hpp"

namespace dvn::profile {

using base::Json;

// --- numbers ---------------------------------------------------------------

// How numeric text is read. A profile corrected in the confirmation window
// stores what the user typed, so every number may arrive as text.
enum class NumberText {
  // Text that Python's float() reads: " 2.5 ", "24", full-width "２４".
  plain,
  // The text is first reduced to its decimal digits (any script), "." and
  // "-", then read as plain text: "20磅" reads 20, "-0.5cm" reads -0.5,
  // "1.2.3" and "小四" read nothing. The formatting passes and the checks
  // read requirement numbers this way.
  lenient,
};

// The one way a profile number is read: a JSON number as it is, numeric
// text by `text`; nullopt for null, booleans, maps, lists, text that holds
// no number, and for non-finite values ("nan", "inf", "1e999"), which no
// reader can use.
std::optional<double> profile_number(const Json& value, NumberText text = NumberText::plain);
// The same for a value that may be missing (nullptr gives nullopt).
std::optional<double> profile_number(const Json* value, NumberText text = NumberText::plain);
// profile_number truncated toward zero; nullopt also when the value does
// not fit in 64 bits.
std::optional<std::int64_t> profile_integer(const Json& value, NumberText text = NumberText::plain);
std::optional<std::int64_t> profile_integer(const Json* value, NumberText text = NumberText::plain);

// Whether `profile` was written by the manual form (its key "manual" is
// true): its requirements are what the student typed, and the reports name
// that form as their source instead of a template and its comments.
bool is_manual_profile(const Json& profile) noexcept;

// The sentence with which a report names a manual profile as its source.
inline constexpr std::string_view MANUAL_SOURCE_SENTENCE = "本报告依据您手动填写的格式要求";
// The words with which the findings and reports of a manual profile speak
// where a template's speak of the template: the mark after a required
// value (「应为 宋体（手动填写）」), the requirements the student typed
// (「已符合您填写的要求」), and the school's rules, which hold what the form
// does not ask for (tables, structural pages: 「请对照学校格式规定手动调整」).
inline constexpr std::string_view MANUAL_MARK = "手动填写";
inline constexpr std::string_view MANUAL_REQUIREMENTS = "您填写的要求";
inline constexpr std::string_view SCHOOL_RULES = "学校格式规定";

// --- requirement records ---------------------------------------------------

// The Western font used wherever a requirement names none.
inline constexpr std::string_view DEFAULT_EN_FONT = "Times New Roman";

// One row of `hanging_tiers`: the hanging indent of reference entries whose
// number has `digits` decimal digits. Comments give `cm`, the manual form
// gives `chars`; readers use `chars` when present, else `cm`.
struct HangingTier {
  std::int64_t digits = 0;
  std::optional<double> cm = std::nullopt;
  std::optional<double> chars = std::nullopt;
  bool operator==(const HangingTier&) const = default;
};

// The formatting requirement of one heading level or category: a JSON map
// in which every key is optional. Unknown keys are kept untouched. A key
// may be present with null (a comment that asks for a first-line indent
// without giving the number); readers treat that like an absent key.
class LevelSpec {
 public:
  LevelSpec() = default;
  // Keeps a map as it is; any other value gives the empty map.
  explicit LevelSpec(Json value);

  const Json& json() const noexcept { return json_; }
  Json& json() noexcept { return json_; }
  bool empty() const noexcept { return json_.empty(); }

  // The value under `key`, or nullptr when the key is absent.
  const Json* get(std::string_view key) const noexcept;
  // Present, with any value (null included).
  bool contains(std::string_view key) const noexcept;
  // Present with a value other than null (0, false and "" count).
  bool present(std::string_view key) const noexcept;
  // Present with a truthy value: not null, false, 0, "", [] or {} (the
  // text "0" counts).
  bool is_set(std::string_view key) const noexcept;

  // Writes `key`; a key that is already present keeps its position.
  void set(std::string_view key, Json value);

  // Typed reads; absent, null and values of another type give nullopt.
  std::optional<std::string> text(std::string_view key) const;
  // Numbers read with NumberText::lenient, as the passes and checks do.
  std::optional<double> number(std::string_view key) const;
  std::optional<std::int64_t> integer(std::string_view key) const;
  // JSON true or false only.
  std::optional<bool> flag(std::string_view key) const;

  std::optional<std::string> zh_font() const { return text(key::ZH_FONT); }
  std::optional<std::string> en_font() const { return text(key::EN_FONT); }
  std::optional<std::string> size() const { return text(key::SIZE); }
  std::optional<std::int64_t> sz() const { return integer(key::SZ); }
  std::optional<bool> bold() const { return flag(key::BOLD); }
  std::optional<std::string> align() const { return text(key::ALIGN); }
  std::optional<std::string> indent_type() const { return text(key::INDENT_TYPE); }
  std::optional<double> indent_chars() const { return number(key::INDENT_CHARS); }
  std::optional<double> hanging_chars() const { return number(key::HANGING_CHARS); }
  std::optional<double> hanging_cm() const { return number(key::HANGING_CM); }
  std::optional<std::string> line_rule() const { return text(key::LINE_RULE); }
  std::optional<double> line_val() const { return number(key::LINE_VAL); }
  std::optional<double> before_pt() const { return number(key::BEFORE_PT); }
  std::optional<double> after_pt() const { return number(key::AFTER_PT); }
  std::optional<std::int64_t> outline_level() const { return integer(key::OUTLINE_LEVEL); }
  std::optional<bool> page_break_before() const { return flag(key::PAGE_BREAK_BEFORE); }
  // The rows that are maps with a readable `digits`, in stored order;
  // other rows are passed over.
  std::vector<HangingTier> hanging_tiers() const;

  // Equal maps with the same keys in the same order.
  bool operator==(const LevelSpec& other) const { return json_ == other.json_; }

 private:
  Json json_ = Json::object();
};

// Adds to the map `target` every key of `level` whose value is not null and
// that `target` does not hold yet, in `level`'s order. A `target` that is
// no map is left alone.
void back_fill(Json& target, const LevelSpec& level);

// The template's definition of a heading or body style (values of the
// profile's `headings` and `body`). All six values are raw text, empty when
// the style states nothing; `size` is half-points as written.
struct StyleDefRecord {
  std::string style_id{};
  std::string name{};
  std::string font{};
  std::string size{};
  std::string first_line_chars{};
  std::string line{};

  // {styleId, name, font, size, firstLineChars, line}, then back-filled
  // from `level` (the six raw keys are never replaced).
  Json to_json(const LevelSpec& level = {}) const;
  // Reads a stored record; missing keys and values that are no text give
  // empty text.
  static StyleDefRecord from_json(const Json& value);
  bool operator==(const StyleDefRecord&) const = default;
};

// The heading style to apply for one level (values of `headingStyles`).
// Only `style_id` is required; an unset optional writes no key.
struct HeadingStyleEntry {
  std::optional<std::int64_t> level = std::nullopt;
  std::string style_id{};
  std::optional<std::string> name = std::nullopt;
  std::optional<std::string> font = std::nullopt;
  // Half-points as written by the style, or a comment's size text ("小三",
  // "12pt").
  std::optional<std::string> size = std::nullopt;
  // The serialised w:style element of the template's styles part.
  std::optional<std::string> xml = std::nullopt;
  // A comment replaced `font` or `size`.
  bool from_comment = false;
  // The outline level a comment gave (1 the top level, 0 body text); when
  // set, `outline_from_comment` true is written beside it.
  std::optional<std::int64_t> outline_level = std::nullopt;

  // Lays a heading comment's requirement over the entry: a non-empty
  // `size` text and a non-empty `zh_font` text replace `size` and `font`
  // and set `from_comment`; an `outline_level` that reads as a number (0
  // included) is taken.
  void apply_comment(const LevelSpec& comment);

  // {level, styleId, name, font, size, xml, from_comment,
  // outline_level, outline_from_comment} as far as set, then back-filled
  // from `level_spec`.
  Json to_json(const LevelSpec& level_spec = {}) const;
  // Reads a stored entry: a map whose `styleId` is text (other keys
  // optional and read tolerantly), or the older bare style-id text.
  // nullopt for anything else.
  static std::optional<HeadingStyleEntry> from_json(const Json& value);
  bool operator==(const HeadingStyleEntry&) const = default;
};

// --- the comment section and the table verdict ------------------------------

inline constexpr std::string_view SPEC_AUTHORITATIVE_SOURCE = "comments";
inline constexpr std::string_view SPEC_NOTE =
    "以下规范来自模板批注（用户明确要求以批注写明的要求为准），已覆盖并优先于样式定义中的同名项。";
// The same for a template whose comments state no requirement.
inline constexpr std::string_view SPEC_SOURCE_STYLES = "styles";
inline constexpr std::string_view SPEC_NOTE_STYLES =
    "以下规范来自模板的样式定义与示例段落（模板无批注）。";

// Where the requirements of the comment section come from.
enum class SpecSource : unsigned char { comments, styles };

// The categories copied beside `cats` in the comment section, in order.
inline constexpr std::array<std::string_view, 21> SPEC_COPY_KEYS = {"h1",
                                                                    "h2",
                                                                    "h3",
                                                                    "body",
                                                                    "abstract",
                                                                    "abstract_title",
                                                                    "keywords",
                                                                    "toc",
                                                                    "reference",
                                                                    "reference_heading",
                                                                    "figure",
                                                                    "table",
                                                                    "footnote",
                                                                    "title",
                                                                    "conclusion",
                                                                    "ack",
                                                                    "ack_title",
                                                                    "appendix",
                                                                    "appendix_title",
                                                                    "en_abstract",
                                                                    "en_keywords"};

// The comment section `spec`: {authoritative_source, comment_count, note,
// page, cats, then each of SPEC_COPY_KEYS holding its `cats` entry or
// null}. `page` is the PageSpec map or null; a `cats` that is no map counts
// as the empty map. `source` gives `authoritative_source` and `note`.
Json make_spec_section(std::int64_t comment_count, const Json& page, const Json& cats,
                       SpecSource source = SpecSource::comments);

inline constexpr std::string_view TABLES_NOTE_NONE = "模板未检测到表格样例";
inline constexpr std::string_view TABLES_NOTE_THREE_LINE = "模板首表判定为三线表";
inline constexpr std::string_view TABLES_NOTE_OTHER = "模板首表含竖线/左右边线（非标准三线表）";

// The `tables` verdict {threeLine, note}: nullopt when the template has no
// table, else whether its first table is a three-line table.
Json make_tables_verdict(std::optional<bool> three_line);

// --- the profile -------------------------------------------------------------

// The parts of a profile extracted from a template, written in this order.
struct ExtractedProfile {
  std::string source;
  Json headings = Json::object();
  Json heading_styles = Json::object();
  Json body = nullptr;
  Json levels = Json::object();
  Json page = Json::object();
  Json tables = Json::object();
  std::vector<std::string> ref_example;
  Json spec = Json::object();
  std::int64_t comment_count = 0;
  // The roles whose sample paragraphs disagreed (levels key → the first
  // keys of the kinds of value on which no value held most of them).
  Json shown_disagreements = Json::object();
};

class FormatProfile {
 public:
  FormatProfile() = default;
  // Keeps any JSON value; reads of a value that is no map find nothing.
  explicit FormatProfile(Json json) : json_(std::move(json)) {}
  // {source, headings, headingStyles, body, levels, page, tables,
  // refExample, spec, comment_count}, and shownDisagreements where the
  // template's paragraphs of a role disagreed.
  static FormatProfile from_parts(ExtractedProfile parts);
  // Parses the text of a profile file; throws base::JsonError on text that
  // is no JSON.
  static FormatProfile parse(std::string_view text);
  // The file form: indent 2, non-ASCII kept, no line break at the end.
  std::string dump() const;

  const Json& json() const noexcept { return json_; }
  Json& json() noexcept { return json_; }

  // `source`, or empty text.
  std::string source() const;
  // `comment_count` read as a number, or 0.
  std::int64_t comment_count() const;

  // The requirement of one element: the `levels` entry `level_key` when it
  // is a non-empty map, else the `spec.cats` entry `cat_key` when it is a
  // non-empty map, else the empty map (the reader then applies its general
  // rules).
  LevelSpec requirement(std::string_view level_key, std::string_view cat_key) const;
  // The `levels` entry `key` when it is a non-empty map, else the empty
  // map; never `spec.cats` (the requirements that only `levels` states:
  // captions, notes, footnotes, structural pages, the reference list).
  LevelSpec levels_requirement(std::string_view key) const;
  // Heading level 1 to 3: keys "N" and "hN"; any other level has no entry.
  LevelSpec heading_requirement(int level) const;
  // Body text and the structural categories use one key for both.
  LevelSpec category_requirement(std::string_view key) const { return requirement(key, key); }

  // `spec.page` when it is a map, else the empty map.
  const Json& spec_page() const;
  // `headingStyles.N` read as a HeadingStyleEntry, for N = 1 to 3.
  std::optional<HeadingStyleEntry> heading_style(int level) const;
  // The text items of `refExample`.
  std::vector<std::string> ref_examples() const;

 private:
  Json json_ = Json::object();
};

}  // namespace dvn::profile
