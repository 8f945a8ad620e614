// Writes the seed corpora of the fuzz targets from the project's own
// material, so that no corpus has to be kept in the repository:
//  * the XML fragments and the requirement texts that the tests use (the
//    string literals of tests/**/*.cpp),
//  * a few fixtures written here, shaped like real theses and templates,
//  * the sample documents in examples/ (the packages, their parts and the
//    texts of their comments), when there are any.
//
//   make_seeds SOURCE_DIR OUT_DIR
//
// OUT_DIR receives one folder per target (package, parts, xml,
// comment_spec, page_spec, engines, fix_document, fix_profile,
// ref_reformat); each seed is a file named by a hash of its
// bytes, so equal seeds are written once.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "fuzz_support.hpp"
#include "support/docx_builder.hpp"

namespace {

namespace fs = std::filesystem;
namespace dx = dvn::docxutils;
using dvn::testing::comments_xml;
using dvn::testing::document_xml;
using dvn::testing::DocxBuilder;
using dvn::testing::styles_xml;

// Bounds that keep the corpora small and quick to load.
constexpr std::size_t MAX_SEEDS_PER_CORPUS = 1500;
// Counts part sets, not files: every eighth set is written a second time in stored form, so 300
// sets can give 300 + 37 packages. The sample packages come on top, within the corpus limit.
constexpr std::size_t MAX_PACKAGE_SEEDS = 300;
// The fix run takes longest of all over one input (a fifth of a second
// under the sanitizers): fewer seeds for it, so that a short run gets past
// them.
constexpr std::size_t MAX_FIX_SEEDS = 120;
// Longer texts are dropped, not cut. A Chinese character usually takes three bytes in UTF-8, so
// this is about 660 of them.
constexpr std::size_t MAX_TEXT_SEED = 2000;       // bytes of one requirement text
constexpr std::uintmax_t MAX_EXAMPLE = 4u << 20;  // bytes of one sample package
// 2,097,152 bytes, compared with the size in the entry's record before the part is read.
constexpr std::uint64_t MAX_EXAMPLE_PART = 2u << 20;

// A file that cannot be opened gives an empty string, which Corpus::add ignores and
// string_literals turns into no literals.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Mixes each byte in by XOR and a multiplication that wraps modulo 2^64. The name depends on the
// bytes alone, so the same material gives the same file names on every run.
std::string hash_name(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : bytes) {
    // Without the cast a byte such as 0xE7 would be sign-extended where char is signed, and names
    // would differ between platforms.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // Sixteen hexadecimal digits and the terminating NUL.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// One seed folder with a limit on its files. Seeds are taken first come, first served, so once a
// corpus is full the order in which the sources are harvested decides what it holds.
class Corpus {
 public:
  Corpus(fs::path dir, std::size_t max) : dir_(std::move(dir)), max_(max) {
    // Uses the member, because the parameter dir has already been moved from.
    fs::create_directories(dir_);
  }
  void add(std::string_view bytes) {
    if (bytes.empty() || written_ >= max_) return;
    const std::string name = hash_name(bytes);
    // insert reports whether the name is new. A name seen before means the same bytes, so nothing
    // is written and the count stays.
    if (!names_.insert(name).second) return;
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++written_;
  }
  std::size_t size() const noexcept { return written_; }

 private:
  fs::path dir_;
  std::size_t max_;
  std::size_t written_ = 0;
  std::set<std::string> names_;
};

// One corpus per fuzz target. Constructing it creates all the folders, and the add functions
// spread one piece of material over each corpus whose target can use it.
struct Corpora {
  Corpus package;
  Corpus parts;
  Corpus xml;
  Corpus comment_spec;
  Corpus page_spec;
  Corpus engines;
  Corpus fix_document;
  Corpus fix_profile;
  Corpus ref_reformat;
  std::size_t package_parts = 0;  // part sets also written as packages

  explicit Corpora(const fs::path& out)
      : package(out / "package", MAX_SEEDS_PER_CORPUS),
        parts(out / "parts", MAX_SEEDS_PER_CORPUS),
        xml(out / "xml", MAX_SEEDS_PER_CORPUS),
        comment_spec(out / "comment_spec", MAX_SEEDS_PER_CORPUS),
        page_spec(out / "page_spec", MAX_SEEDS_PER_CORPUS),
        engines(out / "engines", MAX_SEEDS_PER_CORPUS),
        fix_document(out / "fix_document", MAX_FIX_SEEDS),
        fix_profile(out / "fix_profile", MAX_FIX_SEEDS),
        ref_reformat(out / "ref_reformat", MAX_SEEDS_PER_CORPUS) {}

  // One set of part texts: document, styles, comments (empty: left out).
  void add_parts(const std::string& document, const std::string& styles,
                 const std::string& comments) {
    // Empty parts are joined as well, so the comments remain the third text when there are no
    // styles.
    parts.add(dvn::fuzz::join_parts({document, styles, comments}));
    engines.add(dvn::fuzz::join_parts({document, styles, comments}));
    fix_document.add(dvn::fuzz::join_parts({document, styles, comments}));
    ref_reformat.add(dvn::fuzz::join_parts({document, styles, comments}));
    for (const std::string* p : {&document, &styles, &comments}) {
      // Each part also goes alone to the XML target, which takes a single text and no separators.
      if (!p->empty()) xml.add(*p);
    }
    // The counter rises even past the limit, and by now it includes the current set, so the test
    // for a stored copy below first succeeds at the eighth set.
    if (package_parts++ >= MAX_PACKAGE_SEEDS) return;
    DocxBuilder b;
    if (!document.empty()) b.document(document);
    if (!styles.empty()) b.styles_part(styles);
    if (!comments.empty()) b.comments_part(comments);
    package.add(b.bytes());
    // The builder is switched to stored entries only after its default form has been written, so
    // such a set is present in both forms.
    if (package_parts % 8 == 0) package.add(b.stored().bytes());
  }

  void add_text(std::string_view text) {
    if (text.empty() || text.size() > MAX_TEXT_SEED) return;
    comment_spec.add(text);
    page_spec.add(text);
  }
};

// --- string literals of the test sources -----------------------------------

// The string literals of a C++ source, adjacent literals joined. Enough of
// the lexical grammar for test files: comments, character literals, plain
// and raw strings with their encoding prefixes.
std::vector<std::string> string_literals(std::string_view s) {
  // A single pass over the source. Each branch moves i forward, and an unterminated comment or raw
  // string ends the scan with the literals found so far.
  std::vector<std::string> out;
  bool joinable = false;  // only white space since the last literal
  std::size_t i = 0;
  const auto ident_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  while (i < s.size()) {
    const char c = s[i];
    // Comments leave joinable as it is, so two literals with only a comment between them are still
    // joined, as the language does. i stops on the line break, which the white space branch then
    // skips.
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      i = s.find('\n', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i = s.find("*/", i + 2);
      if (i == std::string_view::npos) break;
      i += 2;
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '\'') {
      // A character literal; a ' between digits is a digit separator.
      if (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') {
        ++i;
        continue;
      }
      // A backslash counts together with the character after it, so an escaped quote does not end
      // the literal. Skipping it whole also keeps a double quote inside a character literal from
      // opening a string.
      ++i;
      while (i < s.size() && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
      ++i;
      joinable = false;
      continue;
    }
    // An encoding prefix and R, or a plain quote.
    std::size_t j = i;
    if (c != '"') {
      if (i > 0 && ident_char(s[i - 1])) {
        ++i;
        joinable = false;
        continue;
      }
      while (j < s.size() && ident_char(s[j])) ++j;
      // The whole identifier is taken, not just its last letter. For MAKER"x" it is MAKER, which
      // is no encoding prefix; the scan moves to the quote and reads a plain string there.
      const std::string_view prefix = s.substr(i, j - i);
      const bool literal_prefix = prefix == "R" || prefix == "u8" || prefix == "u8R" ||
                                  prefix == "L" || prefix == "LR" || prefix == "u" ||
                                  prefix == "uR" || prefix == "U" || prefix == "UR";
      if (j >= s.size() || s[j] != '"' || !literal_prefix) {
        // For punctuation j equals i, and the step of one keeps the loop from standing still.
        // Clearing joinable makes a comma or an operator separate two literals.
        i = j > i ? j : i + 1;
        joinable = false;
        continue;
      }
    }
    // j > i means a prefix was read. A plain quote leaves them equal, so the character before it
    // is not looked at, which at the start of the text would not exist.
    const bool raw = j > i && s[j - 1] == 'R';
    std::string value;
    if (raw) {
      const std::size_t open = s.find('(', j + 1);
      if (open == std::string_view::npos) break;
      // The closing mark repeats the delimiter between the quote and the parenthesis. For
      // R"xy(a)b)xy" the delimiter is xy, so the lone parenthesis after a does not end the text,
      // and the value is a)b.
      const std::string close = ")" + std::string(s.substr(j + 1, open - j - 1)) + "\"";
      const std::size_t end = s.find(close, open + 1);
      if (end == std::string_view::npos) break;
      value = std::string(s.substr(open + 1, end - open - 1));
      i = end + close.size();
    } else {
      std::size_t k = j + 1;
      while (k < s.size() && s[k] != '"') {
        // A backslash that is the last character of the source is kept as plain text, so s[k + 1]
        // below is always in range.
        if (s[k] != '\\' || k + 1 >= s.size()) {
          value += s[k++];
          continue;
        }
        const char e = s[k + 1];
        k += 2;
        switch (e) {
          case 'n':
            value += '\n';
            break;
          case 't':
            value += '\t';
            break;
          case 'r':
            value += '\r';
            break;
          case '0':
            value += '\0';
            break;
          case 'x': {
            unsigned v = 0;
            // Takes as many hexadecimal digits as follow, not just two. For \xE7 v becomes 14,
            // then 14 * 16 + 7 = 231, the byte 0xE7.
            while (k < s.size() && std::isxdigit(static_cast<unsigned char>(s[k]))) {
              v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, s[k]), nullptr, 16));
              ++k;
            }
            value += static_cast<char>(v & 0xFF);
            break;
          }
          case 'u':
          case 'U': {
            const std::size_t n = e == 'u' ? 4 : 8;
            if (k + n <= s.size()) {
              dvn::base::append_utf8(value, static_cast<char32_t>(std::stoul(
                                                std::string(s.substr(k, n)), nullptr, 16)));
              k += n;
            }
            break;
          }
          // An escaped quote or backslash stands for itself.
          default:
            value += e;
            break;
        }
      }
      i = k + 1;
    }
    // Adjacent literals form one string in C++, so a fragment that a test spreads over several
    // lines becomes one seed and not several broken pieces.
    if (joinable && !out.empty()) {
      out.back() += value;
    } else {
      out.push_back(std::move(value));
    }
    joinable = true;
  }
  return out;
}

