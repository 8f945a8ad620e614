// What LibreOffice shows of a corrected copy where the thesis's Normal
// indents every paragraph by 2 characters, as most Chinese theses have it:
// the headings, captions, the reference heading and the centred pictures
// stand at no indent, a not-bold heading is not bold although its style
// is, a picture beside text in a line of exact spacing keeps floating (made
// inline it would be clipped to the line), and an appendix saved by
// LibreOffice keeps the zero indents of its code lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/libreoffice.hpp"
#include "support/process.hpp"
#include "support/read_back.hpp"
#include "support/temp_dir.hpp"
#include "support/xml_text.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
namespace fs = std::filesystem;
using base::Json;
using dvn::testing::DocxBuilder;
using dvn::testing::ODF_DRAW;
using dvn::testing::ODF_OFFICE;
using dvn::testing::ODF_STYLE;
using dvn::testing::ODF_TEXT;
using dvn::testing::TempDir;
using dx::XmlDocument;
using fixture::para;

constexpr std::time_t kNow = 1717171717;
constexpr dx::NsBrace ODF_FO{"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"};

// Normal ("a", the default) indents 2 characters; heading 1 ("1", Word's
// built-in 标题 1) is bold and based on it.
const std::string kStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"a\"><w:name w:val=\"Normal\"/>"
    "<w:pPr><w:ind w:firstLineChars=\"200\" w:firstLine=\"480\"/></w:pPr>"
    "<w:rPr><w:sz w:val=\"24\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"1\"><w:name w:val=\"heading 1\"/>"
    "<w:basedOn w:val=\"a\"/><w:next w:val=\"a\"/><w:pPr><w:keepNext/>"
    "<w:outlineLvl w:val=\"0\"/></w:pPr><w:rPr><w:b/><w:sz w:val=\"44\"/></w:rPr></w:style>";

const std::string kSection =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" "
    "w:bottom=\"1440\" w:left=\"1800\" w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/>"
    "</w:sectPr>";

const std::string kProse =
    "茶叶是重要的经济作物，病害会降低产量与品质，及早识别病害对茶园管理十分重要。";

std::string picture(std::string_view id, bool floating) {
  const std::string size = "cx=\"1800000\" cy=\"1200000\"";
  const std::string graphic =
      "<wp:docPr id=\"" + std::string(id) + "\" name=\"图片" + std::string(id) +
      "\"/><a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
      "<pic:cNvPr id=\"" +
      std::string(id) +
      "\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImg\"/>"
      "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" "
      "y=\"0\"/><a:ext " +
      size +
      "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
      "</a:graphicData></a:graphic>";
  if (!floating) {
    return "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
           "<wp:extent " +
           size + "/>" + graphic + "</wp:inline></w:drawing></w:r>";
  }
  return "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"114300\" distR=\"114300\" "
         "simplePos=\"0\" relativeHeight=\"1\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" "
         "allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\">"
         "<wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\">"
         "<wp:posOffset>0</wp:posOffset></wp:positionV><wp:extent " +
         size + "/><wp:wrapSquare wrapText=\"bothSides\"/>" + graphic +
         "</wp:anchor></w:drawing></w:r>";
}

DocxBuilder with_picture_bytes(DocxBuilder builder) {
  const std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rIdImg\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/image\" Target=\"media/image1.png\"/>"
      "<Relationship Id=\"rIdStyles\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
      "2006/relationships/styles\" Target=\"styles.xml\"/></Relationships>";
  builder
      .entry("word/media/image1.png",
             dvn::testing::read_bytes(fs::path(DVN_SOURCE_DIR) / "src/dvn/gui/assets/icon.png"))
      .entry("word/_rels/document.xml.rels", rels);
  return builder;
}

// The profile of a school whose headings, captions and reference heading
// stand centred at no indent, and whose chapter headings are not bold.
Json school_profile() {
  return base::parse_json(R"({
    "levels": {
      "1": {"zh_font": "黑体", "sz": 32, "bold": false, "align": "center", "indent_type": "none"},
      "body": {"zh_font": "宋体", "en_font": "Times New Roman", "sz": 24,
               "indent_type": "first", "indent_chars": 2},
      "figure": {"zh_font": "宋体", "sz": 21, "align": "center", "indent_type": "none"},
      "reference_heading": {"zh_font": "黑体", "sz": 32, "align": "center",
                            "indent_type": "none"},
      "reference": {"zh_font": "宋体", "sz": 21, "hanging_chars": 2}
    }
  })");
}

// The style `name` of `family` in the automatic styles or the styles of
// the flat OpenDocument text `odt`.
pugi::xml_node odf_style(pugi::xml_node odt, std::string_view name, std::string_view family) {
  for (std::string_view part : {"automatic-styles", "styles"}) {
    for (pugi::xml_node s : dx::children(dx::child(odt, ODF_OFFICE + part), ODF_STYLE + "style")) {
      if (dx::attr(s, ODF_STYLE + "name") == name && dx::attr(s, ODF_STYLE + "family") == family) {
        return s;
      }
    }
  }
  return {};
}

