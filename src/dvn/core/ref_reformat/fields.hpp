// Parsing one reference entry into its parts after the GB/T 7714 pattern
// "Author. Title[Type]. Source" (or "[Type]//Container") with a confidence
// score, and the safe clean-ups of blanks and punctuation that every part
// gets. Nothing here adds a word: a part that cannot be found stays empty.
#pragma once

#include <string>
#include <string_view>

namespace dvn::ref_reformat {

// The parts of one entry; each is empty until found.
// Key order: author, title, type, source, year, joiner.
struct RefFields {
  std::string author;  // the authors, cleaned (clean_author)
  std::string title;   // the title, without trailing full stops
  std::string type;    // the type code in the type mark, as written: J, M, EB/OL, J/OL, ...
  std::string source;  // the cleaned text after the type mark
  std::string year;    // the first 19xx or 20xx found (ASCII or full-width digits)
  std::string joiner;  // "//" when the type mark is followed by "//"

  friend bool operator==(const RefFields&, const RefFields&) = default;
};

// What parse_ref found, and how sure it is: 0.5 to start with, 0.15 more
// for each of a type mark, a year and an author-title split, and a bonus
// of 0.2 (author, title and type) or 0.1 (title and type), at most 1.0;
// rounded to two decimals, so 0.5, 0.65, 0.75, 0.8, 0.9 or 1.0. The score
// is reported only.
struct ParsedRef {
  RefFields fields;
  double conf = 0.5;

  friend bool operator==(const ParsedRef&, const ParsedRef&) = default;
};

// Blanks and stray full stops: white space runs (line feeds included)
// become one blank, the text is trimmed, the full stops (. or 。) that
// follow a comma, enumeration comma, semicolon or colon (ASCII or
// full-width), with any white space between, go, and so does white space
// before a comma (ASCII or full-width) or before a full stop that ends a
// word (followed by white space or the end: ".NET" keeps its blank).
// Other words and marks stay.
std::string clean(std::string_view text);

// clean(), then no white space before a comma or semicolon (ASCII or
// full-width) and exactly one blank after one that white space followed; a
// comma directly followed by a word stays so.
std::string clean_author(std::string_view author);

// The parts of `raw` (an entry's text without its number mark):
//  * the type mark is the first type code of GB/T 7714-2015 in brackets
//    ("[M]", "[C]", "[G]", "[N]", "[J]", "[D]", "[R]", "[S]", "[P]",
//    "[DB]", "[CP]", "[EB]", "[A]", "[CM]", "[DS]", "[Z]", and "[K]" of
//    the earlier standard), each with any "/XYZ" carrier suffixes (/OL,
//    /MT, /DK, /CD; case-sensitive, ASCII brackets), and "//" after it
//    (blanks between allowed) is the joiner;
//  * the year (19xx or 20xx) is searched after the type mark, or in the
//    whole text without one;
//  * the text before the type mark is split once at the first full stop
//    (. or 。) that is followed, after optional white space, by a
//    character that is no lower-case ASCII letter, white space, full stop,
//    comma, semicolon or colon, and that does not stand inside a token
//    (directly between two Latin letters or digits, as in U.S.A): the
//    author before it, the title after it. Without such a full
//    stop the whole text before the type mark is the title;
//  * the source is the cleaned text after the type mark.
// Never throws on any text.
ParsedRef parse_ref(std::string_view raw);

}  // namespace dvn::ref_reformat
