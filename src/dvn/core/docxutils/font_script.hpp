// Which font of a run a character shows: the East Asian font or the
// Western one. Word picks it by the character, by the characters before it
// where the character is a mark that both scripts share, and by the run's
// w:hint.
#pragma once

#include <string_view>

namespace dvn::docxutils {

// Whether Word sets the character `cp` in the East Asian font of a run:
// ideographs, kana, hangul, the CJK symbols and punctuation (U+3000 to
// U+303F) and the full-width forms (U+FF00 to U+FFEF).
bool is_east_asian_character(char32_t cp) noexcept;

// Reads the runs of a paragraph in order for whether each shows its
// Western font. Ideographs, kana, hangul, the CJK symbols and punctuation
// (U+3000..U+303F) and the full-width forms (U+FF00..U+FFEF) take the East
// Asian font. The marks that Chinese text shares with Western text, the
// characters of U+2000..U+2BFF that are no letters (curly quotes, dashes,
// the ellipsis, ℃, ①, arrows, mathematical signs), belong to the text
// before them: after Chinese text they are Chinese punctuation, which
// LibreOffice sets in the East Asian font and Word where the run hints so;
// after Western text they are Western. Those that open a paragraph belong
// to the text after them, as LibreOffice reads them: an opening quote or
// a ① before Chinese text is Chinese; with no other text in the paragraph
// they are Western. Every other character that is not white space is
// Western.
class FontScript {
 public:
  // A reading that knows nothing of the paragraph: marks with nothing
  // before them are Western.
  FontScript() = default;
  // The reading of a paragraph whose text begins with `opening`: the
  // whole text, or enough of it to hold its first character of a script
  // of its own (holds_script_character).
  explicit FontScript(std::string_view opening) noexcept;

  // Whether `text`, read after the texts before it, holds a character set
  // in the Western font. The whole text is read, for the ones after it. A
  // run whose w:hint is eastAsia (`east_asian_hint`) sets the shared marks
  // in its East Asian font.
  bool shows_western_font(std::string_view text, bool east_asian_hint = false) noexcept;
  // Whether the last text read holds a character set in the East Asian
  // font.
  bool showed_east_asian() const noexcept { return showed_east_asian_; }

 private:
  bool after_east_asian_ = false;
  bool showed_east_asian_ = false;
};

// Whether `text` holds a character of a script of its own: one that is
// neither white space nor a mark Chinese text shares with Western text
// (FontScript).
bool holds_script_character(std::string_view text) noexcept;

// Whether `text` holds a mark Chinese text shares with Western text: a
// character whose font a run's w:hint decides.
bool holds_shared_mark(std::string_view text) noexcept;

}  // namespace dvn::docxutils
