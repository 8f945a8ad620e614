#include "dvn/core/thesis/comment_specs.hpp"

#include <algorithm>
#include <array>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/thesis/page_spec.hpp"
#include "dvn/core/thesis/requirements.hpp"

namespace dvn::thesis {

using base::Json;
using docxutils::CommentRecord;

namespace {

using profile::LevelSpec;

// The words that end the separator of a reference comment, and the list
// words that may stand before them.
constexpr std::array<std::u32string_view, 3> REF_SEPARATOR_WORDS = {U"内容", U"正文", U"条目"};
constexpr std::array<std::u32string_view, 5> REF_LIST_WORDS = {
    U"参考文献", U"参考资料", U"引用文献", U"References", U"Bibliography"};

// Characters removed from the end of the heading part.
constexpr std::u32string_view HEADING_TRAILERS = U"。.，,；; \t";

bool at(std::u32string_view t, std::size_t pos, std::u32string_view word) noexcept {
  return t.size() - pos >= word.size() && t.substr(pos, word.size()) == word;
}

bool is_colon(char32_t c) noexcept { return c == U'：' || c == U':'; }

// The leftmost match of REF_SPLIT_PATTERN in `t` as [start, end), found
// without backtracking: the match that uses the leftmost separator word
// followed by optional white space and a colon starts leftmost too (no list
// word and no white space can reach over an earlier separator word), and
// it begins at the white space before that word, or at the list word right
// before that white space.
std::optional<std::pair<std::size_t, std::size_t>> find_ref_separator(std::u32string_view t) {
  for (std::size_t q = 0; q < t.size(); ++q) {
    const bool word = std::any_of(REF_SEPARATOR_WORDS.begin(), REF_SEPARATOR_WORDS.end(),
                                  [&](std::u32string_view w) { return at(t, q, w); });
    if (!word) continue;
    std::size_t j = q + 2;  // every separator word is two characters long
    while (j < t.size() && base::is_space(t[j])) ++j;
    if (j < t.size() && is_colon(t[j])) {
      std::size_t start = q;
      while (start > 0 && base::is_space(t[start - 1])) --start;
      for (std::u32string_view list_word : REF_LIST_WORDS) {
        if (start >= list_word.size() && at(t, start - list_word.size(), list_word)) {
          start -= list_word.size();
          break;
        }
      }
      return std::make_pair(start, j + 1);
    }
    // No separator word starts inside the white space just passed over.
    q = j - 1;
  }
  return std::nullopt;
}

// Writes every key of `record` into the entry `key` of `cats`, replacing
// values there (nulls too) and appending new keys; a missing entry becomes
// a copy of `record`. A spacing that `record` states replaces the one the
// entry holds in the other unit: lines would win over the points of a
// later comment.
void merge_into(Json& cats, std::string_view key, const LevelSpec& record) {
  const std::string k(key);
  auto it = cats.find(k);
  if (it == cats.end() || !it->is_object()) {
    cats[k] = record.json();
    return;
  }
  constexpr std::array<std::array<std::string_view, 2>, 2> UNITS_OF_A_SIDE = {{
      {profile::key::BEFORE_LINES, profile::key::BEFORE_PT},
      {profile::key::AFTER_LINES, profile::key::AFTER_PT},
  }};
  for (const auto& [lines, points] : UNITS_OF_A_SIDE) {
    if (record.contains(lines)) it->erase(std::string(points));
    if (record.contains(points)) it->erase(std::string(lines));
  }
  for (const auto& [name, value] : record.json().items()) (*it)[name] = value;
}

void merge_parsed(Json& cats, std::string_view key, std::string_view text) {
  const LevelSpec record = parse_comment_spec(text);
  if (!record.empty()) merge_into(cats, key, record);
}

}  // namespace

Json CommentSpecs::to_json() const {
  Json j = Json::object();
  j["cats"] = cats;
  j["page"] = page ? page->to_json() : Json(nullptr);
  j["count"] = count;
  return j;
}

std::pair<std::optional<std::string>, std::string> split_reference_comment(
    std::optional<std::string_view> text) {
  const std::string_view s = text.value_or(std::string_view{});
  const std::u32string t = base::to_u32(s);
  const auto found = find_ref_separator(t);
  if (!found) return {std::nullopt, std::string(s)};
  std::u32string_view head(t.data(), found->first);
  while (!head.empty() && HEADING_TRAILERS.find(head.back()) != std::u32string_view::npos) {
    head.remove_suffix(1);
  }
  const std::string content = base::to_utf8(std::u32string_view(t).substr(found->second));
  return {base::to_utf8(head), std::string(base::strip(content))};
}

std::string_view categorize_comment(std::optional<std::string_view> text) {
  const std::string_view t = text.value_or(std::string_view{});
  const std::string_view head = base::cp_prefix(t, COMMENT_HEAD_CHARS);
  for (const CommentCat& row : COMMENT_CATS) {
    if (head.find(row.token) != std::string_view::npos) return row.key;
  }
  for (const CommentCat& row : COMMENT_CATS) {
    if (t.find(row.token) != std::string_view::npos) return row.key;
  }
  return profile::category::MISC;
}

CommentSpecs extract_comment_specs(const std::vector<CommentRecord>& comments_list) {
  CommentSpecs specs;
  for (const CommentRecord& record : comments_list) {
    const std::string_view text = record.text;
    const std::string_view cat = categorize_comment(text);
    if (cat == profile::category::PAGE) {
      specs.page = parse_page_spec(text);
      continue;
    }
    if (cat == profile::category::MISC) continue;
    if (cat == profile::category::REFERENCE) {
      const auto [heading, content] = split_reference_comment(text);
      if (heading && !heading->empty()) {
        merge_parsed(specs.cats, profile::category::REFERENCE_HEADING, *heading);
        if (!content.empty()) merge_parsed(specs.cats, profile::category::REFERENCE, content);
        continue;
      }
    }
    merge_parsed(specs.cats, cat, text);
  }
  specs.count = static_cast<std::int64_t>(comments_list.size());
  return specs;
}

}  // namespace dvn::thesis
