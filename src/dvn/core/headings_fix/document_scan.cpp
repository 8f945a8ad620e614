#include "dvn/core/headings_fix/document_scan.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/body_flow.hpp"
#include "dvn/core/headings_fix/toc.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;

// What an open element means for the elements below it.
enum class Open : unsigned char { para, table, revision };

struct OpenElement {
  int depth;
  Open kind;
};

// pugixml's traversal, with the elements that are open at each node kept
// on a stack by depth: text, fields and pictures count for every open
// paragraph, as each paragraph's own walk would find them below it. The
// walk and the stacks need no recursion, however deep the tree nests.
class Scanner final : public pugi::xml_tree_walker {
 public:
  explicit Scanner(DocumentScan& out) : out_(out) {}

  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element) return true;
    const int d = depth();
    while (!open_.empty() && open_.back().depth >= d) close();
    // The w prefix is fixed (xml.hpp): W's names are compared as bytes.
    const char* name = node.name();
    if (name[0] == 'w' && name[1] == ':') {
      w_element(node, name, d);
    } else if (!paras_open_.empty() && is_picture_element(node)) {
      picture();
    }
    return true;
  }

  void finish() {
    for (std::size_t i = 0; i < out_.paras.size(); ++i) {
      if (!image_[i]) continue;
      out_.image_ps.insert(out_.paras[i]);
      if (outer_[i]) out_.outer_image_ps.push_back(out_.paras[i]);
    }
  }

 private:
  static bool is(const char* name, std::string_view local) noexcept {
    return dx::xml_fast::is_w_name(name, local);
  }

  // An element of W, with its name.
  void w_element(pugi::xml_node node, const char* name, int d) {
    // Only local names that begin with one of these letters matter here.
    switch (name[2]) {
      case 'p':
      case 't':
      case 'i':
      case 's':
      case 'd':
        break;
      default:
        return;
    }
    if (is(name, "p")) {
      const std::size_t index = out_.paras.size();
      out_.paras.push_back(node);
      out_.texts.emplace_back();
      out_.toc_field.push_back(false);
      image_.push_back(false);
      outer_.push_back(paras_open_.empty());
      if (tables_open_ > 0) out_.tbl_ps.insert(node);
      open_.push_back({d, Open::para});
      paras_open_.push_back(index);
    } else if (is(name, "t")) {
      const std::string_view text = dx::text_of(node);
      if (!text.empty()) {
        for (const std::size_t i : paras_open_) out_.texts[i] += text;
      }
    } else if (is(name, "instrText")) {
      if (!paras_open_.empty() && holds_toc_field_code(dx::text_of(node))) {
        for (const std::size_t i : paras_open_) out_.toc_field[i] = true;
      }
    } else if (is(name, "tbl")) {
      open_.push_back({d, Open::table});
      ++tables_open_;
    } else if (is(name, "sectPr")) {
      if (revisions_open_ == 0) out_.sections.push_back(node);
    } else if (is(name, "sectPrChange") || is(name, "pPrChange")) {
      open_.push_back({d, Open::revision});
      ++revisions_open_;
    } else if (is(name, "drawing") || is(name, "pict") || is(name, "imagedata") ||
               is(name, "shape")) {
      // The names of W that is_picture_element takes.
      picture();
    }
  }

  void picture() {
    for (const std::size_t i : paras_open_) image_[i] = true;
  }

  void close() {
    switch (open_.back().kind) {
      case Open::para:
        paras_open_.pop_back();
        break;
      case Open::table:
        --tables_open_;
        break;
      case Open::revision:
        --revisions_open_;
        break;
    }
    open_.pop_back();
  }

  DocumentScan& out_;
  std::vector<OpenElement> open_;
  // The indexes of the open paragraphs.
  std::vector<std::size_t> paras_open_;
  std::size_t tables_open_ = 0;
  std::size_t revisions_open_ = 0;
  std::vector<bool> image_;
  std::vector<bool> outer_;
};

}  // namespace

DocumentScan scan_document(pugi::xml_node root) {
  DocumentScan out;
  Scanner scanner(out);
  root.traverse(scanner);
  scanner.finish();
  return out;
}

}  // namespace dvn::headings_fix