bool has_non_ascii(std::string_view s) {
  for (const char c : s) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be negative and
    // never pass the comparison.
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// A loose filter: it asks for both angle brackets, in either order, and does not check that the
// text is well formed.
bool looks_like_xml(std::string_view s) {
  return s.size() >= 3 && s.find('<') != std::string_view::npos &&
         s.find('>') != std::string_view::npos;
}

// Looks for the marks anywhere in the text, so leading white space or an XML declaration before
// the root element does not matter.
bool whole_part(std::string_view s) {
  return s.find("<?xml") != std::string_view::npos ||
         s.find("<w:document") != std::string_view::npos ||
         s.find("<w:styles") != std::string_view::npos ||
         s.find("<w:comments") != std::string_view::npos;
}

// A literal that reads as a JSON object: a profile, or a piece of one.
bool looks_like_json_object(std::string_view s) {
  // The size test comes first because front and back are undefined on an empty string. Nothing is
  // trimmed, so a literal that begins with a line break does not count.
  return s.size() >= 2 && s.front() == '{' && s.back() == '}';
}

// Sorts one literal into the corpora by its content. A complete part is used as it stands, a
// fragment is wrapped into the kind of part it belongs to, and other text is kept only when it may
// be a requirement.
void add_literal(Corpora& c, const std::string& lit) {
  // Does not end the sorting: an object whose strings hold markup goes through the XML branch too.
  if (looks_like_json_object(lit)) c.fix_profile.add(lit);
  if (looks_like_xml(lit)) {
    if (whole_part(lit)) {
      c.xml.add(lit);
      if (lit.find("<w:styles") != std::string::npos) {
        // A styles part alone would leave the set without a main part, so a document with an empty
        // body goes with it.
        c.add_parts(document_xml(""), lit, "");
      } else if (lit.find("<w:comments") != std::string::npos) {
        c.add_parts(document_xml(""), "", lit);
      } else {
        c.add_parts(lit, "", "");
      }
      return;
    }
    c.xml.add(lit);
    // The space or bracket after the name keeps longer names that merely begin with w:style from
    // matching.
    if (lit.find("<w:style ") != std::string::npos || lit.find("<w:style>") != std::string::npos ||
        lit.find("<w:docDefaults") != std::string::npos) {
      c.add_parts(document_xml("<w:p/>"), styles_xml(lit), "");
    } else if (lit.find("<w:comment ") != std::string::npos) {
      // The space in the searched text matters: w:commentRangeStart and w:commentReference begin
      // alike but belong in the document body, where the last branch puts them.
      c.add_parts(document_xml("<w:p/>"), "", comments_xml(lit));
    } else {
      c.add_parts(document_xml(lit), "", "");
    }
    return;
  }
  // Pure ASCII literals are mostly names and messages of the tests, so they are left out. The
  // validity test is needed because \x escapes can produce bytes that are not UTF-8.
  if (has_non_ascii(lit) && dvn::base::is_valid_utf8(lit)) c.add_text(lit);
}

// The iterator is used without an error code, so a missing tests folder throws and ends the
// program through main. Profiles and examples are optional instead.
void harvest_tests(Corpora& c, const fs::path& tests) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(tests)) {
    if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".hpp")) {
      files.push_back(e.path());
    }
  }
  // Directory order is unspecified. Sorting makes the choice of seeds repeatable when a corpus
  // reaches its limit.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    for (const std::string& lit : string_literals(read_file(f))) add_literal(c, lit);
  }
}

