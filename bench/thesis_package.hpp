// A generated thesis of about 300 pages as a package on disk, with a
// profile for it: some 3,000 body paragraphs with direct formatting and
// half-width punctuation, 100 tables with captions (one with vertical
// lines), 100 figures with captions, 300 references and the structural
// pages around them. The benchmarks of the diagnosis and of the fix share
// it, so that their figures speak of the same document.
#pragma once

#include <filesystem>
#include <string>

#include "dvn/base/files.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"
#include "thesis_xml.hpp"

namespace dvn::bench {

// The Default entry for png covers all the media files at once; the main part and the styles need
// an Override, since the Default for xml gives only a generic type.
inline const std::string kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "</Types>";

inline const std::string kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Together these give 10 * 10 * 30 = 3000 body paragraphs and 100 figures. The constructor of
// Thesis writes its images from the same constants, so changing them here keeps pictures and media
// files in step.
constexpr int kChapters = 10;
constexpr int kSections = 10;        // per chapter: one table and one figure each
constexpr int kBodyPerSection = 30;  // body paragraphs
constexpr int kReferences = 300;

inline std::string thesis_xml() {
  const std::string body_ppr =
      "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/><w:ind w:firstLineChars=\"200\"/>";
  const std::string body_rpr = "<w:rFonts w:eastAsia=\"宋体\"/><w:sz w:val=\"24\"/>";
  std::string xml = dvn::bench::kDocumentOpen;
  xml += para(run("东澜理工大学 本科毕业论文"));
  xml += para(run("摘要"));
  xml += para(run("本文研究茶叶病害的图像识别方法,构建数据集并提出改进模型。"));
  xml += para(run("关键词：茶叶病害；图像识别"));
  xml += para(run("目 录"));
  for (int c = 1; c <= kChapters; ++c) {
    xml += para(run("第" + std::to_string(c) + "章 研究内容……" + std::to_string(c * 30)),
                "<w:pStyle w:val=\"TOC1\"/>");
  }
  int figures = 0;
  for (int c = 1; c <= kChapters; ++c) {
    xml += para(run("第" + std::to_string(c) + "章 研究内容", "<w:rFonts w:eastAsia=\"黑体\"/>"),
                "<w:pStyle w:val=\"Heading1\"/>");
    for (int s = 1; s <= kSections; ++s) {
      const std::string sec = std::to_string(c) + "." + std::to_string(s);
      xml += para(run(sec + " 小节标题"), "<w:pStyle w:val=\"Heading2\"/>");
      for (int p = 0; p < kBodyPerSection; ++p) {
        // Mixes half-width punctuation in the first sentence with full-width in the second, and
        // adds a Latin citation in a smaller size. Paragraphs 0, 7, 14, 21 and 28 of a section go
        // without `body_ppr`, so 5 in 30, or 500 in the whole thesis, lack the line spacing and
        // indent of the profile.
        xml += para(run("本节研究了该方法的性能,并给出了实验结果(见表" + sec +
                            ")。结果表明，所提方法在多个指标上均优于基线方法。",
                        body_rpr) +
                        run(" Smith et al. (2020) ", "<w:sz w:val=\"21\"/>"),
                    p % 7 == 0 ? "" : body_ppr);
      }
      xml += para(run("表" + std::to_string(c) + "-" + std::to_string(s) + " 实验结果"));
      // Only section 5 of a chapter gets the inner vertical lines, which makes 10 of the 100
      // tables.
      xml +=
          "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\"/><w:bottom w:val=\"single\"/>"
          "<w:insideH w:val=\"single\"/>" +
          std::string(s == 5 ? "<w:insideV w:val=\"single\"/>" : "") +
          "</w:tblBorders></w:tblPr><w:tr><w:tc>" + para(run("方法")) + "</w:tc><w:tc>" +
          para(run("准确率")) + "</w:tc></w:tr><w:tr><w:tc>" + para(run("本文")) + "</w:tc><w:tc>" +
          para(run("95.2")) + "</w:tc></w:tr></w:tbl>";
      // The counter runs on across chapters from 1 to 100, so the pictures use rId101 to rId200,
      // the ids that the constructor of Thesis gives to its images. The caption of a figure
      // follows it, while that of a table comes before.
      xml += figure(++figures);
      xml += para(run("图" + std::to_string(c) + "-" + std::to_string(s) + " 模型结构"));
    }
  }
  xml += para(run("参考文献"), "<w:pStyle w:val=\"Heading1\"/>");
  for (int r = 1; r <= kReferences; ++r) {
    xml += para(run("[" + std::to_string(r) + "] 张三,李四.论文题目[J].期刊,2020,1(2):3-4."));
  }
  xml += para(run("致谢"), "<w:pStyle w:val=\"Heading1\"/>");
  xml += para(run("感谢导师的悉心指导。"));
  // The side margins differ from the profile: 1800 twentieths of a point are 1.25 inches, or 3.175
  // cm, against 3 cm on the left and 2.5 cm on the right.
  xml +=
      "<w:sectPr><w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1800\" w:right=\"1800\" "
      "w:header=\"851\" w:footer=\"992\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  return xml;
}

// The ids are those that thesis_xml names in w:pStyle. The styles state no formatting, so fonts
// and sizes in the document come from the runs alone.
inline const std::string kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Heading2\"><w:name w:val=\"heading 2\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"TOC1\"><w:name w:val=\"toc 1\"/></w:style>"
    "</w:styles>";

// Sizes are in half-points as in w:sz, so the 24 of the body level equals the w:sz 24 of the main
// body run.
inline const std::string kProfile = R"({
  "source": "模板.docx",
  "headingStyles": {"1": {"styleId": "Heading1", "font": "黑体", "size": "32"},
                    "2": {"styleId": "Heading2", "font": "黑体", "size": "28"}},
  "levels": {"1": {"zh_font": "黑体", "sz": 32, "align": "center"}, "2": {}, "3": {},
             "body": {"zh_font": "宋体", "sz": 24, "indent_chars": 2,
                      "line_rule": "exact", "line_val": 20}},
  "spec": {"page": {"top_cm": 2.5, "bottom_cm": 2.5, "left_cm": 3, "right_cm": 2.5}},
  "comment_count": 21
})";

