// The documents that floor-table measures on: a thesis's body repeated, so
// that one real thesis gives the sizes of a long one, and a one-page
// document for the programs' start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dvn::bench {

struct BenchDocument {
  std::string name;              // as the table shows it
  std::filesystem::path path;    // the package written
  std::uint64_t main_part_size;  // bytes of its "word/document.xml"
};

// Writes into the folder `dir`, for each k of `repeats`, a copy of the
// package `source` whose body is the thesis's body repeated k times, and
// one whose body is the part from the first chapter heading on repeated k
// times (unless `chapters_from` is "-"); the body's own w:sectPr stays
// once, at the end, and every other entry is copied as it is. The first
// chapter heading is the first paragraph directly in the body whose text
// begins with `chapters_from` (when empty: "第1章", else "第一章") and that
// is no contents entry (a style named TOC…, a PAGEREF field). `label`
// names the documents ("<label> ×k", "<label> chapters ×k"). Returns them
// in that order. Throws std::runtime_error when the main part has no body,
// or no chapter heading is found.
std::vector<BenchDocument> make_repeated_documents(const std::filesystem::path& source,
                                                   const std::string& label,
                                                   const std::vector<int>& repeats,
                                                   const std::string& chapters_from,
                                                   const std::filesystem::path& dir);

// Writes a package of one page (a chapter heading, two body paragraphs, a
// reference list of one entry) at `path`.
BenchDocument make_tiny_document(const std::filesystem::path& path);

}  // namespace dvn::bench