// --- fixtures --------------------------------------------------------------

constexpr std::string_view THESIS_BODY =
    R"(<w:p><w:pPr><w:pStyle w:val="1"/><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii="Times New Roman" w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr><w:t>第1章 绪论</w:t></w:r></w:p>
<w:p><w:pPr><w:ind w:firstLineChars="200" w:firstLine="480"/><w:spacing w:line="360" w:lineRule="auto" w:before="0" w:after="0"/></w:pPr><w:r><w:rPr><w:rFonts w:eastAsia="宋体"/><w:sz w:val="24"/></w:rPr><w:t xml:space="preserve">研究背景，</w:t></w:r><w:r><w:tab/><w:t>正文。</w:t></w:r></w:p>
<w:tbl><w:tblPr><w:tblBorders><w:top w:val="single" w:sz="12"/><w:bottom w:val="single"/><w:insideH w:val="none"/><w:left w:val="nil"/></w:tblBorders></w:tblPr><w:tr><w:tc><w:p><w:r><w:t>表1</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p><w:r><w:t>嵌套</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>
<w:p><w:r><w:drawing><wp:inline><a:graphic><a:graphicData><pic:pic/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor><a:graphic><a:graphicData><wps:wsp><wps:txbx><w:txbxContent><w:p><w:r><w:t>文本框</w:t></w:r></w:p></w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>文本框</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>
<w:p><w:pPr><w:sectPr><w:pgMar w:top="1701" w:bottom="1417" w:left="1701" w:right="1417" w:header="851" w:footer="992" w:gutter="0"/></w:sectPr></w:pPr></w:p>
<w:p><w:pPr><w:pStyle w:val="Heading2"/><w:ind w:hangingChars="200" w:leftChars="200"/></w:pPr><w:hyperlink><w:r><w:rPr><w:b w:val="0"/></w:rPr><w:t>1.1 研究现状</w:t></w:r></w:hyperlink></w:p>
<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:bottom="1440" w:left="1800" w:right="1800"/></w:sectPr>)";

