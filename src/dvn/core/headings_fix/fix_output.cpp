#include "dvn/core/headings_fix/fix_output.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/core/docxutils/package_parts.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/headings_fix/comments.hpp"
#include "dvn/core/headings_fix/font_table.hpp"
#include "dvn/core/headings_fix/outline_levels.hpp"
#include "dvn/core/profile/keys.hpp"
#include "dvn/core/profile/profile.hpp"
#include "dvn/core/thesis/builtin_heading_defs.hpp"
#include "dvn/core/thesis/style_defs.hpp"

namespace dvn::headings_fix {

namespace dx = docxutils;

namespace {

// Whether the package at `path` lists a comments part; true when it
// cannot be read, since the check must never fail the run.
bool output_has_comments(const std::filesystem::path& path, base::Notices& notices) {
  try {
    return dx::ZipReader(path).has(dx::COMMENTS_PART);
  } catch (const std::exception& e) {
    (void)base::input_failure(e, notices);
    return true;
  }
}

StyleInfo style_info(const FixState& s, std::int64_t comment_count, bool injection_failed,
                     base::Notices& notices) {
  StyleInfo info;
  for (const thesis::StyleDef& d : s.plan->school_defs()) info.used_styles.push_back(d.style_id);
  std::sort(info.used_styles.begin(), info.used_styles.end());
  info.template_exact = s.headings().template_exact;
  info.manual_form = s.manual_form();
  const std::optional<double> comments =
      profile::profile_number(base::json_get(s.profile.json(), profile::key::COMMENT_COUNT));
  info.template_comments = comments && *comments > 0;
  // Judged from the corrected package: the styles that the headings carry
  // there, whichever mode supplied them.
  info.has_outline = applied_styles_have_outline(s, notices);
  info.tmpl_name = s.headings().tmpl_name;
  info.already_ok = s.already_ok;
  info.comment_count = comment_count;
  info.style_injection_failed = injection_failed;
  return info;
}

}  // namespace

FixResult finish_fix(FixState& s, std::time_t now) {
  bool injection_failed = false;
  const thesis::StyleDefs& defs = s.plan->defs();
  if (!defs.empty() && !s.package.has(dx::STYLES_PART)) {
    // Nothing failed: the thesis has no styles to add the definitions to.
    s.notices.push_back({base::Notice::Kind::step_skipped,
                         std::string(thesis::STYLE_DEFS_SKIPPED) + std::string(NO_STYLES_PART)});
    injection_failed = true;
  } else if (!defs.empty()) {
    try {
      s.package.put(dx::STYLES_PART, thesis::inject_style_defs(s.package, defs));
    } catch (const std::exception& e) {
      if (base::input_failure(e, s.notices, thesis::STYLE_DEFS_SKIPPED)) {
        s.notices.push_back(base::skipped_step(thesis::STYLE_DEFS_SKIPPED, STYLES_NOT_WRITTEN, e));
      }
      injection_failed = true;
    }
  }

  // After the styles are written: the comments' marks take a style of the
  // styles part, added when the thesis has none.
  std::int64_t comment_count = 0;
  if (s.add_comments) {
    strip_our_comments(s.package, s.root, s.author.value_or(std::string()));
    comment_count = static_cast<std::int64_t>(apply_comments(s.package, s.changes, now));
  }

  first_family_style_fonts(s.package);
  add_first_family_fonts(s.package);

  FixResult result;
  result.skipped_residue = s.skipped_residue;
  result.unresolved = std::move(s.unresolved);
  result.style_info = style_info(s, comment_count, injection_failed, s.notices);
  result.notices = std::move(s.notices);
  // The records move into the result, the applied ones kept in place and
  // in order; none may point into the tree, which goes with the run.
  result.applied = std::move(s.changes);
  auto kept = result.applied.begin();
  for (ChangeRecord& c : result.applied) {
    c.para = pugi::xml_node();
    if (c.conf < APPLIED_CONFIDENCE) {
      result.low_conf.push_back(std::move(c));
    } else {
      if (&*kept != &c) *kept = std::move(c);
      ++kept;
    }
  }
  result.applied.erase(kept, result.applied.end());
  return result;
}

base::Notices save_fixed(const dx::Package& package, const FixResult& result,
                         const std::filesystem::path& dst, std::time_t now) {
  package.save(dst, now);
  base::Notices notices;
  const std::int64_t comment_count = result.style_info.comment_count;
  if (comment_count > 0 && !output_has_comments(dst, notices)) {
    notices.push_back({base::Notice::Kind::warning, std::string(COMMENTS_LOST_PREFIX) +
                                                        std::to_string(comment_count) +
                                                        std::string(COMMENTS_LOST_SUFFIX)});
  }
  return notices;
}

}  // namespace dvn::headings_fix