// What the style `name` of `family` shows for the attribute `attr` of its
// `props` child (style:paragraph-properties, style:text-properties): its
// own value, else its parent's, else the default style's of the family.
std::optional<std::string> odf_shown(pugi::xml_node odt, std::optional<std::string_view> name,
                                     std::string_view family, std::string_view props,
                                     std::string_view attr) {
  for (int depth = 0; name && depth < 32; ++depth) {
    const pugi::xml_node s = odf_style(odt, *name, family);
    if (!s) break;
    if (const std::optional<std::string_view> v =
            dx::attr(dx::child(s, ODF_STYLE + props), ODF_FO + attr)) {
      return std::string(*v);
    }
    name = dx::attr(s, ODF_STYLE + "parent-style-name");
  }
  for (pugi::xml_node d :
       dx::children(dx::child(odt, ODF_OFFICE + "styles"), ODF_STYLE + "default-style")) {
    if (dx::attr(d, ODF_STYLE + "family") != family) continue;
    if (const std::optional<std::string_view> v =
            dx::attr(dx::child(d, ODF_STYLE + props), ODF_FO + attr)) {
      return std::string(*v);
    }
  }
  return std::nullopt;
}

// The first-line indent LibreOffice shows for the paragraph `p`, in the
// number of its text (0 for "0cm", "0in" or none at all).
double first_line_indent(pugi::xml_node odt, pugi::xml_node p) {
  const std::optional<std::string> v =
      odf_shown(odt, dx::attr(p, ODF_TEXT + "style-name"), "paragraph", "paragraph-properties",
                "text-indent");
  return v ? std::strtod(v->c_str(), nullptr) : 0.0;
}

// Whether any text of `p` shows bold: a span's text style, else the
// paragraph style, says fo:font-weight="bold".
bool shows_bold(pugi::xml_node odt, pugi::xml_node p) {
  const std::optional<std::string_view> para_style = dx::attr(p, ODF_TEXT + "style-name");
  const auto para_weight = [&] {
    return odf_shown(odt, para_style, "paragraph", "text-properties", "font-weight");
  };
  bool any_span = false;
  for (pugi::xml_node span : dx::descendants(p, ODF_TEXT + "span")) {
    if (dvn::testing::all_text(span).empty()) continue;
    any_span = true;
    std::optional<std::string> w = odf_shown(odt, dx::attr(span, ODF_TEXT + "style-name"), "text",
                                             "text-properties", "font-weight");
    if (!w) w = para_weight();
    if (w == "bold") return true;
  }
  return !any_span && para_weight() == "bold";
}

// The text paragraphs and headings of the document body, in order.
std::vector<pugi::xml_node> odf_paragraphs(pugi::xml_node odt) {
  std::vector<pugi::xml_node> out;
  const pugi::xml_node body = dx::first_descendant(odt, ODF_OFFICE + "text");
  dx::walk_pruned(body, [&](pugi::xml_node el) {
    if (dx::is(el, ODF_TEXT + "p") || dx::is(el, ODF_TEXT + "h")) out.push_back(el);
    return dx::is(el, ODF_DRAW + "frame") ? dx::Walk::over : dx::Walk::into;
  });
  return out;
}

pugi::xml_node odf_paragraph(pugi::xml_node odt, std::string_view text) {
  for (pugi::xml_node p : odf_paragraphs(odt)) {
    if (dvn::testing::all_text(p) == text) return p;
  }
  return {};
}

pugi::xml_node odf_picture_paragraph(pugi::xml_node odt) {
  for (pugi::xml_node p : odf_paragraphs(odt)) {
    if (dx::first_descendant(p, ODF_DRAW + "frame")) return p;
  }
  return {};
}

// The document part of the package at `path`, as text.
std::string document_text(const fs::path& path) {
  return dx::serialize(dvn::testing::read_part(path, dx::DOCUMENT_PART).root());
}

// Headings and captions stand at no indent over a Normal that indents; a
// picture stands where the document puts it, Normal's indent included.
TEST(LibreOfficeRendering, HeadingsAndCaptionsStandAtNoIndentOverAnIndentingNormal) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  TempDir dir;
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"1\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>" +
      para(kProse) + "<w:p>" + picture("1", false) + "</w:p>" + para("图1-1 茶园病害分布") +
      para(kProse) + para("参考文献") +
      para("[1] 张三. 茶叶病害识别研究[J]. 农业学报, 2020, 12(3): 45-50.") + kSection;
  const fs::path src =
      with_picture_bytes(DocxBuilder().body(body).styles(kStyles)).write(dir / "thesis.docx");
  const fs::path out = dir / "fixed.docx";
  const Json profile = school_profile();
  fix(src, out, &profile, false, std::nullopt, kNow);

  XmlDocument odt;
  ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(dir.path(), out, odt));
  for (std::string_view text : {"第1章 绪论", "图1-1 茶园病害分布", "参考文献"}) {
    SCOPED_TRACE(text);
    const pugi::xml_node p = odf_paragraph(odt.root(), text);
    ASSERT_TRUE(p);
    EXPECT_EQ(first_line_indent(odt.root(), p), 0.0);
  }
  // The body keeps its 2 characters, and so does the picture: the reading
  // above sees indents.
  const pugi::xml_node prose = odf_paragraph(odt.root(), kProse);
  ASSERT_TRUE(prose);
  EXPECT_GT(first_line_indent(odt.root(), prose), 0.0);
  const pugi::xml_node pic = odf_picture_paragraph(odt.root());
  ASSERT_TRUE(pic);
  EXPECT_EQ(first_line_indent(odt.root(), pic), first_line_indent(odt.root(), prose));
  // The school's chapter heading is not bold, although heading 1 is.
  EXPECT_FALSE(shows_bold(odt.root(), odf_paragraph(odt.root(), "第1章 绪论")));

  // The corrected copy, fixed again, stays as it is.
  const fs::path again = dir / "again.docx";
  fix(out, again, &profile, false, std::nullopt, kNow);
  EXPECT_EQ(document_text(again), document_text(out));
}