// A reference list whose entries ref-reformat rewrites, comments or keeps:
// plain runs, a hyperlink, a field, an earlier comment, a continuation, an
// appendix after it.
constexpr std::string_view REFERENCE_BODY =
    R"(<w:p><w:r><w:t>参考文献</w:t></w:r></w:p>
<w:p><w:pPr><w:ind w:left="420" w:hanging="420"/></w:pPr><w:bookmarkStart w:id="9" w:name="_Ref1"/><w:r><w:rPr><w:sz w:val="21"/></w:rPr><w:t xml:space="preserve">[1] 王五 , 李四. </w:t></w:r><w:proofErr w:type="spellStart"/><w:r><w:tab/><w:t>题名[J].学报,2019.</w:t></w:r><w:bookmarkEnd w:id="9"/></w:p>
<w:p><w:r><w:t xml:space="preserve">[2] Smith J. Title[EB/OL]. </w:t></w:r><w:hyperlink r:id="rId9"><w:r><w:t>https://a.org/x</w:t></w:r></w:hyperlink></w:p>
<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> ADDIN EN.REFLIST </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>[3] 张三. 某某问题研究[D].</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>
<w:p><w:commentRangeStart w:id="0"/><w:r><w:t>[04] Wang L. Growth of 2.5 percent.2019.Vol.3</w:t></w:r><w:commentRangeEnd w:id="0"/><w:r><w:rPr><w:rStyle w:val="CommentReference"/></w:rPr><w:commentReference w:id="0"/></w:r></w:p>
<w:p><w:r><w:t>[5] 王五 , 李四. 题名[C]//会议论文集.</w:t></w:r></w:p>
<w:p><w:r><w:t>北京: 出版社, 2020.</w:t></w:r></w:p>
<w:p><w:r><w:t>附录A</w:t></w:r></w:p>
<w:p><w:r><w:t>[1] 问卷 , 第一部分.题名[J].学报,2019.</w:t></w:r></w:p>)";

