#include "dvn/core/headings_fix/images.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "dvn/base/pynum.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/document_scan.hpp"
#include "dvn/core/docxutils/schema_order.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/paragraph.hpp"
#include "dvn/core/headings_fix/sections.hpp"
#include "dvn/core/profile/units.hpp"
#include "dvn/core/thesis/margins.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using base::Json;
using dx::AR;
using dx::PICR;
using dx::QName;
using dx::WPR;
using dx::WR;

constexpr std::size_t kExcerpt = 40;
constexpr std::string_view kNoText = "（图片段落）";
constexpr std::string_view kOld = "原始图片格式";
constexpr double kConf = 0.9;

// A value quoted in an error message, cut short so that a hostile document
// cannot blow the message up.
std::string quoted(std::string_view value) {
  constexpr std::size_t kShown = 32;
  std::string out = "\"" + std::string(base::cp_prefix(value, kShown));
  if (base::cp_length(value) > kShown) out += "…";
  return out + "\"";
}

// --- the text area ------------------------------------------------------------

// A section's twips attribute in EMU: nullopt when absent or empty.
std::optional<std::int64_t> section_emu(pugi::xml_node el, std::string_view attr_name,
                                        std::size_t section) {
  const std::optional<std::string_view> text = dx::attr(el, WR + attr_name);
  if (!text || text->empty()) return std::nullopt;
  const std::optional<std::int64_t> twips = base::py_int(*text);
  std::optional<std::int64_t> emu;
  if (twips) emu = profile::twips_to_emu(*twips);
  if (!emu) {
    throw dx::XmlError("section " + std::to_string(section) +
                       ": w:" + std::string(dx::local_name(el)) + "/@w:" + std::string(attr_name) +
                       " is not a usable whole number of twips: " + quoted(*text));
  }
  return emu;
}

// The left or right margin (`attr`) that the margin pass gives the
// section `sect`, in EMU; nullopt when the profile asks for none, or for 0.
std::optional<std::int64_t> required_margin_emu(const std::vector<thesis::RequiredMargin>& wants,
                                                std::string_view attr) {
  for (const thesis::RequiredMargin& want : wants) {
    if (want.side->attr != attr || want.twips == 0) continue;
    return profile::twips_to_emu(want.twips);
  }
  return std::nullopt;
}

// --- drawings -------------------------------------------------------------------

// The first element child of `parent` named `a` or `b`.
pugi::xml_node first_child_of(pugi::xml_node parent, QName a, QName b) {
  for (pugi::xml_node c : dx::element_children(parent)) {
    if (dx::is(c, a) || dx::is(c, b)) return c;
  }
  return {};
}

// The wp:inline or wp:anchor of a drawing that sizes it.
pugi::xml_node container(pugi::xml_node drawing) {
  return first_child_of(drawing, WPR + "inline", WPR + "anchor");
}

// How a drawing is named in error messages.
std::string drawing_name(pugi::xml_node holder) {
  const pugi::xml_node doc_pr = dx::child(holder, WPR + "docPr");
  std::string out = "drawing";
  if (const auto id = dx::attr(doc_pr, QName{{}, "id"})) out += " " + quoted(*id);
  if (const auto name = dx::attr(doc_pr, QName{{}, "name"})) out += " (" + quoted(*name) + ")";
  return out;
}

struct Size {
  std::int64_t cx;
  std::int64_t cy;
};

// The cx and cy of the wp:extent of `holder` (a wp:inline or wp:anchor):
// nullopt without the extent or without a non-empty cx and cy. Throws
// std::runtime_error when one is no whole number.
std::optional<Size> extent_size(pugi::xml_node holder) {
  const pugi::xml_node extent = dx::child(holder, WPR + "extent");
  const std::optional<std::string_view> cx = dx::attr(extent, QName{{}, "cx"});
  const std::optional<std::string_view> cy = dx::attr(extent, QName{{}, "cy"});
  if (!cx || !cy || cx->empty() || cy->empty()) return std::nullopt;
  const auto read = [&](std::string_view name, std::string_view text) {
    const std::optional<std::int64_t> value = base::py_int(text);
    if (!value) {
      throw dx::XmlError(drawing_name(holder) + ": wp:extent/@" + std::string(name) +
                         " is not a whole number of EMU: " + quoted(text));
    }
    return *value;
  };
  return Size{read("cx", *cx), read("cy", *cy)};
}

bool holds_picture(pugi::xml_node holder) {
  return static_cast<bool>(
      dx::child(dx::child(dx::child(holder, AR + "graphic"), AR + "graphicData"), PICR + "pic"));
}

