/*
 * Finds the paragraphs that belong to tables and pictures by looking outward from each table or
 * picture to its nearest paragraphs with text, then testing their wording. claim_captions first
 * computes the text and the neighbours of every flow entry, then walks the flow once and records
 * claims in an insertion-ordered map. The wording tests strip their input themselves, so they can
 * also be called on raw text.
 */
#include "dvn/core/thesis/captions.hpp"

#include "dvn/base/ordered_map.hpp"
#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"

namespace dvn::thesis {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Patterns {
  base::Regex table{CAP_TABLE_RE, {.ignore_case = true}};
  base::Regex figure{CAP_FIGURE_RE, {.ignore_case = true}};
  base::Regex en_table{EN_TBL_START_RE, {.ignore_case = true}};
  base::Regex en_figure{EN_FIG_START_RE, {.ignore_case = true}};
  base::Regex subfigures{SUBFIGURE_LABELS_RE};
};

// The expressions are compiled on the first call and shared by later ones.
const Patterns& patterns() {
  static const Patterns compiled;
  return compiled;
}

bool caption_text(std::string_view text, const base::Regex& re) {
  const std::string_view t = base::strip(text);
  return !t.empty() && re.match(t).has_value();
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool is_table_caption_text(std::string_view text) { return caption_text(text, patterns().table); }

bool is_figure_caption_text(std::string_view text) { return caption_text(text, patterns().figure); }

bool is_subfigure_labels_text(std::string_view text) {
  return caption_text(text, patterns().subfigures);
}

std::optional<std::string_view> classify_after_caption(std::string_view text, bool is_table) {
  const std::string_view t = base::strip(text);
  if (t.empty()) return std::nullopt;
  if (is_table) {
    // Caption wording is tested before the note keywords, so a line such as "续表1 注：…" counts as
    // TABLE although it contains a keyword.
    if (patterns().en_table.match(t) || starts_with(t, "续表") || starts_with(t, "续 表")) {
      return caption_category::TABLE;
    }
  } else if (patterns().en_figure.match(t)) {
    return caption_category::FIGURE;
  }
  for (std::string_view keyword : NOTE_KEYWORDS) {
    if (t.find(keyword) != std::string_view::npos) {
      return is_table ? caption_category::TABLE_NOTE : caption_category::FIGURE_NOTE;
    }
  }
  return std::nullopt;
}

std::vector<std::pair<std::size_t, std::string_view>> claim_captions(
    const docxutils::DocumentScan& scan) {
  const std::vector<docxutils::FlowItem>& flow = scan.flow;
  const std::size_t n = flow.size();
  // Entries that are not paragraphs keep an empty text, so the neighbour search passes over them
  // just as it does over blank paragraphs.
  std::vector<std::string_view> texts(n);
  for (std::size_t j = 0; j < n; ++j) {
    if (flow[j].kind == docxutils::FlowKind::p) {
      texts[j] = base::strip(scan.facts[flow[j].paragraph].text);
    }
  }
  // For each flow index its nearest neighbours with text, found once: a
  // run of tables or empty paragraphs costs no repeated searches.
  std::vector<std::size_t> prev(n, kNone);
  std::vector<std::size_t> next(n, kNone);
  // Each entry takes over its neighbour's answer when that neighbour has no text. For the flow
  // caption, blank, table, note (0 to 3), prev[2] takes prev[1], which is 0, and next[2] is 3. The
  // backward pass must run from the end for the same reason.
  for (std::size_t j = 1; j < n; ++j) prev[j] = texts[j - 1].empty() ? prev[j - 1] : j - 1;
  for (std::size_t j = n; j-- > 1;) next[j - 1] = texts[j].empty() ? next[j] : j;

  base::OrderedMap<std::size_t, std::string_view> claims;
  const auto claim = [&](std::size_t j, std::string_view category) {
    // Flow indices are turned into paragraph indices here, since the result is keyed by paragraph.
    claims.insert_or_assign(flow[j].paragraph, category);
  };
  for (std::size_t j = 0; j < n; ++j) {
    if (flow[j].kind == docxutils::FlowKind::tbl) {
      if (const std::size_t k = prev[j]; k != kNone && is_table_caption_text(texts[k])) {
        claim(k, caption_category::TABLE);
      }
      if (const std::size_t k = next[j]; k != kNone) {
        if (const auto c = classify_after_caption(texts[k], true)) claim(k, *c);
      }
    } else if (flow[j].kind == docxutils::FlowKind::p && scan.facts[flow[j].paragraph].picture) {
      std::size_t k = next[j];
      // The labels of the parts of a figure stand between it and its
      // caption, a line under all of its pictures or one under each (the
      // pictures between them hold no text): they are the caption's, when
      // a caption follows them.
      std::size_t labels_end = k;
      // For picture, "(a)", picture, "(b)", "图2-1" at 0 to 4, labels_end goes from 1 to 3 to 4.
      // The second picture then claims 3 and 4 again with the same category, which changes
      // nothing.
      while (labels_end != kNone && is_subfigure_labels_text(texts[labels_end])) {
        labels_end = next[labels_end];
      }
      if (labels_end != k && labels_end != kNone && is_figure_caption_text(texts[labels_end])) {
        // The loop leaves k on the caption, which the code below then claims. If no caption
        // follows the labels, k stays on the first label, fails the caption test and nothing is
        // claimed.
        for (; k != labels_end; k = next[k]) claim(k, caption_category::FIGURE);
      }
      if (k == kNone || !is_figure_caption_text(texts[k])) continue;
      claim(k, caption_category::FIGURE);
      if (const std::size_t k2 = next[k]; k2 != kNone) {
        if (const auto c = classify_after_caption(texts[k2], false)) claim(k2, *c);
      }
    }
  }
  return {claims.items().begin(), claims.items().end()};
}

}  // namespace dvn::thesis