// The id 0 is the one that the comment range and reference around entry [04] of the reference list
// point to.
constexpr std::string_view REFERENCE_COMMENTS =
    R"(<w:comment w:id="0" w:author="Dorvane" w:initials="DRVN"><w:p><w:r><w:t>格式已修正</w:t></w:r></w:p></w:comment>)";

// Holds irregular cases on purpose beside the normal ones: a paragraph and a character style share
// the id 1, the character style has an empty name, and the table style has neither id nor name.
// The ids 1 and Heading2 are those the thesis body refers to.
constexpr std::string_view THESIS_STYLES =
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="21"/></w:rPr></w:rPrDefault></w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:rPr><w:rFonts w:ascii="Times New Roman" w:eastAsia="宋体" w:hAnsi="Times New Roman"/><w:sz w:val="24"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:basedOn w:val="a"/><w:pPr><w:jc w:val="center"/><w:spacing w:before="480" w:after="360"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:rFonts w:eastAsia="黑体"/><w:b/><w:sz w:val="32"/></w:rPr></w:style>
<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:pPr><w:ind w:hanging="420" w:left="840"/></w:pPr></w:style>
<w:style w:type="character" w:styleId="1"><w:name/></w:style>
<w:style w:type="table"><w:rPr><w:b w:val="off"/></w:rPr></w:style>)";