// Whether the declared child order `order` has a place for `el`.
bool has_place(const dx::ChildOrder& order, pugi::xml_node el) {
  return std::any_of(order.slots.begin(), order.slots.end(), [&](const dx::ChildSlot& slot) {
    return !slot.name.local.empty() && dx::is(el, slot.name);
  });
}

// The elements reached from `start` through the chain of child names
// `steps`, each step through direct children only, in document order.
std::vector<pugi::xml_node> chain(pugi::xml_node start, std::initializer_list<QName> steps) {
  std::vector<pugi::xml_node> level{start};
  for (const QName& step : steps) {
    std::vector<pugi::xml_node> next;
    for (pugi::xml_node el : level) {
      for (pugi::xml_node c : dx::children(el, step)) next.push_back(c);
    }
    level = std::move(next);
  }
  return level;
}

// --- the walk -------------------------------------------------------------------

// The first element named `name` after `node` in document order, the
// subtree of `node` included, and within `scope`; null when there is none.
// The pass finds its next paragraph and drawing this way in the live tree,
// so that nothing it visits can have been removed with an anchor before.
pugi::xml_node next_named(pugi::xml_node node, pugi::xml_node scope, QName name) {
  pugi::xml_node cur = node;
  for (;;) {
    if (pugi::xml_node first = cur.first_child()) {
      cur = first;
    } else {
      while (cur != scope && !cur.next_sibling()) cur = cur.parent();
      if (cur == scope) return {};
      cur = cur.next_sibling();
    }
    if (dx::is(cur, name)) return cur;
  }
}

// The spacing step of normalize_image_para_format, for a paragraph known
// to hold no text.
bool normalize_image_spacing(pugi::xml_node p) {
  // Where the picture stands (its alignment and indent) is the document's
  // own layout, which no requirement governs; only a spacing that crops
  // the picture goes.
  const pugi::xml_node spacing = dx::child(dx::child(p, WR + "pPr"), WR + "spacing");
  if (dx::attr(spacing, WR + "lineRule") != "exact") return false;
  dx::set_attr(spacing, WR + "lineRule", "auto");
  dx::set_attr(spacing, WR + "line", std::to_string(profile::AUTO_LINE_UNITS));
  return true;
}

bool is_target(pugi::xml_node p, const std::set<pugi::xml_node>& skip,
               const docxutils::NodeSet& image_paras) {
  return !skip.contains(p) && image_paras.contains(p);
}

// The text of each paragraph that holds a picture, as the scan read it:
// what paragraph_text gives it, since the pass changes no text before it
// reads one, and each is read without walking the paragraph again.
using ImageTexts = std::unordered_map<pugi::xml_node, std::string_view, dx::NodeHash>;

ImageTexts image_texts(const dx::DocumentScan& scan) {
  ImageTexts out;
  out.reserve(scan.image_ps.size());
  for (std::size_t i = 0; i < scan.paras.size(); ++i) {
    if (scan.facts[i].picture) out.emplace(scan.paras[i], scan.facts[i].text);
  }
  return out;
}

bool blank(const ImageTexts& texts, pugi::xml_node p) { return base::strip(texts.at(p)).empty(); }

std::string excerpt(std::string_view text) {
  const std::string_view stripped = base::strip(text);
  if (stripped.empty()) return std::string(kNoText);
  return std::string(base::cp_prefix(stripped, kExcerpt));
}

// What a target paragraph does to the drawings below it. Every drawing
// below the outermost target is scaled there (scaling again changes
// nothing), and made inline when that paragraph holds no text; the other
// targets below can only make inline what is still anchored, which the
// outermost of those without text does (a paragraph inside one without
// text has none either). Each visit makes one anchor of a drawing inline,
// so only a drawing with several anchors leaves work for the targets
// without text below that one. The others find nothing left to change,
// and are not walked.
enum class DrawingWork : unsigned char { none, scale_and_inline, inline_only };
using TargetWork = std::unordered_map<pugi::xml_node, DrawingWork, dx::NodeHash>;