TEST(LibreOfficeRendering, APictureBesideTextInALineOfExactSpacingKeepsFloating) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  TempDir dir;
  const std::string exact = "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>";
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"1\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>"
      "<w:p><w:pPr>" +
      exact + "</w:pPr>" + picture("1", true) + "<w:r><w:t>" + kProse + kProse +
      "</w:t></w:r></w:p>" + para(kProse, exact) + kSection;
  const fs::path src =
      with_picture_bytes(DocxBuilder().body(body).styles(kStyles)).write(dir / "thesis.docx");
  const fs::path out = dir / "fixed.docx";
  Json profile = school_profile();
  profile["levels"]["body"]["line_rule"] = "exact";
  profile["levels"]["body"]["line_val"] = 20;
  fix(src, out, &profile, false, std::nullopt, kNow);

  XmlDocument odt;
  ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(dir.path(), out, odt));
  const pugi::xml_node p = odf_picture_paragraph(odt.root());
  ASSERT_TRUE(p);
  const pugi::xml_node frame = dx::first_descendant(p, ODF_DRAW + "frame");
  // Anchored to the paragraph, not standing in a line of 20 pt.
  EXPECT_NE(dx::attr(frame, ODF_TEXT + "anchor-type"), "as-char");
  EXPECT_NE(dvn::testing::all_text(p).find(kProse), std::string::npos);
}

TEST(LibreOfficeRendering, AnAppendixSavedByLibreOfficeKeepsTheZeroIndentsOfItsCode) {
  DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE();
  ASSERT_TRUE(dvn::testing::on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  TempDir dir;
  const std::string zero = "<w:ind w:firstLineChars=\"0\" w:firstLine=\"0\"/>";
  const std::vector<std::string> code = {"int main(void) {", "return 0;", "}"};
  std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"1\"/></w:pPr><w:r><w:t>第1章 绪论</w:t></w:r></w:p>" +
      para(kProse) + para("参考文献") +
      para("[1] 张三. 茶叶病害识别研究[J]. 农业学报, 2020, 12(3): 45-50.",
           "<w:ind w:left=\"420\" w:hanging=\"420\"/>") +
      "<w:p><w:pPr><w:pStyle w:val=\"1\"/></w:pPr><w:r><w:t>附录A 程序代码</w:t></w:r></w:p>";
  for (const std::string& line : code) {
    body += "<w:p><w:pPr>" + zero + "</w:pPr><w:r><w:t xml:space=\"preserve\">" + line +
            "</w:t></w:r></w:p>";
  }
  body += kSection;
  fs::create_directories(dir / "src");
  const fs::path src = DocxBuilder().body(body).styles(kStyles).write(dir / "src" / "thesis.docx");
  ASSERT_EQ(dvn::testing::soffice_convert(src, "docx:MS Word 2007 XML", dir.path()), 0)
      << dvn::testing::soffice_log(dir.path());
  const fs::path resaved = dir / "out" / "thesis.docx";
  ASSERT_TRUE(fs::exists(resaved)) << dvn::testing::soffice_log(dir.path());

  const fs::path fixed = dir / "fixed.docx";
  const Json profile = school_profile();
  const FixResult r = fix(resaved, fixed, &profile, false, std::nullopt, kNow);
  for (const auto* records : {&r.applied, &r.low_conf}) {
    for (const ChangeRecord& c : *records) {
      EXPECT_EQ(c.new_text.find("悬挂缩进"), std::string::npos) << c.text;
    }
  }
  XmlDocument odt;
  ASSERT_NO_FATAL_FAILURE(dvn::testing::convert_to_fodt(dir.path(), fixed, odt));
  for (const std::string& line : code) {
    SCOPED_TRACE(line);
    const pugi::xml_node p = odf_paragraph(odt.root(), line);
    ASSERT_TRUE(p);
    EXPECT_EQ(first_line_indent(odt.root(), p), 0.0);
  }
}

}  // namespace
}  // namespace dvn::headings_fix
