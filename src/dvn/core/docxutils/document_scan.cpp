#include "dvn/core/docxutils/document_scan.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/field_code.hpp"
#include "dvn/core/docxutils/reading_walk.hpp"
#include "dvn/core/docxutils/style_facts.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::docxutils {
namespace {

constexpr std::string_view MATH_NS = "http://schemas.openxmlformats.org/officeDocument/2006/math";

// What an open element means for the elements below it.
enum class Open : unsigned char { para, table, text_box, revision, fallback };

struct OpenElement {
  int depth;
  Open kind;
};

// The rank of an equation kind: a paragraph shows the highest that any
// element below it gives.
int rank(MathKind kind) noexcept {
  switch (kind) {
    case MathKind::none:
      return 0;
    case MathKind::inline_math:
      return 1;
    case MathKind::display:
      return 2;
  }
  return 0;
}

}  // namespace

namespace detail {

// The elements that are open at each node are kept on a stack by depth.
// Each node is dealt with a bounded number of times, however deeply the
// paragraphs nest (text boxes in text boxes): what holds for every open
// paragraph (a contents field, a picture, an equation) is noted on the
// innermost one and passed to the enclosing paragraph when it closes; a
// paragraph's text is a slice of one buffer that holds the text of every
// w:t in document order; its own text and its text after a tab take only
// the text at its own depth of text boxes, so only the open paragraphs at
// the innermost depth are given it. No recursion, however deep the tree
// nests.
class ScanBuilder::Scanner {
 public:
  Scanner(DocumentScan& out, pugi::xml_node body, bool texts)
      : out_(out), body_(body), texts_(texts) {}

  void enter(pugi::xml_node node, int d) {
    while (!open_.empty() && open_.back().depth >= d) close();
    if (body_ && node.parent() == body_) flow_item(node);
    // The w prefix is fixed (xml.hpp): W's names are compared as bytes.
    const char* name = node.name();
    if (name[0] == 'w' && name[1] == ':') {
      w_element(node, name, d);
    } else if (std::string_view(name).ends_with("Fallback") && is_fallback(node)) {
      open_.push_back({d, Open::fallback});
      ++fallbacks_open_;
    } else if (!paras_open_.empty()) {
      other_element(node);
    }
  }

  void finish() {
    while (!open_.empty()) close();
    for (std::size_t i = 0; i < out_.paras.size(); ++i) {
      if (!out_.facts[i].picture) continue;
      out_.image_ps.insert(out_.paras[i]);
      if (!outer_[i]) continue;
      out_.outer_image_ps.push_back(out_.paras[i]);
      const std::size_t last = out_.sections.empty() ? 0 : out_.sections.size() - 1;
      out_.outer_image_sections.push_back(std::min(sections_before_[i], last));
    }
  }

 private:
  static bool is(const char* name, std::string_view local) noexcept {
    return xml_fast::is_w_name(name, local);
  }

  void flow_item(pugi::xml_node node) {
    const char* name = node.name();
    if (is(name, "p")) {
      out_.flow.push_back({FlowKind::p, node, out_.paras.size()});
    } else if (is(name, "tbl")) {
      out_.flow.push_back({FlowKind::tbl, node, 0});
    } else {
      out_.flow.push_back({FlowKind::other, node, 0});
    }
  }

  // The innermost open paragraph when `ppr` is its own (first) w:pPr.
  ParagraphScan* owner_of_properties(pugi::xml_node ppr) {
    if (paras_open_.empty() || !is(ppr.name(), "pPr")) return nullptr;
    const std::size_t index = paras_open_.back();
    const pugi::xml_node p = out_.paras[index];
    if (ppr.parent() != p || child(p, WR + "pPr") != ppr) return nullptr;
    return &out_.facts[index];
  }

  // The open paragraphs at one depth of text boxes, in document order; how
  // many of the first of them anchor a box opened since they opened; and
  // those of them that take the text at this depth (they anchor a box, or
  // have met a tab), so that a text is handed only to those that keep it.
  struct Depth {
    std::vector<std::size_t> paras;
    std::size_t anchoring = 0;
    std::vector<std::size_t> taking;
  };

  // Paragraph `index`, open at `depth`, takes the text at that depth from
  // here on. The list is kept in document order, so that the paragraph
  // that closes is the last of it.
  void takes_text(Depth& depth, std::size_t index) {
    if (taking_[index]) return;
    taking_[index] = 1;
    depth.taking.insert(std::upper_bound(depth.taking.begin(), depth.taking.end(), index), index);
  }

  // The open paragraphs at `depth` text boxes.
  Depth& at_depth(std::size_t depth) {
    if (depth >= by_box_depth_.size()) by_box_depth_.resize(depth + 1);
    return by_box_depth_[depth];
  }

