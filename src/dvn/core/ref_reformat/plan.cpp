/*
 * Decides for one reference entry whether its paragraph can take the new text, and words the
 * outcome. plan_entry compares the old and new text, then runs the paragraph checks in a fixed
 * order, the first hit giving the reason; comment_text and report_note turn the resulting plan
 * into the Word comment and the report line. Nothing here modifies the document. A rewrite is
 * planned only when first_untouchable finds nothing, which is also what set_para_text demands
 * before it edits.
 */
#include "dvn/core/ref_reformat/plan.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::ref_reformat {
namespace {

using docxutils::W;

// Paragraph children that carry no text of their own, besides w:pPr and
// w:r.
constexpr std::array<std::string_view, 8> TEXTLESS_MARKS = {
    "proofErr", "bookmarkStart",     "bookmarkEnd",     "permStart",
    "permEnd",  "commentRangeStart", "commentRangeEnd", "pPr"};

// Run children whose content a rewrite replaces by the new text.
constexpr std::array<std::string_view, 6> PLAIN_RUN_CONTENT = {
    "rPr", "t", "tab", "br", "cr", "lastRenderedPageBreak"};

// Run children that stand for text.
constexpr std::array<std::string_view, 4> TEXT_CONTENT = {"t", "tab", "br", "cr"};

// Marks of tracked changes inside properties.
constexpr std::array<std::string_view, 12> TRACKED = {"ins",
                                                      "del",
                                                      "moveFrom",
                                                      "moveTo",
                                                      "moveFromRangeStart",
                                                      "moveFromRangeEnd",
                                                      "moveToRangeStart",
                                                      "moveToRangeEnd",
                                                      "pPrChange",
                                                      "rPrChange",
                                                      "sectPrChange",
                                                      "numberingChange"};

// Compares namespace and local name, so the prefix a document binds to the namespace does not
// matter, and a "t" of another namespace does not match.
template <std::size_t N>
bool w_named(pugi::xml_node node, const std::array<std::string_view, N>& names) {
  if (docxutils::namespace_uri(node) != W) return false;
  return std::find(names.begin(), names.end(), docxutils::local_name(node)) != names.end();
}

// The first tracked change below `props` (a w:pPr or w:rPr), or null.
pugi::xml_node tracked_change_in(pugi::xml_node props) {
  pugi::xml_node found;
  docxutils::walk_elements(props, [&](pugi::xml_node e) {
    if (w_named(e, TRACKED)) found = e;
    // A false result ends the walk, so `found` keeps the first change in document order.
    return !found;
  });
  return found;
}

// The first child of the run `r` that stands in the way of a rewrite.
pugi::xml_node untouchable_in_run(pugi::xml_node r) {
  // Whether a comment reference stands in the way is known only after the last child, since text
  // may follow it. A run of w:rPr and w:commentReference passes; one that also has a w:t returns
  // the reference. A child outside the plain content is returned at once.
  bool text = false;
  pugi::xml_node reference;
  for (pugi::xml_node c : docxutils::element_children(r)) {
    if (docxutils::is(c, docxutils::WR + "commentReference")) {
      reference = c;
      continue;
    }
    if (!w_named(c, PLAIN_RUN_CONTENT)) return c;
    if (docxutils::local_name(c) == "rPr") {
      if (pugi::xml_node change = tracked_change_in(c)) return change;
    } else if (docxutils::local_name(c) != "lastRenderedPageBreak") {
      text = true;
    }
  }
  // A comment reference is kept as it is; text beside it would be doubled.
  return text ? reference : pugi::xml_node();
}

const base::Regex& number_mark() {
  static const base::Regex re(R"(^\s*\[\d+\]\s*)");
  return re;
}

}  // namespace

bool text_changed(const RefResult& result) {
  const std::string body = number_mark().sub("", result.new_text, 1);
  // The old text is compared without a number mark, so the mark comes off the new text first: "[7]
  // A. B[M]." against "A. B[M]." is unchanged. Only the leading mark goes; a bracketed number
  // later in the body still counts.
  return base::strip(body) != base::strip(result.old);
}

pugi::xml_node first_untouchable(pugi::xml_node paragraph) {
  for (pugi::xml_node c : docxutils::element_children(paragraph)) {
    if (docxutils::is(c, docxutils::WR + "r")) {
      if (pugi::xml_node in_run = untouchable_in_run(c)) return in_run;
    } else if (!w_named(c, TEXTLESS_MARKS)) {
      return c;
    } else if (docxutils::local_name(c) == "pPr") {
      // w:pPr is among the allowed marks, but its subtree can record changed properties or an
      // inserted or deleted paragraph mark, so it is searched at any depth.
      if (pugi::xml_node change = tracked_change_in(c)) return change;
    }
  }
  return {};
}