// Covers the shapes a comment can take: a requirement split over two paragraphs, a missing author,
// an empty author, and one comment that states two requirements.
constexpr std::string_view TEMPLATE_COMMENTS =
    R"(<w:comment w:id="0" w:author="学院" w:initials="XY"><w:p><w:r><w:t>一级标题：黑体三号，加粗，居中，段前24磅，段后18磅，单倍行距</w:t></w:r></w:p></w:comment>
<w:comment w:id="1" w:author="学院"><w:p><w:r><w:t>正文：宋体</w:t></w:r></w:p><w:p><w:r><w:t>小四，首行缩进2字符，1.5倍行距</w:t></w:r></w:p></w:comment>
<w:comment w:id="2"><w:p><w:r><w:t>页边距：上—2.8 cm，下—2.5 cm，左—3 cm，右—2.5 cm，页眉1.5cm，页脚1.75cm</w:t></w:r></w:p></w:comment>
<w:comment w:id="3" w:author=""><w:p><w:r><w:t>黑体三号，加粗，居中。参考文献内容：宋体五号，两端对齐，悬挂缩进0.74厘米</w:t></w:r></w:p></w:comment>)";

// Requirement texts in the manner of school templates.
constexpr std::string_view TEMPLATE_TEXTS[] = {
    "一级标题：黑体三号，加粗，居中，段前24磅，段后18磅，单倍行距",
    "二级标题：黑体四号，左对齐，段前12磅，段后6磅，行距固定值20磅，大纲级别2级",
    "正文：宋体小四，英文Times New Roman，首行缩进2字符，1.5倍行距，两端对齐",
    "参考文献：宋体五号，悬挂缩进2字符；序号为两位数时悬挂缩进0.85cm，三位数时1.1cm",
    "目录：黑体三号居中，段前24磅，段后18磅，单倍行距。目录中的摘要、致谢不加空格",
    "图题：宋体五号，居中，段前6pt，段后6pt，另起一页",
    "三级标题：宋体小四号，段前0.5行，段后0行，多倍行距1.25，首行缩进2个字符",
    "页边距：上—2.8 cm，下—2.5 cm，左—3 cm，右—2.5 cm",
    "页边距：上下2.54厘米，左右3.17厘米，页眉1.5厘米，页脚1.75厘米",
    "页边距 上：２.５ｃｍ 下：２.５ｃｍ 左：３.０ｃｍ 右：２.５ｃｍ",
};

// Runs before the harvests, so the fixtures have their place even in the small fix corpora.
void add_fixtures(Corpora& c) {
  c.add_parts(document_xml(THESIS_BODY), styles_xml(THESIS_STYLES),
              comments_xml(TEMPLATE_COMMENTS));
  // The same body without a styles part, so its style references lead nowhere.
  c.add_parts(document_xml(THESIS_BODY), "", "");
  c.add_parts(document_xml("<w:p><w:r><w:t>x</w:t></w:r></w:p>"), styles_xml(THESIS_STYLES), "");
  c.add_parts(document_xml(REFERENCE_BODY), "", comments_xml(REFERENCE_COMMENTS));
  for (const std::string_view t : TEMPLATE_TEXTS) c.add_text(t);
}