  // An element of W, with its name.
  void w_element(pugi::xml_node node, const char* name, int d) {
    // Only local names that begin with one of these letters matter here.
    switch (name[2]) {
      case 'b':
      case 'c':
      case 'p':
      case 't':
      case 'i':
      case 's':
      case 'd':
      case 'n':
      case 'o':
      case 'j':
      case 'f':
        break;
      default:
        return;
    }
    if (is(name, "p")) {
      const std::size_t index = out_.paras.size();
      out_.paras.push_back(node);
      ParagraphScan& facts = out_.facts.emplace_back();
      facts.in_table = tables_open_ > 0;
      facts.in_text_box = text_boxes_open_ > 0;
      facts.in_fallback = fallbacks_open_ > 0;
      facts.body_level = body_ && node.parent() == body_;
      outer_.push_back(paras_open_.empty());
      sections_before_.push_back(out_.sections.size());
      text_begin_.push_back(text_.size());
      taking_.push_back(0);
      if (tables_open_ > 0) out_.tbl_ps.insert(node);
      open_.push_back({d, Open::para});
      paras_open_.push_back(index);
      box_depth_.push_back(text_boxes_open_);
      at_depth(text_boxes_open_).paras.push_back(index);
      fields_.emplace_back();
    } else if (is(name, "fldChar")) {
      if (!fields_.empty()) fields_.back().field_char(attr(node, WR + "fldCharType").value_or(""));
    } else if (is(name, "t")) {
      const std::string_view text = text_of(node);
      // The text of a field's code is no text of the paragraph.
      if (texts_ && !text.empty() && !paras_open_.empty() &&
          !fields_.back().hides(node, out_.paras[paras_open_.back()])) {
        text_ += text;
        // Only the paragraphs at this depth of text boxes take it as their
        // own text; it is every open paragraph's text (its slice).
        for (const std::size_t i : at_depth(text_boxes_open_).taking) {
          ParagraphScan& facts = out_.facts[i];
          if (facts.holds_text_box) facts.own_text += text;
          if (facts.after_tab) *facts.after_tab += text;
        }
      }
    } else if (is(name, "instrText")) {
      if (!paras_open_.empty() && holds_toc_field_code(text_of(node))) {
        out_.facts[paras_open_.back()].toc_field = true;
      }
    } else if (is(name, "pStyle")) {
      ParagraphScan* facts = owner_of_properties(node.parent());
      if (facts != nullptr && !facts->style && child(node.parent(), WR + "pStyle") == node) {
        if (const std::optional<std::string_view> val = attr(node, WR + "val")) {
          facts->style = std::string(*val);
        }
      }
    } else if (is(name, "color")) {
      const pugi::xml_node rpr = node.parent();
      if (!paras_open_.empty() && is(rpr.name(), "rPr") && is(rpr.parent().name(), "r")) {
        out_.facts[paras_open_.back()].run_colour = true;
      }
    } else if (is(name, "numPr")) {
      if (ParagraphScan* facts = owner_of_properties(node.parent())) facts->numbered = true;
    } else if (is(name, "jc")) {
      if (ParagraphScan* facts = owner_of_properties(node.parent())) {
        facts->centred = attr(node, WR + "val") == "center";
      }
    } else if (is(name, "outlineLvl")) {
      if (ParagraphScan* facts = owner_of_properties(node.parent())) {
        facts->outline_level = direct_outline_level(node.parent());
      }
    } else if (is(name, "tab")) {
      // A tab stop definition lies in w:tabs; a tab character in a run.
      if (texts_ && !paras_open_.empty() && is(node.parent().name(), "r") &&
          box_depth_.back() == text_boxes_open_) {
        out_.facts[paras_open_.back()].after_tab = std::string();
        takes_text(at_depth(text_boxes_open_), paras_open_.back());
      }
    } else if (is(name, "tbl")) {
      open_.push_back({d, Open::table});
      ++tables_open_;
    } else if (is(name, "txbxContent")) {
      // The open paragraphs around the box anchor it: what they held so
      // far is their own text. Those that anchor a box already keep their
      // own text.
      Depth& around = at_depth(text_boxes_open_);
      for (std::size_t k = around.anchoring; k < around.paras.size(); ++k) {
        ParagraphScan& facts = out_.facts[around.paras[k]];
        if (facts.holds_text_box) continue;
        facts.holds_text_box = true;
        if (!texts_) continue;
        facts.own_text.assign(text_, text_begin_[around.paras[k]]);
        takes_text(around, around.paras[k]);
      }
      around.anchoring = around.paras.size();
      open_.push_back({d, Open::text_box});
      ++text_boxes_open_;
    } else if (is(name, "sectPr")) {
      if (revisions_open_ == 0) out_.sections.push_back(node);
      if (ParagraphScan* facts = owner_of_properties(node.parent())) facts->breaks_page = true;
    } else if (is(name, "br")) {
      const std::string_view type = attr(node, WR + "type").value_or("");
      if (!paras_open_.empty() && (type == "page" || type == "column") &&
          box_depth_.back() == text_boxes_open_) {
        out_.facts[paras_open_.back()].breaks_page = true;
      }
    } else if (is(name, "sectPrChange") || is(name, "pPrChange")) {
      open_.push_back({d, Open::revision});
      ++revisions_open_;
    } else if (is(name, "object")) {
      // An embedded equation: an equation of the paragraph, no picture.
      if (is_equation_object(node)) math(MathKind::inline_math);
    } else if (is(name, "drawing") || is(name, "pict") || is(name, "imagedata") ||
               is(name, "shape")) {
      // The names of W that is_picture_element takes.
      if (!paras_open_.empty() && is_picture_element(node)) {
        out_.facts[paras_open_.back()].picture = true;
      }
    }
  }

