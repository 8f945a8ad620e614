// What the tests of the reference re-formatting share: runs of text, the
// results for a package, and the comments of a written package.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/ref_reformat/entries.hpp"
#include "dvn/core/ref_reformat/reformat.hpp"

namespace dvn::ref_reformat::fixtures {

// One run holding `text`, its blanks kept.
inline std::string run(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// The entries of the package at `path`, as the command line finds them.
inline std::vector<RefEntry> entries_of(const std::filesystem::path& path) {
  return extract_refs(docxutils::Package(path));
}

inline std::vector<RefResult> results_of(const std::filesystem::path& path) {
  return reformat(entries_of(path));
}

// The w:id of every w:comment of a comments part, in order.
inline std::vector<std::string> comment_ids(const docxutils::XmlDocument& comments) {
  std::vector<std::string> out;
  for (const pugi::xml_node c : docxutils::children(comments.root(), docxutils::WR + "comment")) {
    out.emplace_back(docxutils::attr(c, docxutils::WR + "id").value_or(""));
  }
  return out;
}

// The text of one w:comment.
inline std::string text_of_comment(pugi::xml_node comment) {
  std::string out;
  for (const pugi::xml_node t : docxutils::descendants(comment, docxutils::WR + "t")) {
    out += docxutils::text_of(t);
  }
  return out;
}

// The ids of the comments that no w:commentReference of the main part
// names: comments that Word shows without an anchor.
inline std::vector<std::string> orphan_comments(const docxutils::XmlDocument& document,
                                                const docxutils::XmlDocument& comments) {
  std::set<std::string> referenced;
  for (const pugi::xml_node r :
       docxutils::descendants(document.root(), docxutils::WR + "commentReference")) {
    referenced.emplace(docxutils::attr(r, docxutils::WR + "id").value_or(""));
  }
  std::vector<std::string> out;
  for (const std::string& id : comment_ids(comments)) {
    if (!referenced.contains(id)) out.push_back(id);
  }
  return out;
}

}  // namespace dvn::ref_reformat::fixtures
