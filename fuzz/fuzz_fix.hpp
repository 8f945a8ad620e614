// What the fuzz targets of the fix run share: the thesis of the profile
// target, the profile of the document target, and one run of
// "headings-fix" with its checks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/pynum.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/headings_fix/cli.hpp"
#include "fuzz_support.hpp"

namespace dvn::fuzz {

inline constexpr std::string_view FIX_NAMESPACES =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

// The part texts of the profile target's thesis: the fixture thesis of the
// fix's tests, with a footnote.
inline std::vector<std::pair<std::string, std::string_view>> fix_thesis_parts() {
  namespace fx = headings_fix::fixture;
  static const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document " +
      std::string(FIX_NAMESPACES) + "><w:body>" + fx::para("1.1 研究背景") +
      fx::styled("Heading2", "1.2 研究意义") +
      "<w:p><w:r><w:t>正文带脚注</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>" +
      fx::body() + "</w:body></w:document>";
  static const std::string styles = "<?xml version=\"1.0\"?><w:styles " +
                                    std::string(FIX_NAMESPACES) + ">" + fx::kStyles + "</w:styles>";
  static const std::string comments = "<?xml version=\"1.0\"?><w:comments " +
                                      std::string(FIX_NAMESPACES) + ">" + fx::kComments +
                                      "</w:comments>";
  static const std::string footnotes =
      "<?xml version=\"1.0\"?><w:footnotes " + std::string(FIX_NAMESPACES) +
      "><w:footnote w:id=\"1\"><w:p><w:r><w:t>脚注文字</w:t></w:r></w:p></w:footnote>"
      "</w:footnotes>";
  return {{"word/document.xml", document},
          {"word/styles.xml", styles},
          {"word/comments.xml", comments},
          {"word/footnotes.xml", footnotes}};
}

// The ids of the w:comment children of a package's comments part.
inline std::vector<std::pair<std::string, std::string>> comment_ids_and_authors(
    const docxutils::Package& package) {
  namespace dx = docxutils;
  std::vector<std::pair<std::string, std::string>> out;
  const dx::XmlDocument* part = package.comments();
  if (part == nullptr) return out;
  for (const pugi::xml_node c : dx::children(part->root(), dx::WR + "comment")) {
    out.emplace_back(std::string(dx::attr(c, dx::WR + "id").value_or("")),
                     std::string(dx::attr(c, dx::WR + "author").value_or("")));
  }
  return out;
}

// Every comment of `copy` that the fix added (an id that `source_ids` does
// not hold, by the fix's authors) has an id that Word reads and its
// reference in the main part.
inline void check_fix_comments(const std::filesystem::path& copy,
                               const std::set<std::string>& source_ids) {
  namespace dx = docxutils;
  const dx::Package package(copy);
  std::set<std::string> referenced;
  for (const pugi::xml_node r :
       dx::descendants(package.document().root(), dx::WR + "commentReference")) {
    referenced.insert(std::string(dx::attr(r, dx::WR + "id").value_or("")));
  }
  std::set<std::string> added;
  for (const auto& [id, author] : comment_ids_and_authors(package)) {
    if (source_ids.contains(id) || (author != "Dorvane" && author != "Dorvane·提示")) continue;
    const std::optional<std::int64_t> n = base::py_int(id);
    if (!n || *n < 0 || *n > 2147483647) fault("headings-fix: new comment id out of range: " + id);
    if (!added.insert(id).second) fault("headings-fix: new comment id given twice: " + id);
    if (!referenced.contains(id)) fault("headings-fix: comment " + id + " has no reference");
  }
}

// Runs "headings-fix" on `thesis` (with `profile` when given), writing a
// corrected copy and a change report, through the entry without error
// handling; an input error ends the run quietly, anything else is a
// finding.
inline void run_fix(const std::filesystem::path& thesis,
                    const std::optional<std::filesystem::path>& profile) {
  const std::filesystem::path copy = scratch_path("fixed.docx");
  const std::filesystem::path report = scratch_path("report.docx");
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  std::filesystem::remove(report, ec);
  std::set<std::string> source_ids;
  bool source_comments_read = true;
  try {
    for (const auto& [id, author] : comment_ids_and_authors(docxutils::Package(thesis))) {
      source_ids.insert(id);
    }
  } catch (const base::InputError&) {
    // A comments part that does not read goes into the copy as it is, when
    // the fix adds no comment.
    source_comments_read = false;
  }
  std::vector<std::string> args = {"headings-fix", base::path_utf8(thesis), base::path_utf8(copy),
                                   "--report", base::path_utf8(report)};
  if (profile) {
    args.push_back("--profile");
    args.push_back(base::path_utf8(*profile));
  }
  std::ostringstream out;
  std::ostringstream err;
  int status = 0;
  bool input_error = false;
  try {
    status =
        headings_fix::run(args, out, err, [](const docxutils::Package& p, const base::Json& prof) {
          return format_checker::collect_manual_items(p, prof);
        });
  } catch (const base::InputError& e) {
    if (std::string_view(e.what()).empty()) fault("headings-fix: an input error without a message");
    input_error = true;
  } catch (...) {
    unexpected_exception("headings-fix");
  }
  if (input_error) {
    if (std::filesystem::exists(report)) fault("headings-fix: a change report after an error");
    return;
  }
  if (status != 0) fault("headings-fix: status " + std::to_string(status) + " without an error");
  if (out.str().empty()) fault("headings-fix: status 0 without a change list");
  if (!std::filesystem::exists(copy)) fault("headings-fix: status 0 without a corrected copy");
  if (!std::filesystem::exists(report)) fault("headings-fix: status 0 without a change report");
  try {
    if (source_comments_read) {
      check_fix_comments(copy, source_ids);
    } else {
      (void)docxutils::Package(copy).document();
    }
  } catch (const std::exception& e) {
    fault(std::string("headings-fix: the corrected copy does not read: ") + e.what());
  }
}

}  // namespace dvn::fuzz