  // An element of another namespace inside a paragraph: a picture of VML,
  // or an equation.
  void other_element(pugi::xml_node node) {
    if (is_picture_element(node)) {
      out_.facts[paras_open_.back()].picture = true;
      return;
    }
    const std::string_view local = local_name(node);
    if (local != "oMath" && local != "oMathPara") return;
    if (namespace_uri(node) != MATH_NS) return;
    math(local == "oMathPara" ? MathKind::display : MathKind::inline_math);
  }

  // An equation of the innermost open paragraph (and so of each around it).
  void math(MathKind kind) {
    if (paras_open_.empty()) return;
    MathKind& math = out_.facts[paras_open_.back()].math;
    if (rank(kind) > rank(math)) math = kind;
  }

  void close() {
    switch (open_.back().kind) {
      case Open::para:
        close_paragraph();
        break;
      case Open::table:
        --tables_open_;
        break;
      case Open::text_box:
        --text_boxes_open_;
        break;
      case Open::revision:
        --revisions_open_;
        break;
      case Open::fallback:
        --fallbacks_open_;
        break;
    }
    open_.pop_back();
  }

  // The innermost paragraph ends: its text is complete, and what it holds
  // the paragraph around it holds too.
  void close_paragraph() {
    const std::size_t index = paras_open_.back();
    ParagraphScan& facts = out_.facts[index];
    if (texts_) facts.text.assign(text_, text_begin_[index]);
    Depth& depth = at_depth(box_depth_.back());
    depth.paras.pop_back();
    depth.anchoring = std::min(depth.anchoring, depth.paras.size());
    if (taking_[index]) depth.taking.pop_back();
    paras_open_.pop_back();
    box_depth_.pop_back();
    fields_.pop_back();
    if (paras_open_.empty()) return;
    ParagraphScan& around = out_.facts[paras_open_.back()];
    around.toc_field = around.toc_field || facts.toc_field;
    around.picture = around.picture || facts.picture;
    if (rank(facts.math) > rank(around.math)) around.math = facts.math;
  }

  DocumentScan& out_;
  pugi::xml_node body_;
  // Whether the facts take their texts.
  bool texts_;
  std::vector<OpenElement> open_;
  // The indexes of the open paragraphs.
  std::vector<std::size_t> paras_open_;
  // For each open paragraph, how many text boxes were open around it.
  std::vector<std::size_t> box_depth_;
  std::vector<Depth> by_box_depth_;
  // For each open paragraph, the fields its walk has met so far.
  std::vector<FieldCode> fields_;
  // The text of every w:t so far, and where each paragraph's begins.
  std::string text_;
  std::vector<std::size_t> text_begin_;
  // For each paragraph, whether it is among the ones taking the text at its
  // depth (Depth::taking).
  std::vector<unsigned char> taking_;
  std::size_t tables_open_ = 0;
  std::size_t text_boxes_open_ = 0;
  std::size_t revisions_open_ = 0;
  std::size_t fallbacks_open_ = 0;
  std::vector<bool> outer_;
  // For each paragraph, how many sections end before it.
  std::vector<std::size_t> sections_before_;
};

ScanBuilder::ScanBuilder(pugi::xml_node root, bool texts)
    : out_(std::make_unique<DocumentScan>()),
      scanner_(std::make_unique<Scanner>(*out_, child(root, WR + "body"), texts)) {}

ScanBuilder::~ScanBuilder() = default;

void ScanBuilder::enter(pugi::xml_node el, int depth) { scanner_->enter(el, depth); }

DocumentScan ScanBuilder::finish() {
  scanner_->finish();
  return std::move(*out_);
}

}  // namespace detail

namespace {

char ascii_upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

bool holds_toc_field_code(std::string_view text) noexcept {
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (ascii_upper(text[i]) == 'T' && ascii_upper(text[i + 1]) == 'O' &&
        ascii_upper(text[i + 2]) == 'C') {
      return true;
    }
  }
  return false;
}

}  // namespace dvn::docxutils
