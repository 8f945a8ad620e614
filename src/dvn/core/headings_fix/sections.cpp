/*
 * Collects the w:sectPr elements found below a node and drops each one that has a tracked-change
 * record among its ancestors.
 */
#include "dvn/core/headings_fix/sections.hpp"

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dx::WR;

bool in_revision_record(pugi::xml_node node, pugi::xml_node root) {
  // The climb ends at `root` without testing it, so only records strictly between the two nodes
  // count.
  for (pugi::xml_node up = node.parent(); up && up != root; up = up.parent()) {
    if (dx::is(up, WR + "sectPrChange") || dx::is(up, WR + "pPrChange")) return true;
  }
  return false;
}

}  // namespace

std::vector<pugi::xml_node> sections(pugi::xml_node root) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node sect : dx::descendants(root, WR + "sectPr")) {
    if (!in_revision_record(sect, root)) out.push_back(sect);
  }
  return out;
}

}  // namespace dvn::headings_fix
