#include "dvn/core/thesis/comment_specs.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/thesis/heuristics.hpp"
#include "dvn/core/thesis/page_lines.hpp"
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

namespace cat = profile::category;

// The title of a structural page and the category of its content.
struct PagePair {
  std::string_view title;
  std::string_view content;
};
constexpr std::array<PagePair, 5> PAGE_PAIRS = {{
    {cat::REFERENCE_HEADING, cat::REFERENCE},
    {cat::ABSTRACT_TITLE, cat::ABSTRACT},
    {cat::EN_ABSTRACT_TITLE, cat::EN_ABSTRACT},
    {cat::ACK_TITLE, cat::ACK},
    {cat::APPENDIX_TITLE, cat::APPENDIX},
}};

const PagePair* page_pair_of(std::string_view category) {
  for (const PagePair& pair : PAGE_PAIRS) {
    if (pair.title == category || pair.content == category) return &pair;
  }
  return nullptr;
}

// The category of a structural title's role category, or empty.
std::string_view title_category(std::string_view title) {
  if (title == "abstract") return cat::ABSTRACT_TITLE;
  if (title == "en_abstract") return cat::EN_ABSTRACT_TITLE;
  if (title == "ack") return cat::ACK_TITLE;
  if (title == "appendix") return cat::APPENDIX_TITLE;
  if (title == "contents") return cat::TOC;
  if (title == "keywords") return cat::KEYWORDS;
  if (title == "en_keywords") return cat::EN_KEYWORDS;
  return {};
}

// The category of the content of a structural page (ParagraphRole::page).
std::string_view page_category(std::string_view page) {
  if (page == "abstract") return cat::ABSTRACT;
  if (page == "en_abstract") return cat::EN_ABSTRACT;
  if (page == "ack") return cat::ACK;
  if (page == "appendix") return cat::APPENDIX;
  if (page == "keywords") return cat::KEYWORDS;
  if (page == "en_keywords") return cat::EN_KEYWORDS;
  return {};
}

// Whether a comment whose words give the category `words` states the
// requirement of the paragraph it marks, of category `anchored`. A heading
// or a title: always (a school likens its 参考文献 title to a chapter
// heading, 「一级标题……二号」, and means the title). Prose, entries and
// captions: only where the words name no category, as a school sets a
// comment on footnotes (they have no paragraph in the text), a figure
// caption or the keywords on the sample text nearest to them. The margins,
// the footnotes and the conclusion title are never a paragraph's.
bool marks_its_paragraph(std::string_view anchored, std::string_view words) {
  if (anchored.empty()) return false;
  if (words == cat::PAGE || words == cat::FOOTNOTE || words == cat::CONCLUSION) return false;
  constexpr std::array<std::string_view, 13> TITLES = {cat::H1,
                                                       cat::H2,
                                                       cat::H3,
                                                       cat::ABSTRACT_TITLE,
                                                       cat::EN_ABSTRACT_TITLE,
                                                       cat::ACK_TITLE,
                                                       cat::APPENDIX_TITLE,
                                                       cat::TOC,
                                                       cat::REFERENCE_HEADING,
                                                       cat::KEYWORDS,
                                                       cat::EN_KEYWORDS,
                                                       cat::KEYWORDS_TITLE,
                                                       cat::EN_KEYWORDS_TITLE};
  if (std::find(TITLES.begin(), TITLES.end(), anchored) != TITLES.end()) return true;
  return words == cat::MISC;
}

bool states_hanging_indent(const LevelSpec& record) {
  return record.contains(profile::key::HANGING_CM) ||
         record.contains(profile::key::HANGING_CHARS) ||
         record.contains(profile::key::HANGING_TIERS);
}