// Every extent that scaling would read in the paragraph `scope` and the
// paragraphs below it, read first; and what each target paragraph there
// does to its drawings. One walk of the scope.
TargetWork check_extents(pugi::xml_node scope, const std::set<pugi::xml_node>& skip,
                         const docxutils::NodeSet& image_paras, const ImageTexts& texts) {
  TargetWork work;
  // The targets open around the walk, and those of them without text
  // (the innermost ones: a paragraph inside one without text has none).
  std::vector<pugi::xml_node> open;
  std::vector<pugi::xml_node> open_blank;
  const auto enter = [&](pugi::xml_node el) {
    if (dx::is(el, WR + "p")) {
      if (!is_target(el, skip, image_paras)) return;
      const bool no_text = blank(texts, el);
      DrawingWork w = DrawingWork::none;
      if (open.empty()) {
        w = DrawingWork::scale_and_inline;
      } else if (no_text && open_blank.empty()) {
        w = DrawingWork::inline_only;
      }
      work.emplace(el, w);
      open.push_back(el);
      if (no_text) open_blank.push_back(el);
    } else if (!open.empty() && dx::is(el, WR + "drawing")) {
      if (const pugi::xml_node holder = container(el)) extent_size(holder);
      const std::size_t anchors = dx::children(el, WPR + "anchor").size();
      for (std::size_t j = 1; j < anchors && j < open_blank.size(); ++j) {
        DrawingWork& w = work[open_blank[j]];
        if (w == DrawingWork::none) w = DrawingWork::inline_only;
      }
    }
  };
  const auto leave = [&](pugi::xml_node el) {
    if (open.empty() || open.back() != el) return;
    if (!open_blank.empty() && open_blank.back() == el) open_blank.pop_back();
    open.pop_back();
  };
  enter(scope);
  dx::walk_enter_leave(scope, enter, leave);
  leave(scope);
  return work;
}

// The picture steps on the paragraph `scope` and every target paragraph
// below it, in document order, adding a record for each that changed. The
// next paragraph and drawing are found in the live tree, so that nothing
// visited can have been removed with an anchor before.
void normalize_within(pugi::xml_node scope, const TargetWork& work, const ImageTexts& texts,
                      std::int64_t max_width, std::vector<ChangeRecord>& records) {
  for (pugi::xml_node p = scope; p; p = next_named(p, scope, WR + "p")) {
    const auto found = work.find(p);
    if (found == work.end()) continue;
    std::vector<std::string> labels;
    // A picture floats beside the text of its paragraph: made inline it
    // would stand in the line, and an exact line spacing would clip it.
    // Only a picture alone in its paragraph is made inline.
    const bool alone = blank(texts, p);
    if (found->second != DrawingWork::none) {
      for (pugi::xml_node d = next_named(p, p, WR + "drawing"); d;
           d = next_named(d, p, WR + "drawing")) {
        if (alone && convert_anchor_to_inline(d)) labels.emplace_back(IMAGE_INLINED);
        if (found->second == DrawingWork::scale_and_inline &&
            scale_oversized_drawing(d, max_width)) {
          labels.emplace_back(IMAGE_SCALED);
        }
      }
    }
    if (alone && normalize_image_spacing(p)) labels.emplace_back(IMAGE_PARA_NORMALISED);
    if (labels.empty()) continue;
    ChangeRecord& record = records.emplace_back();
    record.kind = kind::IMAGE;
    record.text = excerpt(texts.at(p));
    record.level = 0;
    record.old_text = kOld;
    record.new_text = base::join(labels, " / ");
    record.new_name = record.new_text;
    record.conf = kConf;
    record.para = p;
  }
}

}  // namespace

std::int64_t text_area_width_emu(pugi::xml_node root, const profile::FormatProfile& profile) {
  return text_area_width_emu(sections(root), profile);
}

std::int64_t text_area_width_emu(const std::vector<pugi::xml_node>& sects,
                                 const profile::FormatProfile& profile, std::size_t section) {
  std::optional<std::int64_t> page_width;
  std::optional<std::int64_t> left;
  std::optional<std::int64_t> right;
  if (!sects.empty()) {
    const std::vector<thesis::RequiredMargin> wants = thesis::section_requirement(
        thesis::required_margins(profile),
        thesis::is_landscape(sects[std::min(section, sects.size() - 1)]));
    left = required_margin_emu(wants, "left");
    right = required_margin_emu(wants, "right");
  }
  // What the section states, then what the first section stating each
  // value gives; true once all three are known.
  const auto read = [&](std::size_t index) {
    const pugi::xml_node sect = sects[index];
    const std::size_t number = index + 1;
    if (!page_width) page_width = section_emu(dx::child(sect, WR + "pgSz"), "w", number);
    if (const pugi::xml_node pg_mar = dx::child(sect, WR + "pgMar")) {
      if (!left) left = section_emu(pg_mar, "left", number);
      if (!right) right = section_emu(pg_mar, "right", number);
    }
    return page_width && left && right;
  };
  if (!sects.empty() && !read(std::min(section, sects.size() - 1))) {
    for (std::size_t i = 0; i < sects.size(); ++i) {
      if (read(i)) break;
    }
  }
  if (!page_width) return profile::DEFAULT_TEXT_WIDTH_EMU;
  const std::int64_t fallback = profile::DEFAULT_SIDE_MARGIN_TWIPS * profile::EMU_PER_TWIP;
  // Each term fits in 64 bits; their difference may not, so it is taken
  // in 128.
  __extension__ using Wide = __int128;
  const Wide width =
      static_cast<Wide>(*page_width) - left.value_or(fallback) - right.value_or(fallback);
  const std::int64_t floor = profile::DEFAULT_TEXT_WIDTH_EMU / 2;
  if (width <= floor) return floor;
  return width > INT64_MAX ? INT64_MAX : static_cast<std::int64_t>(width);
}

