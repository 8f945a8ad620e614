/*
 * Builds a Word document with a bold title, summary lines and one bordered table, and writes it to
 * disk. Small helpers return XML strings that nest from run to cell or paragraph to table, and
 * text is escaped in the run helper alone. The parts are finished in memory before folders are
 * created or the file is written.
 */
#include "dvn/core/report_docx/report_docx.hpp"

#include <filesystem>

#include "dvn/base/errors.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/xml_text.hpp"
#include "dvn/core/report_docx/report_package.hpp"

namespace dvn::report_docx {

namespace {

constexpr std::string_view W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// What the properties of the change report state.
constexpr ReportProperties PROPERTIES = {
    .title = "论文格式修改明细",
    .creator = "dorvane",
    .application = "dorvane v1.3.5",
    .company = "Quennick（Kestrival MBA）",
};

// The borders of the table and of its style: single half-point lines.
std::string borders() {
  // Widths are in eighths of a point, so 4 is half a point. The edges are listed in the order that
  // the WordprocessingML schema prescribes for w:tblBorders.
  std::string out = "<w:tblBorders>";
  for (const char* edge : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    out += "<w:";
    out += edge;
    out += " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
  }
  return out + "</w:tblBorders>";
}

// One w:r: w:rPr (w:b, then w:sz) when asked for, then the text.
std::string run(std::string_view text, bool bold, std::int64_t size) {
  // A size of 0 means no size of its own: the run then takes the 21 half-points (10.5 pt) of the
  // document defaults. When neither bold nor size is asked for, w:rPr is left out altogether.
  std::string out = "<w:r>";
  if (bold || size != 0) {
    out += "<w:rPr>";
    if (bold) out += "<w:b/>";
    if (size != 0) out += "<w:sz w:val=\"" + std::to_string(size) + "\"/>";
    out += "</w:rPr>";
  }
  return out + "<w:t xml:space=\"preserve\">" + docxutils::escape_element_text(text) +
         "</w:t></w:r>";
}

std::string para(std::string_view text, bool bold = false, std::int64_t size = 0) {
  return "<w:p>" + run(text, bold, size) + "</w:p>";
}

// A table cell must contain at least one paragraph, so an empty text still yields a w:p. The width
// is in twentieths of a point: 1440 is one inch.
std::string cell(std::string_view text, std::int64_t width, bool bold) {
  return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(width) +
         "\" w:type=\"dxa\"/></w:tcPr><w:p>" + run(text, bold, 0) + "</w:p></w:tc>";
}

std::string table(const std::vector<Column>& columns,
                  const std::vector<std::vector<std::string>>& rows) {
  std::string out =
      "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/>"
      "<w:tblW w:w=\"0\" w:type=\"auto\"/>" +
      borders() + "</w:tblPr><w:tblGrid>";
  // The same widths go into the grid and into every cell, which keeps the two in agreement.
  for (const Column& c : columns) out += "<w:gridCol w:w=\"" + std::to_string(c.width) + "\"/>";
  out += "</w:tblGrid><w:tr>";
  for (const Column& c : columns) out += cell(c.header, c.width, true);
  out += "</w:tr>";
  for (const std::vector<std::string>& row : rows) {
    out += "<w:tr>";
    // The columns set the length of each row. With three columns, a row of two texts gets an empty
    // third cell, and a row of five loses its last two texts.
    for (std::size_t i = 0; i < columns.size(); ++i) {
      out += cell(i < row.size() ? std::string_view(row[i]) : std::string_view(), columns[i].width,
                  false);
    }
    out += "</w:tr>";
  }
  return out + "</w:tbl>";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> change_report_parts(
    std::string_view title, const std::vector<std::string>& summary,
    const std::vector<Column>& columns, const std::vector<std::vector<std::string>>& rows) {
  // The title is formatted directly, 28 half-points being 14 pt, because the styles part defines
  // no paragraph style for it.
  std::string body = para(title, true, 28);
  for (const std::string& s : summary) body += para(s);
  // This paragraph of a single blank sets the table apart from the summary.
  body += para(" ");
  body += table(columns, rows);
  const std::string document = "<w:document xmlns:w=\"" + std::string(W_NS) + "\"><w:body>" + body +
                               "</w:body></w:document>";
  // The id TableGrid must match the w:tblStyle that the table names. The defaults here give the
  // font and size of all runs that set none, which is every run but the title's size.
  const std::string styles =
      "<w:styles xmlns:w=\"" + std::string(W_NS) +
      "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:eastAsia=\"" +
      std::string(EASTASIA_FONT) + "\" w:ascii=\"" + std::string(ASCII_FONT) + "\" w:hAnsi=\"" +
      std::string(ASCII_FONT) +
      "\"/><w:sz w:val=\"21\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
      "<w:tblPr>" +
      borders() + "</w:tblPr></w:style></w:styles>";
  return report_package(document, styles, PROPERTIES);
}

std::filesystem::path write_change_report(const std::filesystem::path& path, std::string_view title,
                                          const std::vector<std::string>& summary,
                                          const std::vector<Column>& columns,
                                          const std::vector<std::vector<std::string>>& rows) {
  // Everything is built before the first file-system change.
  std::vector<std::pair<std::string, std::string>> parts =
      change_report_parts(title, summary, columns, rows);
  try {
    // The path is made absolute first, since a bare file name has an empty parent path, for which
    // no folder could be created. Folders that already exist are no error.
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
  } catch (const std::filesystem::filesystem_error& e) {
    // The file-system error is turned into an OutputError that still carries its message and error
    // code, along with the path as the caller gave it.
    throw base::OutputError(e.what(), base::path_utf8(path), base::output_kind_of_code(e.code()),
                            e.code());
  }
  write_report_package(path, std::move(parts));
  return path;
}

}  // namespace dvn::report_docx
