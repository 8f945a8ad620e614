#include "dvn/core/headings_fix/fix.hpp"

#include <iterator>
#include <utility>
#include <vector>

#include "dvn/base/cli.hpp"
#include "dvn/core/headings_fix/fix_output.hpp"
#include "dvn/core/headings_fix/fix_paragraphs.hpp"
#include "dvn/core/headings_fix/fix_references.hpp"
#include "dvn/core/headings_fix/fix_setup.hpp"
#include "dvn/core/headings_fix/fix_structure.hpp"
#include "dvn/core/headings_fix/numbering_pass.hpp"
#include "dvn/core/headings_fix/punctuation_pass.hpp"

namespace dvn::headings_fix {

FixedThesis fix_package(docxutils::Package package, const base::Json* profile, bool add_comments,
                        const std::optional<std::string>& author, std::time_t now) {
  FixState s = set_up_fix(std::move(package), profile, add_comments, author);
  // The passes over the body's text go first, so that the formatting
  // judges and writes the text as it will stand (a list label written as
  // text takes the fonts of its paragraph, and its marks are converted
  // with the rest, so that a second fix finds none); their records come
  // last, the punctuation's first.
  std::vector<ChangeRecord> label_records;
  remove_numbering_pass(*s.plan, label_records);
  std::vector<ChangeRecord> text_records;
  punctuation_pass(*s.plan, text_records);
  text_records.insert(text_records.end(), std::make_move_iterator(label_records.begin()),
                      std::make_move_iterator(label_records.end()));
  fix_paragraphs(s);
  fix_captions_notes_and_structure(s);
  fix_references_and_margins(s);
  s.changes.insert(s.changes.end(), std::make_move_iterator(text_records.begin()),
                   std::make_move_iterator(text_records.end()));
  FixResult result = finish_fix(s, now);
  return FixedThesis{std::move(s.package), std::move(result)};
}

FixResult fix(const std::filesystem::path& src, const std::filesystem::path& dst,
              const base::Json* profile, bool add_comments,
              const std::optional<std::string>& author, std::time_t now) {
  base::refuse_input_as_output(dst, "the output", src, "thesis");
  FixedThesis fixed = fix_package(docxutils::Package(src), profile, add_comments, author, now);
  for (base::Notice& n : save_fixed(fixed.package, fixed.result, dst, now)) {
    fixed.result.notices.push_back(std::move(n));
  }
  return std::move(fixed.result);
}

}  // namespace dvn::headings_fix
