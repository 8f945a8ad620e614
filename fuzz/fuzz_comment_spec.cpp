// The comment requirement parser on raw text, alone and behind the
// sorting of comments into categories. Neither ever fails; what the parser
// returns can be written as JSON and read through the typed accessors.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dvn/base/json.hpp"
#include "dvn/core/profile/categories.hpp"
#include "dvn/core/profile/requirement.hpp"
#include "dvn/core/thesis/comment_specs.hpp"
#include "dvn/core/thesis/requirements.hpp"
#include "fuzz_support.hpp"

namespace {

// The keys a comment can give, as the parser documents them.
constexpr std::string_view KEYS[] = {"zh_font",
                                     "en_font",
                                     "size",
                                     "sz",
                                     "bold",
                                     "outline_level",
                                     "align",
                                     "indent_chars",
                                     "indent_type",
                                     "hanging_cm",
                                     "hanging_chars",
                                     "hanging_tiers",
                                     "before_pt",
                                     "after_pt",
                                     "before_lines",
                                     "after_lines",
                                     "line_rule",
                                     "line_val",
                                     "page_break_before"};

// Exact, case-sensitive comparison against KEYS. A key newly written by the parser must be added
// to that list, or the target reports it as unknown.
bool known_key(std::string_view key) {
  for (const std::string_view k : KEYS) {
    if (k == key) return true;
  }
  return false;
}

// Numbers must be finite: the passes compute with them.
void check_finite(const dvn::base::Json& value, const std::string& key) {
  // Only floating-point values are tested, since an integer cannot be infinite or NaN; strings,
  // booleans and arrays pass through untouched.
  if (value.is_number_float() && !std::isfinite(value.get<double>())) {
    dvn::fuzz::fault("parse_comment_spec: non-finite number under " + key);
  }
}

}  // namespace

// The view covers exactly `size` bytes and needs no terminator, so empty input and embedded NUL
// bytes reach the parser as they are. The same text then goes through the parser, the categoriser,
// the reference splitter and the extractor. Where a result is cast to void, the call itself is the
// check: an exception from it ends in the handler at the bottom.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const dvn::profile::LevelSpec spec = dvn::thesis::parse_comment_spec(text);
    for (const auto& [key, value] : spec.json().items()) {
      if (!known_key(key)) dvn::fuzz::fault("parse_comment_spec: unknown key " + key);
      check_finite(value, key);
      // check_finite does not look inside an array, so the members of its object rows are checked
      // here, one level down. A bad member k under key K is reported as "K.k"; rows that are not
      // objects are passed over.
      if (value.is_array()) {
        for (const auto& row : value) {
          if (!row.is_object()) continue;
          for (const auto& [k, v] : row.items()) check_finite(v, key + "." + k);
        }
      }
    }
    (void)dvn::base::dump_json(spec.json());
    // The readers of a profile take every value the parser writes.
    (void)spec.sz();
    (void)spec.indent_chars();
    (void)spec.hanging_cm();
    (void)spec.line_val();
    (void)spec.before_pt();
    (void)spec.after_pt();
    (void)spec.outline_level();
    (void)spec.hanging_tiers();
    (void)dvn::profile::read_requirement(spec);

    const std::string_view cat = dvn::thesis::categorize_comment(text);
    // PAGE and MISC are accepted by name, beside whatever is_category_key recognises; a result
    // outside these three cases is a finding.
    if (cat != dvn::profile::category::PAGE && cat != dvn::profile::category::MISC &&
        !dvn::profile::is_category_key(cat)) {
      dvn::fuzz::fault("categorize_comment: unknown category " + std::string(cat));
    }
    (void)dvn::thesis::split_reference_comment(text);
    // Only the text is set; the other fields keep their defaults. One record goes in, so the count
    // must be 1 whatever the text holds, even when it is empty.
    dvn::docxutils::CommentRecord record;
    record.text = std::string(text);
    const dvn::thesis::CommentSpecs specs = dvn::thesis::extract_comment_specs({record});
    if (specs.count != 1) dvn::fuzz::fault("extract_comment_specs: count is not 1");
    (void)dvn::base::dump_json(specs.to_json());
  } catch (...) {
    // This handler covers the whole body, so an exception from categorize_comment or
    // extract_comment_specs is reported under this same label.
    dvn::fuzz::unexpected_exception("parse_comment_spec");
  }
  // libFuzzer takes 0 as a normal run, after which the input may join the corpus.
  return 0;
}
