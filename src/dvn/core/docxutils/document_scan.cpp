#include "dvn/core/docxutils/document_scan.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/field_code.hpp"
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

// pugixml's traversal, with the elements that are open at each node kept
// on a stack by depth: text, fields, pictures and equations count for
// every open paragraph, as each paragraph's own walk would find them below
// it. The walk and the stacks need no recursion, however deep the tree
// nests.
class Scanner final : public pugi::xml_tree_walker {
 public:
  Scanner(DocumentScan& out, pugi::xml_node body) : out_(out), body_(body) {}

  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element) return true;
    const int d = depth();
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
    return true;
  }

  void finish() {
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

  // An element of W, with its name.
  void w_element(pugi::xml_node node, const char* name, int d) {
    // Only local names that begin with one of these letters matter here.
    switch (name[2]) {
      case 'b':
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
      if (tables_open_ > 0) out_.tbl_ps.insert(node);
      open_.push_back({d, Open::para});
      paras_open_.push_back(index);
      box_depth_.push_back(text_boxes_open_);
      fields_.emplace_back();
    } else if (is(name, "fldChar")) {
      if (!fields_.empty()) fields_.back().field_char(attr(node, WR + "fldCharType").value_or(""));
    } else if (is(name, "t")) {
      const std::string_view text = text_of(node);
      // The text of a field's code is no text of the paragraph.
      if (!text.empty() &&
          (fields_.empty() || !fields_.back().hides(node, out_.paras[paras_open_.back()]))) {
        for (std::size_t k = 0; k < paras_open_.size(); ++k) {
          ParagraphScan& facts = out_.facts[paras_open_[k]];
          if (facts.holds_text_box && box_depth_[k] == text_boxes_open_) facts.own_text += text;
          if (facts.after_tab && box_depth_[k] == text_boxes_open_) *facts.after_tab += text;
          facts.text += text;
        }
      }
    } else if (is(name, "instrText")) {
      if (!paras_open_.empty() && holds_toc_field_code(text_of(node))) {
        for (const std::size_t i : paras_open_) out_.facts[i].toc_field = true;
      }
    } else if (is(name, "pStyle")) {
      ParagraphScan* facts = owner_of_properties(node.parent());
      if (facts != nullptr && !facts->style && child(node.parent(), WR + "pStyle") == node) {
        if (const std::optional<std::string_view> val = attr(node, WR + "val")) {
          facts->style = std::string(*val);
        }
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
      if (!paras_open_.empty() && is(node.parent().name(), "r") &&
          box_depth_.back() == text_boxes_open_) {
        out_.facts[paras_open_.back()].after_tab = std::string();
      }
    } else if (is(name, "tbl")) {
      open_.push_back({d, Open::table});
      ++tables_open_;
    } else if (is(name, "txbxContent")) {
      open_.push_back({d, Open::text_box});
      ++text_boxes_open_;
      // The open paragraphs anchor the box: what they held so far is their
      // own text.
      for (std::size_t k = 0; k < paras_open_.size(); ++k) {
        ParagraphScan& facts = out_.facts[paras_open_[k]];
        if (!facts.holds_text_box && box_depth_[k] + 1 == text_boxes_open_) {
          facts.holds_text_box = true;
          facts.own_text = facts.text;
        }
      }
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
      if (is_equation_object(node)) {
        for (const std::size_t i : paras_open_) {
          if (out_.facts[i].math == MathKind::none) out_.facts[i].math = MathKind::inline_math;
        }
      }
    } else if (is(name, "drawing") || is(name, "pict") || is(name, "imagedata") ||
               is(name, "shape")) {
      // The names of W that is_picture_element takes.
      if (is_picture_element(node)) picture();
    }
  }

  // An element of another namespace inside a paragraph: a picture of VML,
  // or an equation.
  void other_element(pugi::xml_node node) {
    if (is_picture_element(node)) {
      picture();
      return;
    }
    const std::string_view local = local_name(node);
    if (local != "oMath" && local != "oMathPara") return;
    if (namespace_uri(node) != MATH_NS) return;
    const MathKind kind = local == "oMathPara" ? MathKind::display : MathKind::inline_math;
    for (const std::size_t i : paras_open_) {
      MathKind& math = out_.facts[i].math;
      if (math != MathKind::display) math = kind;
    }
  }

  void picture() {
    for (const std::size_t i : paras_open_) out_.facts[i].picture = true;
  }

  void close() {
    switch (open_.back().kind) {
      case Open::para:
        paras_open_.pop_back();
        box_depth_.pop_back();
        fields_.pop_back();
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

  DocumentScan& out_;
  pugi::xml_node body_;
  std::vector<OpenElement> open_;
  // The indexes of the open paragraphs.
  std::vector<std::size_t> paras_open_;
  // For each open paragraph, how many text boxes were open around it.
  std::vector<std::size_t> box_depth_;
  // For each open paragraph, the fields its walk has met so far.
  std::vector<FieldCode> fields_;
  std::size_t tables_open_ = 0;
  std::size_t text_boxes_open_ = 0;
  std::size_t revisions_open_ = 0;
  std::size_t fallbacks_open_ = 0;
  std::vector<bool> outer_;
  // For each paragraph, how many sections end before it.
  std::vector<std::size_t> sections_before_;
};

char ascii_upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

DocumentScan scan_document(pugi::xml_node root) {
  DocumentScan out;
  Scanner scanner(out, child(root, WR + "body"));
  root.traverse(scanner);
  scanner.finish();
  return out;
}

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