// The generated package and a profile, written once into a private
// temporary folder.
class Thesis {
 public:
  // Writes the whole package and then the profile, so both files are complete once the object
  // exists.
  Thesis()
      : dir_(base::make_private_temp_subdir("dvn_bench_")),
        path_(dir_ / "thesis.docx"),
        profile_(dir_ / "profile.json") {
    docxutils::ZipWriter w(path_);
    w.add_entry("[Content_Types].xml", kContentTypes);
    w.add_entry("_rels/.rels", kPackageRels);
    w.add_entry("word/document.xml", thesis_xml());
    w.add_entry("word/styles.xml", kStyles);
    // Collected while the images are added and written after the loop, so each image gets its
    // entry and its relationship in the same pass. rId1 is the styles part; image n is rId(100 +
    // n), for example image 7 is rId107.
    std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>";
    for (int i = 1; i <= kChapters * kSections; ++i) {
      const std::string n = std::to_string(i);
      // Filler of 2000 bytes, not a real PNG: it gives the package media parts to carry, but
      // nothing that could be decoded as a picture.
      w.add_entry("word/media/image" + n + ".png", std::string(2000, 'x'));
      rels += "<Relationship Id=\"rId" + std::to_string(100 + i) +
              "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
              "image\" Target=\"media/image" +
              n + ".png\"/>";
    }
    w.add_entry("word/_rels/document.xml.rels", rels + "</Relationships>");
    // Comes after the relationships, the last entry.
    w.commit();
    base::write_file_atomic(profile_, kProfile);
  }
  ~Thesis() { base::remove_tree_quietly(dir_); }
  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& profile() const { return profile_; }

 private:
  // Must stay declared before the two paths: members are initialised in this order, and both paths
  // are built from `dir_`.
  std::filesystem::path dir_;
  std::filesystem::path path_;
  std::filesystem::path profile_;
};

// Creates the files on the first call and removes them at program exit. Call it before a timing
// loop, or the first iteration also pays for generating the thesis. The returned paths are valid
// only while the program runs.
inline const Thesis& thesis() {
  static const Thesis t;
  return t;
}

}  // namespace dvn::bench
