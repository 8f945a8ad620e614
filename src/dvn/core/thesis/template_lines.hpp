// Lines that are no text of the thesis: what a school's template holds
// besides the samples of its format, and what a thesis keeps of it.
//
//   instruction      most of its text in an instruction colour: a clear hue
//                    such as red or blue (black, greys and white are plain);
//   rule             a note of format rules, naming a size or a font with
//                    another format term (「小四号、Times New Roman、加黑、
//                    顶格」, 「（小四号宋体，固定值20磅）」);
//   placeholder      marks that hold a place (「……」, 「XXXX」, 「☆☆☆」), or a
//                    line that says its content is left out (「此后部分内容
//                    略……」);
//   contents_sample  a line of a contents typed with its leader and its page
//                    (「1.2☆☆☆☆……×」, 「第一章 绪论…………1」);
//   code             a line of program code: Latin text that reads as code
//                    (a comment after it may be Chinese);
//   reference_guide  in a reference list, a line that opens no entry and
//                    explains how the entries are written, or names a kind
//                    of them (「普通图书」, 「期刊：」).
// The roles (roles.hpp) give such a line the role template_line, so that
// the fix leaves it as it is, the check names none of it, and no
// requirement takes it for a sample; a line of text is never made a
// heading, either. A line with a picture or an equation is none of them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "dvn/core/docxutils/document_scan.hpp"

namespace dvn::thesis {

enum class TemplateLine : unsigned char {
  none,
  instruction,
  rule,
  placeholder,
  contents_sample,
  code,
  reference_guide,
};

// The name of a kind (the role's category): "instruction", "rule",
// "placeholder", "contents_sample", "code", "reference_guide"; empty for
// none.
std::string_view template_line_name(TemplateLine kind) noexcept;

// A line whose text runs on past this many characters is prose, not a
// note, a placeholder, a sample line or code.
inline constexpr std::size_t TEMPLATE_LINE_MAX_CHARS = 200;
// A guide to the reference format says it in this many characters at most.
inline constexpr std::size_t REFERENCE_GUIDE_MAX_CHARS = 400;

// What the stripped text `t` makes of a line by itself: a rule, a
// placeholder, a contents sample, code, or none (for a text of more than
// TEMPLATE_LINE_MAX_CHARS characters too).
TemplateLine template_line_by_text(std::string_view t);

// Whether the colour value `value` (a w:color's w:val) is an instruction
// colour: six hexadecimal digits whose channels lie far apart (a clear
// hue); "auto", black, greys, white and anything unreadable are plain.
bool is_instruction_colour(std::string_view value) noexcept;

// What each of the paragraphs `paras` (every w:p below one root, in
// document order, nested ones included) is, `texts` being their stripped
// texts (the same count): an instruction when most of its text, that of
// the text boxes anchored in it included, is set in an instruction colour
// by its runs' own w:color; else what template_line_by_text says of its
// text. Without the paragraphs (`paras` empty), by the texts alone. Linear
// in the size of the tree, however deep the paragraphs nest. With the scan
// `facts` of the paragraphs (the same count), a paragraph whose own runs
// state no colour, which lies in no other and holds none with a coloured
// run, is judged by its text without a walk of its runs.
std::vector<TemplateLine> template_lines(
    const std::vector<pugi::xml_node>& paras, const std::vector<std::string_view>& texts,
    const std::vector<docxutils::ParagraphScan>* facts = nullptr);

// Whether a paragraph style's name names one for program code (「代码」,
// 「源程序」, "Code", "HTML Preformatted", in any letter case): a line in it,
// or in a style based on it, is code whatever its text. Word's Plain Text
// (纯文本) is none: templates set declarations and abstracts in it.
bool is_code_style_name(std::string_view name);

// Whether the stripped text `t` of a line of a reference list explains how
// the entries are written (a sentence that ends in 。 and speaks of the
// list, its entries or their marks, holding no entry's type mark or a list
// of three or more of them) or names a kind of entries (「普通图书」,
// 「2. 期刊：」), in REFERENCE_GUIDE_MAX_CHARS characters at most. A line
// that opens with an entry's number ("[3]") is none.
bool is_reference_guide_line(std::string_view t);

}  // namespace dvn::thesis