bool convert_anchor_to_inline(pugi::xml_node drawing) {
  const pugi::xml_node anchor = dx::child(drawing, WPR + "anchor");
  if (!anchor || !holds_picture(anchor)) return false;
  const pugi::xml_node inl = dx::insert_element_after(anchor, WPR + "inline");
  for (std::string_view side : {"distT", "distB", "distL", "distR"}) {
    dx::set_attr(inl, QName{{}, side}, "0");
  }
  const dx::ChildOrder* order = dx::child_order(inl);
  for (pugi::xml_node c : dx::element_children(anchor)) {
    if (has_place(*order, c)) dx::move_into(c, inl);
  }
  dx::remove(anchor);
  return true;
}

bool scale_oversized_drawing(pugi::xml_node drawing, std::int64_t max_width_emu) {
  const pugi::xml_node holder = container(drawing);
  if (!holder) return false;
  const std::optional<Size> size = extent_size(holder);
  if (!size || size->cx <= max_width_emu || size->cx <= 0) return false;
  const double scale = static_cast<double>(max_width_emu) / static_cast<double>(size->cx);
  const double cy = static_cast<double>(size->cy) * scale;
  // The height shrinks with the width; the product, in double, may round
  // up past what a 64-bit cy held.
  const std::int64_t new_cy =
      std::abs(cy) >= 9.2e18 ? size->cy : static_cast<std::int64_t>(cy);  // toward zero
  const std::string cx_text = std::to_string(max_width_emu);
  const std::string cy_text = std::to_string(new_cy);
  const auto set_size = [&](pugi::xml_node el) {
    dx::set_attr(el, QName{{}, "cx"}, cx_text);
    dx::set_attr(el, QName{{}, "cy"}, cy_text);
  };
  set_size(dx::child(holder, WPR + "extent"));
  if (const pugi::xml_node effect = dx::child(holder, WPR + "effectExtent")) {
    for (std::string_view side : {"l", "t", "r", "b"}) dx::set_attr(effect, QName{{}, side}, "0");
  }
  for (pugi::xml_node ext : chain(holder, {AR + "graphic", AR + "graphicData", PICR + "pic",
                                           PICR + "spPr", AR + "xfrm", AR + "ext"})) {
    set_size(ext);
  }
  return true;
}

bool normalize_image_para_format(pugi::xml_node p) {
  if (!dx::is(p, WR + "p")) throw dx::XmlError("normalize_image_para_format: not a w:p element");
  if (!base::strip(paragraph_text(p)).empty()) return false;
  return normalize_image_spacing(p);
}

std::vector<ChangeRecord> normalize_images(pugi::xml_node root,
                                           const profile::FormatProfile& profile,
                                           const std::set<pugi::xml_node>& skip_paras,
                                           const docxutils::DocumentScan* known) {
  if (known == nullptr) {
    const docxutils::DocumentScan scan = docxutils::scan_document(root);
    return normalize_images(root, profile, skip_paras, &scan);
  }
  // Every paragraph that holds a picture lies in one of the outer ones, so
  // only those are walked; no step reaches outside the paragraph it works
  // on, so none of them can be removed before its turn.
  const std::vector<pugi::xml_node>& scopes = known->outer_image_ps;
  const ImageTexts texts = image_texts(*known);

  // Every width and every extent that scaling reads is read first, so that
  // a bad one leaves the whole document as it was: changes made before the
  // failure would stay in the tree without a record to show them.
  std::vector<std::int64_t> max_widths;
  std::vector<TargetWork> work;
  max_widths.reserve(scopes.size());
  work.reserve(scopes.size());
  for (std::size_t i = 0; i < scopes.size(); ++i) {
    max_widths.push_back(
        text_area_width_emu(known->sections, profile, known->outer_image_sections.at(i)));
    work.push_back(check_extents(scopes[i], skip_paras, known->image_ps, texts));
  }

  std::vector<ChangeRecord> records;
  for (std::size_t i = 0; i < scopes.size(); ++i) {
    normalize_within(scopes[i], work[i], texts, max_widths[i], records);
  }
  return records;
}

}  // namespace dvn::headings_fix
