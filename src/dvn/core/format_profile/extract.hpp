// Extraction of the format profile from a school's template (.docx).
//
// The template is only read. One call opens it once, reads its styles part,
// its main part and its comments part, each parsed once, and for each
// heading style found that style's XML, and assembles a FormatProfile from
// what they show:
//   - `headings` and `body`: the definitions of the template's heading
//     styles (by level) and of its body style, paragraph styles only (see
//     style_choice.hpp: the body style is the one its prose uses most), as
//     the styles state them, for the styles a fix gives a thesis;
//   - `headingStyles`: for levels 1 to 3, the paragraph style that the
//     template's own numbered sample headings use most, when it is a true
//     heading style, else the level's heading record, with the size, font
//     and outline level of the level's comment laid over it;
//   - `levels`: the requirement of each role as the template's paragraphs
//     of that role show it (shown_format.hpp): each heading level's
//     headings, the body prose whatever its style, each structural title
//     and page, the captions and the reference list, overlaid kind by kind
//     by the comment; a heading level without headings takes its style's
//     definition;
//   - `shownDisagreements`: the roles whose paragraphs disagreed, where
//     the style's value stands;
//   - `page`, `tables`, `refExample`: the margins of the body section
//     (TemplateParagraphs::body_section), its gutter included, the
//     verdict on the first table and up to 8 sample reference entries;
//   - `spec`: the comment section; `comment_count`: the number of comments.
// Comments win over styles; a structural category the comments describe is
// never filled from a sample paragraph.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/core/docxutils/package.hpp"
#include "dvn/core/docxutils/records.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/comment_specs.hpp"
#include "dvn/core/thesis/roles.hpp"

namespace dvn::format_profile {

// At most this many paragraphs, the reference heading included, are read
// for sample reference entries, and at most this many entries are kept.
inline constexpr std::size_t REF_EXAMPLE_WINDOW = 60;
inline constexpr std::size_t REF_EXAMPLE_MAX = 8;

// The heading styles of a template by level text ("1", "2", "3"); levels
// without an entry are absent.
using HeadingStyleMap = std::map<std::string, profile::HeadingStyleEntry, std::less<>>;

// The profile of the template at `path`. Throws what the package reader
// throws (docxutils::ZipError for a missing file, a file that is no ZIP
// archive, a damaged one or one without "word/document.xml";
// docxutils::XmlError for a part that is no well-formed UTF-8 XML). A
// template without styles or comments gives a profile without what those
// would have given.
profile::FormatProfile extract(const std::filesystem::path& path);

// The profile of an open template package (its `source` names the
// package's file). Throws what reading its parts throws, as above.
profile::FormatProfile extract(const docxutils::Package& package);

// Whether a template's comments state any requirement: page margins or a
// category with something in it.
bool gives_requirements(const thesis::CommentSpecs& comment_specs);

// The comment section `spec` of a profile built from the requirements of a
// template's comments (see make_spec_section); `from_comments` false says
// that the template's comments stated none, so that what the section holds
// comes from its styles and sample paragraphs.
base::Json build_spec(const thesis::CommentSpecs& comment_specs, bool from_comments = true);

// Whether the style `sid` (with its definition `info`, or nullptr) is a
// heading style: its name contains "heading" (any case) or "标题", or it is
// Word's built-in heading style of level 1, 2 or 3
// (thesis::builtin_heading_level).
bool is_heading_style_id(std::string_view sid, const docxutils::StyleEntry* info);

// For levels 1 to 3, the paragraph style that the numbered headings of
// that level in `loaded`'s document use most (on a tie, the one counted
// first), contents lines and contents styles left out; a level whose most
// used style is no heading style gets no entry. A numbered heading in
// Word's built-in heading style of a level counts at that level, as the
// fix and the diagnosis read it, whatever its number: a template whose
// sections under 「第一章」 read 「一、」 sets them in heading 2, and they
// are no chapters. The entries carry the
// style's own font and size and its XML read from `path`, before any
// comment is laid over them.
HeadingStyleMap heading_style_map(const std::filesystem::path& path,
                                  const docxutils::StyleMap& styles,
                                  const docxutils::LoadedDocx& loaded);

namespace detail {

// heading_style_map over paragraph records already read from the document
// of `package`, the style XML read from its style part.
HeadingStyleMap heading_style_map(const docxutils::Package& package,
                                  const docxutils::StyleMap& styles,
                                  const std::vector<docxutils::ParagraphRecord>& records);
// The same with the records' profile reading (thesis::Variant::profile)
// already made.
HeadingStyleMap heading_style_map(const docxutils::Package& package,
                                  const docxutils::StyleMap& styles,
                                  const std::vector<docxutils::ParagraphRecord>& records,
                                  const thesis::ThesisRoles& roles);

// The sample reference entries among paragraph texts: from the heading of
// the reference list (thesis::find_reference_list, so neither a contents
// line "参考文献……45" nor a chapter's section titled 参考文献 before the
// list starts it), up to the list's end, REF_EXAMPLE_WINDOW texts at
// most, joined and cut into lines again, each line trimmed; a line that begins with
// "[digits]" is an entry. At most REF_EXAMPLE_MAX, in order. `styles` is
// the template's style map, for the contents-style test.
std::vector<std::string> ref_examples(const std::vector<docxutils::ParagraphRecord>& records,
                                      const docxutils::StyleMap& styles);
// The same with the records' profile reading already made.
std::vector<std::string> ref_examples(const std::vector<docxutils::ParagraphRecord>& records,
                                      const thesis::ThesisRoles& roles);

// The `tables` verdict on the first of `tables` (none: no table).
base::Json tables_verdict(const docxutils::TableBorders& tables);

// What follows the last slash or backslash of `path`.
std::string source_name(std::string_view path);

}  // namespace detail

}  // namespace dvn::format_profile
