// Equations in the body: an embedded equation object is no picture, a
// line of equations alone is left as it is, prose with an equation in it
// is body text.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "core/headings_fix/fix_thesis_fixture.hpp"
#include "dvn/core/docxutils/body_flow.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::headings_fix {
namespace {

namespace dx = docxutils;
using dvn::testing::DocxBuilder;
using dvn::testing::TempDir;

// A run holding an OLE object with `prog_id` and its VML image.
std::string ole_run(const std::string& prog_id) {
  return "<w:r><w:object><v:shape id=\"_x0000_i1025\" style=\"width:40pt;height:16pt\">"
         "<v:imagedata r:id=\"rId9\" o:title=\"\"/></v:shape><o:OLEObject Type=\"Embed\" "
         "ProgID=\"" +
         prog_id + "\" ShapeID=\"_x0000_i1025\" r:id=\"rId10\"/></w:object></w:r>";
}

TEST(EquationObjects, AreNoPicturesAndTheirLinesAreLeftAlone) {
  const std::string prose_with_equation = "<w:p><w:r><w:t>设输入为</w:t></w:r>" +
                                          ole_run("Equation.DSMT4") +
                                          "<w:r><w:t>,输出为y.</w:t></w:r></w:p>";
  const std::string equation_line =
      "<w:p>" + ole_run("Equation.3") + "<w:r><w:tab/></w:r><w:r><w:t>(2-1)</w:t></w:r></w:p>";
  const std::string picture_object =
      "<w:p><w:r><w:t>见图。</w:t></w:r>" + ole_run("Visio.Drawing.15") + "</w:p>";
  TempDir dir;
  const auto src = DocxBuilder()
                       .body(fixture::para("第1章 绪论") + prose_with_equation + equation_line +
                             picture_object + fixture::para("正文。"))
                       .write(dir / "t.docx");
  {
    const dx::Package package(src);
    const std::vector<pugi::xml_node> ps = dx::descendants(package.document().root(), dx::WR + "p");
    EXPECT_FALSE(dx::has_image(ps[1]));
    EXPECT_FALSE(dx::has_image(ps[2]));
    EXPECT_TRUE(dx::has_image(ps[3]));  // an object of another kind stays a picture
  }
  const FixResult r = fix(src, dir / "once.docx", nullptr, false, std::nullopt);
  bool prose_formatted = false;
  bool prose_punctuated = false;
  for (const ChangeRecord& c : r.applied) {
    if (c.text.starts_with("设输入为")) {
      prose_formatted = prose_formatted || c.kind == kind::BODY;
      prose_punctuated = prose_punctuated || c.kind != kind::BODY;
    }
    EXPECT_FALSE(c.text.find("(2-1)") != std::string::npos ||
                 c.text.find("（2-1）") != std::string::npos)
        << "the equation line was changed: " << c.kind;
  }
  EXPECT_TRUE(prose_formatted);
  EXPECT_TRUE(prose_punctuated);
  const dx::Package out(dir / "once.docx");
  const std::vector<pugi::xml_node> ps = dx::descendants(out.document().root(), dx::WR + "p");
  // The equation line keeps its number as written, and no indent is added.
  EXPECT_NE(std::string(dx::text_of(dx::descendants(ps[2], dx::WR + "t").back())), "（2-1）");
  EXPECT_FALSE(dx::first_descendant(ps[2], dx::WR + "ind"));
}

}  // namespace
}  // namespace dvn::headings_fix