// The aspect a key of a requirement map belongs to: the keys that state
// one property together share their first key's name.
std::string_view aspect_of(std::string_view key) {
  if (key == profile::key::SZ) return profile::key::SIZE;
  if (key == profile::key::INDENT_CHARS || key == profile::key::INDENT_TYPE) return "indent";
  if (key == profile::key::BEFORE_PT || key == profile::key::BEFORE_LINES) return "before";
  if (key == profile::key::AFTER_PT || key == profile::key::AFTER_LINES) return "after";
  if (key == profile::key::LINE_RULE || key == profile::key::LINE_VAL) return "line";
  return key;
}

// What one comment states of one category.
struct Contribution {
  std::string category;
  LevelSpec record;
  std::size_t comment = 0;
  // The marked paragraph's distance from the category's first paragraph;
  // nullopt where either is unknown.
  std::optional<std::size_t> distance;
};

constexpr std::size_t FAR = std::numeric_limits<std::size_t>::max();

// The keys of `record` that state `aspect`, in its order; the empty map
// where it states none.
Json aspect_value(const LevelSpec& record, std::string_view aspect) {
  Json out = Json::object();
  for (const auto& [name, value] : record.json().items()) {
    if (aspect_of(name) == aspect) out[name] = value;
  }
  return out;
}

// The form in which two values of one aspect are compared: a size by its
// half-points where it has them (小四 and 12pt agree).
std::string vote_of(const Json& value, std::string_view aspect) {
  if (aspect == profile::key::SIZE) {
    if (const Json* sz = base::json_get(value, profile::key::SZ); sz != nullptr && !sz->is_null()) {
      return "sz:" + base::dump_json(*sz, -1);
    }
  }
  return base::dump_json(value, -1);
}

bool complete(const Json& value) {
  for (const auto& [name, item] : value.items()) {
    if (item.is_null()) return false;
  }
  return true;
}

// Whether contribution `a` comes before `b` where their values hold as
// many comments: the nearer one, then the later one.
bool preferred(const Contribution& a, const Contribution& b) {
  const std::size_t da = a.distance.value_or(FAR);
  const std::size_t db = b.distance.value_or(FAR);
  if (da != db) return da < db;
  return a.comment > b.comment;
}

