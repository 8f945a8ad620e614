#include "dvn/core/thesis/template_lines.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "dvn/base/regex.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/core/docxutils/xml.hpp"

namespace dvn::thesis {
namespace {

using base::Regex;
using docxutils::WR;

// The characters of the run `r`'s text (its w:t), white space not counted.
std::size_t run_characters(pugi::xml_node r) {
  std::size_t chars = 0;
  for (pugi::xml_node t = r.first_child(); t; t = t.next_sibling()) {
    if (docxutils::w_local_name(t) != "t") continue;
    const std::string_view text = t.text().get();
    for (std::size_t pos = 0; pos < text.size();) {
      const auto byte = static_cast<unsigned char>(text[pos]);
      if (byte > 0x20 && byte < 0x80) {
        ++chars;
        ++pos;
      } else if (!base::is_space(base::decode_utf8(text, pos))) {
        ++chars;
      }
    }
  }
  return chars;
}

// ---- rules ---------------------------------------------------------------

// The terms of a note of format rules: sizes (小四号, 小四 before a font,
// 20磅), fonts, and the other properties a rule names.
const Regex& size_term() {
  static const Regex re(
      R"((?:初|小初|[一二三四五六七八]|小[一二三四五六])号(?![楼线院机馆门位厅桥床车])|小[一二三四五六](?=宋|黑|楷|仿|隶|字)|\d+(?:\.\d+)?\s*(?:磅|pt\b))");
  return re;
}

const Regex& font_term() {
  static const Regex re(
      R"(宋体|黑体|楷体|仿宋|隶书|幼圆|微软雅黑|华文\p{Han}{2}|方正\p{Han}{2,4}|Times\s*New\s*Roman|Arial|Calibri|Cambria|Courier\s*New)");
  return re;
}

const Regex& format_term() {
  static const Regex re(
      R"(加粗|加黑|粗体|斜体|居中|居左|居右|左对齐|右对齐|两端对齐|分散对齐|顶格|缩进|倍行距|行间距|行距|固定值|段前|段后|字间距|页边距|空一行|空两行|空一格|空两格|另起一页)");
  return re;
}

std::size_t count_of(const Regex& re, std::string_view t) { return re.find_all(t).size(); }

// A note of rules names a size or a font, and with it a term of another
// kind, or three terms in all.
bool states_rules(std::string_view t) {
  // What every size and font term holds, found without a pattern.
  static constexpr std::string_view kMarks[] = {"号",    "体",      "磅",      "pt",      "仿宋",
                                                "隶书",  "幼圆",    "华文",    "方正",    "Roman",
                                                "Arial", "Calibri", "Cambria", "Courier", "小"};
  if (std::none_of(std::begin(kMarks), std::end(kMarks),
                   [&](std::string_view m) { return t.find(m) != std::string_view::npos; })) {
    return false;
  }
  const std::size_t sizes = count_of(size_term(), t);
  const std::size_t fonts = count_of(font_term(), t);
  if (sizes + fonts == 0) return false;
  const std::size_t others = count_of(format_term(), t);
  const int kinds = (sizes > 0 ? 1 : 0) + (fonts > 0 ? 1 : 0) + (others > 0 ? 1 : 0);
  return kinds >= 2 || sizes + fonts + others >= 3;
}

// ---- placeholders ----------------------------------------------------------

// The marks that hold a place.
bool is_place_mark(char32_t c) noexcept {
  static constexpr std::u32string_view kMarks = U"…⋯.·．。☆★×✕✖○●□■△▲※*＊_＿-—～~XxＸｘ";
  return kMarks.find(c) != std::u32string_view::npos;
}

bool is_placeholder(std::string_view t) {
  std::size_t marks = 0;
  bool other = false;
  for (std::size_t pos = 0; pos < t.size();) {
    const char32_t c = base::decode_utf8(t, pos);
    if (base::is_space(c)) continue;
    if (is_place_mark(c)) {
      ++marks;
    } else {
      other = true;
      break;
    }
  }
  if (!other) return marks >= 2;
  // A line that says its content is left out.
  if (t.find("略") == std::string_view::npos) return false;
  static const Regex omitted(
      R"(内容[从省]?略|以下[从省]?略|[此下]处[从省]?略|(?:其余|余下)部分[从省]?略)");
  return omitted.search(t).has_value();
}

// ---- contents samples -------------------------------------------------------

bool is_contents_sample(std::string_view t) {
  // What every leader holds, found without a pattern.
  static constexpr std::string_view kLeaders[] = {"……",       "⋯⋯",   "....", "····",
                                                  "．．．．", "____", "----", "——"};
  if (std::none_of(std::begin(kLeaders), std::end(kLeaders),
                   [&](std::string_view m) { return t.find(m) != std::string_view::npos; })) {
    return false;
  }
  static const Regex re(
      R"(^([^，。；,;]{1,60}?)(?:…{2,}|⋯{2,}|\.{4,}|·{4,}|．{4,}|_{4,}|-{4,}|—{2,})\s*(?:\d{1,3}|[IVXLivxl]{1,6}|[×xX☆]{1,3})\s*$)");
  return re.match(t).has_value();
}

// ---- code -----------------------------------------------------------------

bool reads_as_code(std::string_view t) {
  // The code before a comment, which may be written in Chinese.
  std::string_view code = t;
  for (const std::string_view mark : {"//", "/*", " #"}) {
    const std::size_t at = code.find(mark);
    if (at != std::string_view::npos && at > 0) code = code.substr(0, at);
  }
  code = base::strip(code);
  if (code.empty()) return false;
  for (const char c : code) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  if (code.find_first_of(";(){}=[]<>#") == std::string_view::npos) return false;
  // Prose runs on in words: four of them in a row are no code.
  constexpr std::size_t kProseWords = 4;
  std::size_t words = 0;
  for (const std::string_view token : base::split_ws(code)) {
    const bool word = std::all_of(token.begin(), token.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    words = word ? words + 1 : 0;
    if (words >= kProseWords) return false;
  }
  static const Regex keyword(
      R"(^(?:#\s*(?:include|define|import|ifn?def|endif|pragma)\b|import\s+[\w.]+|from\s+[\w.]+\s+import\b|package\s+[\w.]+;|using\s+namespace\b|(?:public|private|protected|static|final|const|void|int|long|float|double|char|bool|boolean|unsigned|auto|var|let)\s+[\w<>\[\]*&:]+|def\s+\w+\s*\(|class\s+\w+|return\b|(?:for|while|if|switch|catch)\s*\(|else\b|try\s*\{|print(?:f|ln)?\s*\(|System\.out\.|console\.log\s*\())");
  if (keyword.match(code)) return true;
  // A statement or a block: it ends in ; { or } and holds a call, an
  // assignment or an index; or it is a brace alone.
  static const Regex braces(R"(^[{}]+;?$)");
  if (braces.match(code)) return true;
  const char last = code.back();
  return (last == ';' || last == '{' || last == '}') &&
         code.find_first_of("(=[") != std::string_view::npos;
}

// ---- the reference guide ----------------------------------------------------

// A kind of entries, as a guide names them over its samples.
bool names_entry_kind(std::string_view t) {
  static const Regex re(
      R"(^(?:[（(]?(?:\d{1,2}|[一二三四五六七八九十]{1,2}|[A-Za-z])[)）.、．]\s*)?(?:普通图书|图书|专著|期刊|期刊文章|期刊论文|学位论文|会议论文|会议录|论文集|专利|专利文献|电子资源|电子文献|报告|科技报告|标准|报纸|报纸文章|析出文献|汇编|档案|舆图|数据集)(?:类|格式|示例|文献)?\s*[：:]?$)");
  return re.match(t).has_value();
}

// The type marks of GB/T 7714 entries ([M], [J], [D], [EB/OL], ...).
std::size_t type_marks(std::string_view t) {
  static const Regex mark(R"(\[([A-Z]{1,2}(?:/OL)?)\])");
  std::set<std::string_view> seen;
  for (const base::Match& m : mark.find_all(t)) seen.insert(m.str(1));
  return seen.size();
}

}  // namespace

std::string_view template_line_name(TemplateLine kind) noexcept {
  switch (kind) {
    case TemplateLine::none:
      break;
    case TemplateLine::instruction:
      return "instruction";
    case TemplateLine::rule:
      return "rule";
    case TemplateLine::placeholder:
      return "placeholder";
    case TemplateLine::contents_sample:
      return "contents_sample";
    case TemplateLine::code:
      return "code";
    case TemplateLine::reference_guide:
      return "reference_guide";
  }
  return {};
}

TemplateLine template_line_by_text(std::string_view t) {
  // The length is counted only up to the bound: a paragraph holding long
  // text (text boxes in text boxes) is not read to its end for it.
  if (t.empty() || base::cp_prefix(t, TEMPLATE_LINE_MAX_CHARS).size() < t.size() ||
      !base::is_valid_utf8(t)) {
    return TemplateLine::none;
  }
  const base::CheckedUtf8Scope checked(t);
  if (is_placeholder(t)) return TemplateLine::placeholder;
  if (is_contents_sample(t)) return TemplateLine::contents_sample;
  if (states_rules(t)) return TemplateLine::rule;
  if (reads_as_code(t)) return TemplateLine::code;
  return TemplateLine::none;
}

bool is_instruction_colour(std::string_view value) noexcept {
  if (value.size() != 6) return false;
  int channel[3] = {0, 0, 0};
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = value[i];
    int d = 0;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    channel[i / 2] = channel[i / 2] * 16 + d;
  }
  const int hi = std::max({channel[0], channel[1], channel[2]});
  const int lo = std::min({channel[0], channel[1], channel[2]});
  constexpr int kClearHue = 0x80;
  return hi - lo >= kClearHue;
}

std::vector<TemplateLine> template_lines(const std::vector<pugi::xml_node>& paras,
                                         const std::vector<std::string_view>& texts,
                                         const std::vector<docxutils::ParagraphScan>* facts) {
  std::vector<TemplateLine> out(texts.size(), TemplateLine::none);
  // The characters of each paragraph's text and those set in an
  // instruction colour, its own runs' first, then those of the paragraphs
  // nested in it, added to it from the last paragraph back: in document
  // order a nested paragraph comes after the one it lies in. A paragraph
  // that neither holds nor lies in another and has no coloured run is
  // judged by its text whatever its length, so its plain runs are not
  // counted.
  const bool colours = paras.size() == texts.size();
  if (facts != nullptr && facts->size() != paras.size()) facts = nullptr;
  std::vector<std::size_t> all(colours ? paras.size() : 0, 0);
  std::vector<std::size_t> coloured(all.size(), 0);
  // The paragraphs by their nodes, made when the first nested one is met.
  std::unordered_map<const void*, std::size_t> index;
  std::vector<pugi::xml_node> stack;
  std::vector<pugi::xml_node> plain;  // the runs of this paragraph not yet counted
  for (std::size_t i = all.size(); i-- > 0;) {
    const pugi::xml_node p = paras[i];
    pugi::xml_node holder;
    for (pugi::xml_node up = p.parent(); up && !holder; up = up.parent()) {
      if (docxutils::is(up, WR + "p")) holder = up;
    }
    // Nothing of this paragraph is coloured, and nothing of it counts
    // towards another's.
    if (facts != nullptr && !(*facts)[i].run_colour && coloured[i] == 0 && !holder) continue;
    bool holds_paragraphs = false;
    plain.clear();
    for (pugi::xml_node c = p.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    while (!stack.empty()) {
      const pugi::xml_node node = stack.back();
      stack.pop_back();
      const std::string_view name = docxutils::w_local_name(node);
      if (name == "p") {
        holds_paragraphs = true;
        continue;
      }
      if (name == "pPr" || name == "rPr") continue;
      if (name != "r") {
        if (node.type() != pugi::node_element) continue;
        for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
        continue;
      }
      const pugi::xml_node color =
          docxutils::child(docxutils::child(node, WR + "rPr"), WR + "color");
      if (color && is_instruction_colour(docxutils::attr(color, WR + "val").value_or(""))) {
        const std::size_t chars = run_characters(node);
        all[i] += chars;
        coloured[i] += chars;
      } else {
        plain.push_back(node);
      }
    }
    if (coloured[i] > 0 || holds_paragraphs || holder) {
      for (const pugi::xml_node r : plain) all[i] += run_characters(r);
    }
    if (holder) {
      if (index.empty()) {
        index.reserve(paras.size());
        for (std::size_t j = 0; j < paras.size(); ++j) index.emplace(paras[j].internal_object(), j);
      }
      if (const auto found = index.find(holder.internal_object()); found != index.end()) {
        all[found->second] += all[i];
        coloured[found->second] += coloured[i];
      }
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty()) continue;
    if (colours && all[i] > 0 && coloured[i] * 2 >= all[i]) {
      out[i] = TemplateLine::instruction;
    } else {
      out[i] = template_line_by_text(texts[i]);
    }
  }
  return out;
}

bool is_code_style_name(std::string_view name) {
  const std::string n = base::lower(name);
  for (const std::string_view word :
       {"代码", "源程序", "程序清单", "源码", "code", "preformatted", "listing"}) {
    if (n.find(word) != std::string::npos) return true;
  }
  return false;
}

bool is_reference_guide_line(std::string_view t) {
  if (t.empty() || base::cp_prefix(t, REFERENCE_GUIDE_MAX_CHARS).size() < t.size() ||
      !base::is_valid_utf8(t)) {
    return false;
  }
  const base::CheckedUtf8Scope checked(t);
  static const Regex entry_number(R"(^[\[［]\s*\d+\s*[\]］])");
  if (entry_number.match(t)) return false;
  if (names_entry_kind(t)) return true;
  static const Regex about(R"(参考文献|著录|文献|引用|引文|序号|标注|格式|示例|责任者|作者)");
  if (!about.search(t)) return false;
  const std::size_t marks = type_marks(t);
  if (t.find("。") != std::string_view::npos) return marks == 0 || marks >= 3;
  // A sentence cut short of its full stop: clauses parted by 「，」, and
  // neither a digit nor the stop that parts an entry's author from its
  // title, where every entry has its year, volume or pages.
  static const Regex entry_marks(R"([0-9０-９．]|\. )");
  return marks == 0 && t.find("，") != std::string_view::npos && !entry_marks.search(t);
}

}  // namespace dvn::thesis
