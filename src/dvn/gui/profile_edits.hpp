// The corrections of an extracted profile: the editable fields that the
// confirmation window offers, the corrections that the texts typed there
// give, and how the corrections are written into the profile. Plain
// functions without a display.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/json.hpp"
#include "dvn/gui/form_numbers.hpp"
#include "dvn/gui/profile_values.hpp"

namespace dvn::gui {

// How a field is edited: a free entry, a choice of alignment, or a
// read-only mark (the reference requirement, never written).
enum class EditKind { text, align, ref };

// One editable field: its label, the candidate key paths in priority order
// (the field shows the first that holds a value, field_value; a correction
// is always written at the first), and its kind.
struct EditField {
  std::string label;
  std::vector<KeyPath> candidates;
  EditKind kind;
};

// The 26 fields in display order: the body (font, size, line spacing,
// first-line indent), headings 1 to 3, the four margins, the reference
// mark, abstract, acknowledgements and appendix.
const std::vector<EditField>& edit_fields();

// The keys whose corrections must read as numbers, with the rule a typed
// value must follow (the rules of the manual form; a line spacing is typed
// in points).
struct NumberField {
  std::string_view key;
  FieldRule rule;
};
const std::vector<NumberField>& num_fields();

// The mark of the reference field.
inline constexpr std::string_view REF_PRESENT = "已提取";
inline constexpr std::string_view REF_ABSENT = "未提取（按通用规范检查）";

// The text a field starts with for `profile`: a text field the current
// value (field_value); an alignment field the display name of the current
// code, or the code itself when ALIGN_DISPLAY lacks it (also ""); the
// reference field REF_PRESENT when a candidate holds a value, else
// REF_ABSENT. A line-spacing field (in points) starts empty when its value
// is a multiple of the line (line_rule "auto" or "single" beside it), which
// the summary states. Never throws for any profile.
std::string initial_text(const base::Json& profile, const EditField& field);

// One correction: a key path into the profile and the text written there.
struct Edit {
  KeyPath path;
  std::string value;
  friend bool operator==(const Edit&, const Edit&) = default;
};

// The corrections of one field whose entry holds `typed` and started with
// `initial`, written at the field's first path (P), a companion directly
// after the first pair:
//  - nothing for the reference field, for `typed` blank or, white space
//    removed, equal to `initial`;
//  - alignment: (P, the code of the display name, or the text itself);
//  - P ending in `sz`: the size of cn_size_to_pt, as half-points rounded
//    half to even (10.5 gives "21", 10.25 gives "20"), then (P's entry
//    `size`, the CN_SIZE_PT name of that many half-points, else the points
//    in %g followed by "pt": sz 25 gives "12.5pt"); nothing when the text
//    reads as no size or rounds to 0 half-points;
//  - P ending in a key of num_fields(): nothing unless the text reads as a
//    number in the key's rule (read_field_number); then (P, the number
//    read: "2字符" gives "2") and, for `indent_chars`, (indent_type,
//    "first"), for `line_val`, (line_rule, "exact");
//  - any other field: (P, the text).
// Texts are taken with surrounding white space removed.
std::vector<Edit> field_edits(const EditField& field, std::string_view typed,
                              std::string_view initial);

// Whether the window refuses `typed` in `field` (which started with
// `initial`): a changed, filled size that reads as no size, or a changed,
// filled number field that reads as no number in its rule. The rule of a
// refused number field is set in `rule`, else left.
bool field_refused(const EditField& field, std::string_view typed, std::string_view initial,
                   std::optional<FieldRule>& rule);

// The twips key that a corrected margin in centimetres gets beside it in
// spec.page (top_cm gives top), or nullopt for other paths.
std::optional<std::string_view> margin_twips_key(const KeyPath& path) noexcept;

// Writes `edits` into `profile` in list order, each at its path (a missing
// level, or one that is no object, becomes an empty object; a new key comes
// last in its object, others keep their place). A corrected margin also
// writes its twips, the centimetres x TWIPS_PER_CM truncated, as text at
// (spec, page, twips key): 2.5 gives "1417"; a margin value that is no
// number skips that. Throws std::invalid_argument when `profile` is no
// object.
void apply_edits(base::Json& profile, const std::vector<Edit>& edits);

// Writes `profile` to `path` as UTF-8 JSON, non-ASCII kept, indent 2,
// through a temporary file renamed into place, so that a failed write
// leaves the file as it was. Throws std::runtime_error naming the file.
void write_profile_file(const std::filesystem::path& path, const base::Json& profile);

}  // namespace dvn::gui
