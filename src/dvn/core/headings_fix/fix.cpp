#include "dvn/core/headings_fix/fix.hpp"

#include "dvn/base/cli.hpp"
#include "dvn/core/headings_fix/fix_output.hpp"
#include "dvn/core/headings_fix/fix_paragraphs.hpp"
#include "dvn/core/headings_fix/fix_references.hpp"
#include "dvn/core/headings_fix/fix_setup.hpp"
#include "dvn/core/headings_fix/fix_structure.hpp"

namespace dvn::headings_fix {

FixResult fix(const std::filesystem::path& src, const std::filesystem::path& dst,
              const base::Json* profile, bool add_comments,
              const std::optional<std::string>& author, std::ostream& err, std::time_t now) {
  base::refuse_input_as_output(dst, "the output", src, "thesis");
  FixState s = set_up_fix(src, dst, profile, add_comments, author, err);
  fix_paragraphs(s);
  fix_captions_notes_and_structure(s, err);
  fix_references_margins_and_passes(s, err);
  return finish_fix(s, err, now);
}

}  // namespace dvn::headings_fix
