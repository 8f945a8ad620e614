/*
 * Replaces the text of a paragraph by editing its runs in place instead of building the paragraph
 * anew. set_para_text first checks the paragraph and sorts its direct runs into text runs and
 * comment-reference runs, then picks and places one target run, empties the text runs and writes a
 * single w:t into the target. The check has to come before the first edit, so that a refused
 * paragraph is left as it was.
 */
#include "dvn/core/ref_reformat/para_text.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/ref_reformat/plan.hpp"

namespace dvn::ref_reformat {
namespace {

using docxutils::is;
using docxutils::WR;

// The run content that stands for text: what the new text replaces.
bool is_text_content(pugi::xml_node c) {
  return is(c, WR + "t") || is(c, WR + "tab") || is(c, WR + "br") || is(c, WR + "cr");
}

bool holds_text(pugi::xml_node run) {
  for (pugi::xml_node c : docxutils::element_children(run)) {
    if (is_text_content(c)) return true;
  }
  return false;
}

// Also true for a run without any child. A rendered page break or another leftover child keeps the
// run in the paragraph.
bool only_properties_left(pugi::xml_node run) {
  for (pugi::xml_node c : docxutils::element_children(run)) {
    if (!is(c, WR + "rPr")) return false;
  }
  return true;
}

// The characters that a run's text content stands for: those of its w:t
// and one for each tab or break.
std::size_t text_length(pugi::xml_node run) {
  // Counts code points, not bytes: "中文" counts 2 and "abc" 3, although the first takes 6 bytes in
  // UTF-8.
  std::size_t n = 0;
  for (pugi::xml_node c : docxutils::element_children(run)) {
    if (is(c, WR + "t")) {
      n += base::cp_length(docxutils::text_of(c));
    } else if (is_text_content(c)) {
      ++n;
    }
  }
  return n;
}

// The run that holds most of the text, the first of those that hold as
// much.
pugi::xml_node largest_text_run(const std::vector<pugi::xml_node>& runs) {
  pugi::xml_node best;
  std::size_t most = 0;
  for (pugi::xml_node run : runs) {
    const std::size_t n = text_length(run);
    // `!best` accepts the first run even at length 0, as with an empty w:t, so a non-empty list
    // always gives a run. The strict comparison keeps the earlier of equals: lengths 3, 7, 7 give
    // the second run.
    if (!best || n > most) {
      best = run;
      most = n;
    }
  }
  return best;
}

bool is_space_char(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool needs_preserved_space(std::string_view text) noexcept {
  if (text.empty()) return false;
  if (is_space_char(text.front()) || is_space_char(text.back())) return true;
  return text.find_first_of("\t\n\r") != std::string_view::npos ||
         text.find("  ") != std::string_view::npos;
}

void set_para_text(pugi::xml_node paragraph, std::string_view text) {
  if (!is(paragraph, WR + "p")) {
    throw std::invalid_argument("set_para_text: the node is no w:p paragraph");
  }
  if (const pugi::xml_node blocker = first_untouchable(paragraph)) {
    throw std::invalid_argument("set_para_text: the paragraph holds " +
                                std::string(blocker.name()) + ", which a new text would lose");
  }

  std::vector<pugi::xml_node> text_runs;
  std::vector<pugi::xml_node> references_before;  // comment references before the first text run
  pugi::xml_node first_reference;
  for (pugi::xml_node run : docxutils::children(paragraph, WR + "r")) {
    if (docxutils::child(run, WR + "commentReference")) {
      if (!first_reference) first_reference = run;
      if (text_runs.empty()) references_before.push_back(run);
    } else if (holds_text(run)) {
      text_runs.push_back(run);
    }
  }

  pugi::xml_node target;
  if (text_runs.empty()) {
    target = docxutils::insert_ordered(paragraph, WR + "r");
    if (first_reference) docxutils::move_before(target, first_reference);
    // The new run already stands before these references; moving them behind it would pull them
    // away from the marks around them.
    references_before.clear();
  } else {
    target = largest_text_run(text_runs);
    // The move comes before the removals below, because the first text run is the anchor and may
    // itself be removed.
    if (target != text_runs.front()) docxutils::move_before(target, text_runs.front());
    for (pugi::xml_node run : text_runs) {
      for (pugi::xml_node c : docxutils::element_children(run)) {
        if (is_text_content(c)) docxutils::remove(c);
      }
      // The target may be down to its w:rPr as well, but it must stay to take the new w:t.
      if (run != target && only_properties_left(run)) docxutils::remove(run);
    }
  }

  pugi::xml_node t = docxutils::insert_ordered(target, WR + "t");
  if (needs_preserved_space(text)) docxutils::set_attr(t, docxutils::XMLR + "space", "preserve");
  docxutils::set_text(t, text);

  pugi::xml_node after = target;
  // `after` advances with each move, which keeps the order: references A, B end up as target, A,
  // B; moving each behind the target would reverse them.
  for (pugi::xml_node run : references_before) after = docxutils::move_after(run, after);
}

}  // namespace dvn::ref_reformat