// The comments of one category combined aspect by aspect (see
// extract_comment_specs), with the disputes found.
Json combine(const std::vector<const Contribution*>& parts, const std::vector<CommentRecord>& list,
             const CommentPlaces& places, std::vector<CommentDispute>& disputes) {
  // The aspects in the order in which the comments first state them.
  std::vector<std::string> aspects;
  for (const Contribution* part : parts) {
    for (const auto& [name, value] : part->record.json().items()) {
      const std::string aspect(aspect_of(name));
      if (std::find(aspects.begin(), aspects.end(), aspect) == aspects.end()) {
        aspects.push_back(aspect);
      }
    }
  }
  Json out = Json::object();
  for (const std::string& aspect : aspects) {
    struct Vote {
      const Contribution* part;
      Json value;
      std::string key;
    };
    std::vector<Vote> votes;
    for (const Contribution* part : parts) {
      Json value = aspect_value(part->record, aspect);
      if (value.empty()) continue;
      std::string key = vote_of(value, aspect);
      votes.push_back(Vote{part, std::move(value), std::move(key)});
    }
    const bool any_complete =
        std::any_of(votes.begin(), votes.end(), [](const Vote& v) { return complete(v.value); });
    if (any_complete) {
      std::erase_if(votes, [](const Vote& v) { return !complete(v.value); });
    }
    // The values by the number of comments that state them.
    std::vector<std::pair<std::string, std::size_t>> counts;
    for (const Vote& v : votes) {
      auto it = std::find_if(counts.begin(), counts.end(),
                             [&](const auto& c) { return c.first == v.key; });
      if (it == counts.end()) {
        counts.emplace_back(v.key, 1);
      } else {
        ++it->second;
      }
    }
    std::size_t most = 0;
    std::size_t holders = 0;
    for (const auto& [key, n] : counts) {
      if (n > most) {
        most = n;
        holders = 1;
      } else if (n == most) {
        ++holders;
      }
    }
    const auto count_of = [&](const std::string& key) {
      return std::find_if(counts.begin(), counts.end(),
                          [&](const auto& c) { return c.first == key; })
          ->second;
    };
    const Vote* taken = nullptr;
    for (const Vote& v : votes) {
      if (count_of(v.key) != most) continue;
      if (taken == nullptr || preferred(*v.part, *taken->part)) taken = &v;
    }
    for (const auto& [name, value] : taken->value.items()) out[name] = value;
    if (counts.size() < 2) continue;

    CommentDispute dispute;
    dispute.category = parts.front()->category;
    dispute.aspect = aspect;
    dispute.by_majority = holders == 1;
    dispute.taken = taken->value;
    for (const Vote& v : votes) {
      const CommentRecord& record = list[v.part->comment];
      CommentDispute::Statement statement;
      statement.id = record.id;
      statement.text = record.text;
      if (record.id) {
        if (const auto place = places.by_id.find(*record.id); place != places.by_id.end()) {
          statement.paragraph = place->second.text;
        }
      }
      statement.value = v.value;
      statement.taken = v.key == taken->key;
      dispute.statements.push_back(std::move(statement));
    }
    disputes.push_back(std::move(dispute));
  }
  return out;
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

std::string_view anchor_category(const ParagraphRole& role, std::string_view text) {
  if (is_keywords_line(text)) {
    return normalise_keyword_text(text).starts_with(normalise_keyword_text("关键词"))
               ? cat::KEYWORDS
               : cat::EN_KEYWORDS;
  }
  switch (role.role) {
    case Role::structural_title:
      return title_category(role.category);
    case Role::reference_heading:
      return cat::REFERENCE_HEADING;
    case Role::heading:
      // A title is a title whatever its style.
      if (is_reference_heading(text)) return cat::REFERENCE_HEADING;
      if (const auto title = classify_structural_title(text)) return title_category(*title);
      if (role.level == 1) return cat::H1;
      if (role.level == 2) return cat::H2;
      if (role.level == 3) return cat::H3;
      return {};
    case Role::body:
    case Role::body_equation:
      // A numbered line read as prose (a chapter line among others) is no
      // sample of the body: what its comment states is left to its words.
      if (role.number_level) return {};
      if (!role.page.empty()) return page_category(role.page);
      return role.region == Region::body ? cat::BODY : std::string_view();
    case Role::reference_entry:
      return cat::REFERENCE;
    case Role::appendix_content:
      return cat::APPENDIX;
    case Role::caption:
      if (role.category == cat::FIGURE) return cat::FIGURE;
      if (role.category == cat::TABLE) return cat::TABLE;
      if (role.category == cat::FIGURE_NOTE) return cat::FIGURE_NOTE;
      if (role.category == cat::TABLE_NOTE) return cat::TABLE_NOTE;
      return {};
    default:
      return {};
  }
}

CommentPlaces comment_places(pugi::xml_node root, const docxutils::DocumentScan& scan,
                             const ThesisRoles& roles) {
  if (roles.paragraphs.size() != scan.paras.size() || scan.facts.size() != scan.paras.size()) {
    throw std::invalid_argument("comment_places: the roles are not those of the scan");
  }
  const auto text_of = [&](std::size_t i) {
    const docxutils::ParagraphScan& f = scan.facts[i];
    return base::strip(f.holds_text_box ? f.own_text : f.text);
  };
  CommentPlaces out;
  std::vector<std::string_view> categories(scan.paras.size());
  for (std::size_t i = 0; i < scan.paras.size(); ++i) {
    categories[i] = anchor_category(roles.paragraphs[i], text_of(i));
    if (!categories[i].empty()) out.first_paragraph.emplace(std::string(categories[i]), i);
  }
  for (const auto& [id, paragraph] : docxutils::comment_anchors(root, scan.paras)) {
    out.by_id.emplace(id, CommentPlaces::Place{paragraph, categories[paragraph],
                                               std::string(text_of(paragraph))});
  }
  return out;
}

Json CommentDispute::to_json() const {
  Json j = Json::object();
  j["category"] = category;
  j["aspect"] = aspect;
  j["rule"] = by_majority ? "majority" : "nearest";
  j["taken"] = taken;
  Json list = Json::array();
  for (const Statement& s : statements) {
    Json item = Json::object();
    item["id"] = s.id ? Json(*s.id) : Json(nullptr);
    item["text"] = s.text;
    item["paragraph"] = s.paragraph ? Json(*s.paragraph) : Json(nullptr);
    item["value"] = s.value;
    item["taken"] = s.taken;
    list.push_back(std::move(item));
  }
  j["comments"] = std::move(list);
  return j;
}

Json CommentSpecs::disputes_json() const {
  Json out = Json::array();
  for (const CommentDispute& d : disputes) out.push_back(d.to_json());
  return out;
}

CommentSpecs extract_comment_specs(const std::vector<CommentRecord>& comments_list,
                                   const CommentPlaces& places) {
  CommentSpecs specs;
  std::vector<Contribution> parts;
  for (std::size_t i = 0; i < comments_list.size(); ++i) {
    const CommentRecord& record = comments_list[i];
    const std::string_view text = record.text;
    const std::string_view words = categorize_comment(text);
    if (words == cat::PAGE) {
      specs.page = parse_page_spec(text);
      continue;
    }
    const CommentPlaces::Place* place = nullptr;
    if (record.id) {
      const auto it = places.by_id.find(*record.id);
      if (it != places.by_id.end() && marks_its_paragraph(it->second.category, words)) {
        place = &it->second;
      }
    }
    const auto add = [&](std::string_view category, std::string_view part) {
      LevelSpec parsed = parse_comment_spec(part);
      if (parsed.empty()) return;
      Contribution c{std::string(category), std::move(parsed), i, std::nullopt};
      const auto first = places.first_paragraph.find(category);
      if (place != nullptr && first != places.first_paragraph.end()) {
        c.distance = place->paragraph > first->second ? place->paragraph - first->second
                                                      : first->second - place->paragraph;
      }
      parts.push_back(std::move(c));
    };
    if (place != nullptr) {
      // The comment states the requirement of the paragraph it marks.
      const std::string_view category = place->category;
      if (const PagePair* pair = page_pair_of(category)) {
        const auto [heading, content] = split_reference_comment(text);
        if (heading && heading->empty()) {
          add(pair->content, text);
          continue;
        }
        if (heading) {
          add(pair->title, *heading);
          if (!content.empty()) add(pair->content, content);
          continue;
        }
      }
      // A hanging indent is no title's: on the reference title, such a
      // comment describes the entries under it.
      if (category == cat::REFERENCE_HEADING && states_hanging_indent(parse_comment_spec(text))) {
        add(cat::REFERENCE, text);
        continue;
      }
      add(category, text);
      continue;
    }
    if (words == cat::MISC) continue;
    if (words == cat::REFERENCE) {
      const auto [heading, content] = split_reference_comment(text);
      if (heading && !heading->empty()) {
        add(cat::REFERENCE_HEADING, *heading);
        if (!content.empty()) add(cat::REFERENCE, content);
        continue;
      }
    }
    add(words, text);
  }
  // The categories in the order in which they were first given.
  std::vector<std::string> order;
  for (const Contribution& c : parts) {
    if (std::find(order.begin(), order.end(), c.category) == order.end()) {
      order.push_back(c.category);
    }
  }
  for (const std::string& category : order) {
    std::vector<const Contribution*> of_category;
    for (const Contribution& c : parts) {
      if (c.category == category) of_category.push_back(&c);
    }
    specs.cats[category] = combine(of_category, comments_list, places, specs.disputes);
  }
  specs.count = static_cast<std::int64_t>(comments_list.size());
  return specs;
}

}  // namespace dvn::thesis