pugi::xml_node page_or_column_break(pugi::xml_node paragraph) {
  for (pugi::xml_node run : docxutils::children(paragraph, docxutils::WR + "r")) {
    for (pugi::xml_node br : docxutils::children(run, docxutils::WR + "br")) {
      // A w:br without a type is an ordinary line break and gives "", which does not match.
      // first_untouchable lets every w:br pass, so this check alone keeps a page or column break
      // from being replaced by text.
      const std::string_view type = docxutils::attr(br, docxutils::WR + "type").value_or("");
      if (type == "page" || type == "column") return br;
    }
  }
  return {};
}

bool runs_differ_in_look(pugi::xml_node paragraph) {
  using docxutils::WR;
  // An on/off property is off when its element is absent and on when the element has no w:val;
  // "false", "0" and "off" turn it off explicitly.
  const auto on = [](pugi::xml_node props, std::string_view name) {
    const pugi::xml_node e = docxutils::child(props, WR + name);
    if (!e) return false;
    const std::string_view val = docxutils::attr(e, WR + "val").value_or("true");
    return val != "false" && val != "0" && val != "off";
  };
  std::optional<std::string> first;
  for (pugi::xml_node run : docxutils::children(paragraph, WR + "r")) {
    bool text = false;
    for (pugi::xml_node c : docxutils::element_children(run)) {
      if (w_named(c, TEXT_CONTENT)) text = true;
    }
    if (!text) continue;
    const pugi::xml_node props = docxutils::child(run, WR + "rPr");
    // The look is one string to compare: a hidden superscript run gives "v-superscript", a plain
    // one "--baseline". An explicit "baseline" equals a missing value, so those two runs agree.
    std::string look = on(props, "vanish") ? "v" : "-";
    look += on(props, "specVanish") ? "s" : "-";
    look +=
        docxutils::attr(docxutils::child(props, WR + "vertAlign"), WR + "val").value_or("baseline");
    if (!first) {
      first = look;
    } else if (*first != look) {
      // Comparing with the first text run is enough: if every later run equals it, they all equal
      // each other.
      return true;
    }
  }
  return false;
}

EntryPlan plan_entry(std::span<const pugi::xml_node> paragraphs, const RefResult& result,
                     bool shared) {
  // Checked before the comparison of texts, so an empty span throws even for an unchanged entry.
  if (paragraphs.empty()) throw std::invalid_argument("plan_entry: an entry has no paragraph");
  if (!text_changed(result)) {
    // The paragraph's content is not examined here, since no text would be replaced: an unchanged
    // entry with a hyperlink and a hint gets unchanged_hint, not rich_content.
    if (result.warn) return {EntryAction::comment, CommentReason::unchanged_hint};
    return {EntryAction::keep, CommentReason::none};
  }
  const pugi::xml_node p = paragraphs.front();
  // The order decides which reason is told when several hold: a shared paragraph with a hyperlink
  // gives several_entries. Looking only at the first paragraph below is enough because an entry of
  // more than one has returned by then.
  if (shared) return {EntryAction::comment, CommentReason::several_entries};
  if (paragraphs.size() > 1) return {EntryAction::comment, CommentReason::continued};
  if (first_untouchable(p)) return {EntryAction::comment, CommentReason::rich_content};
  if (page_or_column_break(p)) return {EntryAction::comment, CommentReason::page_break};
  if (runs_differ_in_look(p)) return {EntryAction::comment, CommentReason::mixed_look};
  return {EntryAction::rewrite, CommentReason::none};
}

std::optional<std::string> comment_text(const EntryPlan& plan, const RefResult& result) {
  switch (plan.action) {
    case EntryAction::keep:
      return std::nullopt;
    case EntryAction::rewrite:
      return result.warn ? *result.warn : std::string(CLEAN_NOTE);
    case EntryAction::comment:
      break;
  }
  // plan_entry gives this reason only with a hint present; the empty string covers a plan put
  // together elsewhere. No suggestion follows, as the text is already the new one.
  if (plan.reason == CommentReason::unchanged_hint) return result.warn.value_or("");
  std::string text = result.warn ? *result.warn + "；" : std::string();
  return text + std::string(SUGGEST_PREFIX) + result.new_text;
}

std::optional<std::string_view> report_note(const EntryPlan& plan) {
  if (plan.action != EntryAction::comment) return std::nullopt;
  switch (plan.reason) {
    case CommentReason::rich_content:
      return NOTE_RICH_CONTENT;
    case CommentReason::continued:
      return NOTE_CONTINUED;
    case CommentReason::page_break:
      return NOTE_PAGE_BREAK;
    case CommentReason::mixed_look:
      return NOTE_MIXED_LOOK;
    case CommentReason::several_entries:
      return NOTE_SEVERAL_ENTRIES;
    // unchanged_hint ends here and gets no note, because the notes tell of a suggested change and
    // such an entry has none.
    default:
      return std::nullopt;
  }
}

}  // namespace dvn::ref_reformat