// The profiles among the test data, as the fourth text of the engines'
// input, beside the fixture thesis.
void harvest_profiles(Corpora& c, const fs::path& data) {
  // With the error code a missing folder gives false instead of an exception, and the harvest is
  // skipped.
  std::error_code ec;
  if (!fs::is_directory(data, ec)) return;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(data, ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && e.path().extension() == ".json" &&
        name.find("profile") != std::string::npos) {
      files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    // Seeds made by add_parts have three texts. These have a fourth, the profile, which must stay
    // last to keep the first three in their places.
    c.engines.add(dvn::fuzz::join_parts({document_xml(THESIS_BODY), styles_xml(THESIS_STYLES),
                                         comments_xml(TEMPLATE_COMMENTS), read_file(f)}));
    c.fix_profile.add(read_file(f));
  }
}

// --- sample documents -------------------------------------------------------

// The plain text of every w:comment of a comments part.
std::vector<std::string> comment_texts(const dx::XmlDocument& part) {
  std::vector<std::string> out;
  for (const pugi::xml_node comment : dx::children(part.root(), dx::WR + "comment")) {
    std::string text;
    // Runs and paragraphs are joined with nothing between them, so a comment with the paragraphs
    // "正文：宋体" and "小四" gives "正文：宋体小四".
    for (const pugi::xml_node t : dx::descendants(comment, dx::WR + "t")) text += dx::text_of(t);
    out.push_back(std::move(text));
  }
  return out;
}

void harvest_examples(Corpora& c, const fs::path& examples) {
  std::error_code ec;
  if (!fs::is_directory(examples, ec)) return;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(examples, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".docx") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    // On an error file_size returns the largest value of its type, so a file whose size is unknown
    // fails the comparison. A package too large to be a seed can still give its parts below.
    if (fs::file_size(f, ec) <= MAX_EXAMPLE) c.package.add(read_file(f));
    // One try block per file, so a damaged sample is reported and the next one is still read.
    try {
      const dx::ZipReader zip(f);
      std::string parts[3];
      const char* names[3] = {"word/document.xml", "word/styles.xml", "word/comments.xml"};
      for (int i = 0; i < 3; ++i) {
        const dx::ZipEntryInfo* e = zip.find(names[i]);
        // A part that is missing or too large stays empty, and add_parts leaves it out of the
        // package it builds.
        if (e != nullptr && e->size <= MAX_EXAMPLE_PART) parts[i] = zip.read(*e);
      }
      // Comes before the comments are parsed, so a comments part that does not parse still serves
      // as a seed.
      c.add_parts(parts[0], parts[1], parts[2]);
      if (!parts[2].empty()) {
        // comment_texts returns strings of its own, so the parsed document may be gone before the
        // loop body runs.
        for (const std::string& t : comment_texts(dx::parse_xml(parts[2], "comments"))) {
          c.add_text(t);
        }
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "make_seeds: %s skipped: %s\n", f.c_str(), e.what());
    }
  }
}

}  // namespace

// Returns 2 for wrong usage, 1 when an exception ends the run, and 0 otherwise. Samples that were
// skipped do not change the result.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  try {
    const fs::path source = argv[1];
    const fs::path out = argv[2];
    // Deletes OUT_DIR with all it holds, so it must not be a folder with other content. This has
    // to come before Corpora is built, which creates the folders anew, and it keeps seeds of an
    // earlier run from staying behind.
    fs::remove_all(out);
    Corpora c(out);
    add_fixtures(c);
    // The profiles before the literals, which would fill the profile corpus.
    harvest_profiles(c, source / "tests" / "data");
    // Every JSON-like literal goes to the profile corpus, which takes 120 seeds at most; the
    // sample documents follow last and fill what room is left.
    harvest_tests(c, source / "tests");
    harvest_examples(c, source / "examples");
    std::printf(
        "make_seeds: package %zu, parts %zu, xml %zu, comment_spec %zu, page_spec %zu, "
        "engines %zu, fix_document %zu, fix_profile %zu, ref_reformat %zu\n",
        c.package.size(), c.parts.size(), c.xml.size(), c.comment_spec.size(), c.page_spec.size(),
        c.engines.size(), c.fix_document.size(), c.fix_profile.size(), c.ref_reformat.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
