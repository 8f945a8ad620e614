/*
 * Chooses a template's heading style for a level and its body style by weighing style map entries
 * against the usage counts in TemplateParagraphs. For headings, paragraph styles are sorted into
 * kinds, and the counts decide only within the first kind that has any. For body text, the caller
 * supplies the candidates and gets back a position in that list.
 */
#include "dvn/core/format_profile/style_choice.hpp"

#include <algorithm>
#include <functional>

#include "dvn/core/format_profile/template_specs.hpp"
#include "dvn/core/thesis/builtin_heading.hpp"
#include "dvn/core/thesis/heading_style.hpp"
#include "dvn/core/thesis/heuristics.hpp"

namespace dvn::format_profile {

namespace {

// Of `ids`, the one with the highest `uses` (the first on a tie).
std::optional<std::string> most_used(const std::vector<std::string>& ids,
                                     const std::function<std::size_t(const std::string&)>& uses) {
  if (ids.empty()) return std::nullopt;
  std::size_t best = 0;
  std::size_t best_uses = uses(ids.front());
  for (std::size_t i = 1; i < ids.size(); ++i) {
    const std::size_t n = uses(ids[i]);
    // Strictly greater keeps the earlier id on a tie, so when all counts are 0 the first id is
    // returned.
    if (n > best_uses) {
      best = i;
      best_uses = n;
    }
  }
  return ids[best];
}

}  // namespace

std::optional<std::string> heading_record_style(int level, const docxutils::StyleMap& styles,
                                                const TemplateParagraphs& paragraphs) {
  const auto heading_uses = [&](const std::string& sid) { return paragraphs.use_of(sid).headings; };
  std::vector<std::string> builtin;
  std::vector<std::string> named;
  std::vector<std::string> outlined;
  for (const auto& [key, entry] : styles) {
    if (!key || key->empty()) continue;
    const std::string name = entry.name.value_or(std::string());
    if (!styles.is_paragraph_style(*key)) {
      // A character style named after a heading level stands for the
      // paragraph style it is linked to.
      const docxutils::StyleEntry* f = styles.find(*key);
      if (f != nullptr && f->kind == docxutils::StyleKind::character && f->link &&
          styles.is_paragraph_style(*f->link) && styles.contains(*f->link) &&
          thesis::has_heading_style_pattern(name) && style_level(*key, name) == level &&
          std::find(named.begin(), named.end(), *f->link) == named.end()) {
        // The linked style can also qualify by its own name on its own turn; a second entry is
        // harmless, as both have the same count.
        named.push_back(*f->link);
      }
      continue;
    }
    const std::string& sid = *key;
    if (thesis::builtin_heading_level(sid, &entry) == level) {
      builtin.push_back(sid);
    } else if (thesis::has_heading_style_pattern(name) && style_level(sid, name) == level) {
      named.push_back(sid);
    } else if (docxutils::style_outline_level(styles, sid) == level - 1) {
      // Outline levels start at 0, so level 1 looks for 0. More than half of the paragraphs with
      // text must be headings: 4 of 6 passes (8 > 6), 3 of 6 does not.
      const TemplateParagraphs::StyleUse& use = paragraphs.use_of(sid);
      if (use.headings > 0 && use.headings * 2 > use.with_text) outlined.push_back(sid);
    }
  }
  // The first non-empty kind settles the choice, even when no heading uses its styles and a later
  // kind's are used.
  for (const std::vector<std::string>* kind : {&builtin, &named, &outlined}) {
    if (!kind->empty()) return most_used(*kind, heading_uses);
  }
  return std::nullopt;
}

bool names_body_text(std::string_view sid, std::string_view name) {
  if (thesis::is_body_style_name(sid) || thesis::is_body_style_name(name)) return true;
  return thesis::normalise_keyword_text(name).ends_with("正文");
}

std::optional<std::size_t> choose_body(const std::vector<std::string>& candidates,
                                       const TemplateParagraphs& paragraphs) {
  if (candidates.empty()) return std::nullopt;
  using Count = std::size_t TemplateParagraphs::StyleUse::*;
  const auto best_by = [&](Count count) -> std::optional<std::size_t> {
    std::optional<std::size_t> best;
    std::size_t best_uses = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].empty()) continue;
      const std::size_t n = paragraphs.use_of(candidates[i]).*count;
      // Counts 3, 5, 5 give index 2, as >= lets the later one win; all zeros give nullopt, which
      // passes the choice on to the next count.
      if (n > 0 && n >= best_uses) {
        best = i;
        best_uses = n;
      }
    }
    return best;
  };
  if (auto by_prose = best_by(&TemplateParagraphs::StyleUse::prose)) return by_prose;
  if (auto by_all = best_by(&TemplateParagraphs::StyleUse::all)) return by_all;
  // This may be the position of an empty id, so the caller has to allow for that.
  return candidates.size() - 1;
}

}  // namespace dvn::format_profile
