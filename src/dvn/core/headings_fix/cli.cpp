#include "dvn/core/headings_fix/cli.hpp"

#include <algorithm>
#include <ctime>
#include <exception>
#include <optional>
#include <ostream>
#include <system_error>

#include "dvn/base/cli.hpp"
#include "dvn/base/errors.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/output_unit.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/soft_fail.hpp"
#include "dvn/base/text.hpp"
#include "dvn/core/format_checker/diagnose.hpp"
#include "dvn/core/headings_fix/change_list.hpp"
#include "dvn/core/headings_fix/change_report.hpp"
#include "dvn/core/headings_fix/fix.hpp"
#include "dvn/core/headings_fix/fix_output.hpp"
#include "dvn/core/profile/profile_file.hpp"
#include "dvn/core/profile/summary.hpp"

namespace dvn::headings_fix {

namespace fs = std::filesystem;

namespace {

// Whether two paths name one file: the same file on disk, or, for files
// not written yet, the same path once resolved.
bool same_path(const fs::path& a, const fs::path& b) {
  if (base::same_file(a, b)) return true;
  std::error_code ec_a;
  std::error_code ec_b;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a), ec_a);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b), ec_b);
  if (ec_a || ec_b) return false;
#ifdef _WIN32
  // Windows names ignore case and take either separator.
  const auto key = [](const fs::path& p) {
    const std::u8string text = p.generic_u8string();
    return base::lower(std::string(text.begin(), text.end()));
  };
  return key(ca) == key(cb);
#else
  return ca == cb;
#endif
}

void refuse_report_at(const fs::path& report, const fs::path& other, std::string_view what) {
  if (same_path(report, other)) {
    throw base::ArgumentError("the change report " + base::quoted(report) + " is the " +
                              std::string(what) + " " + base::quoted(other) +
                              "; choose another name");
  }
}

// The manual items of the written copy; none when they cannot be read (an
// internal error is a notice).
std::vector<format_checker::Issue> manual_items_or_none(const ManualItemsFn& collect,
                                                        const docxutils::Package& fixed,
                                                        const base::Json& profile,
                                                        base::Notices& notices) {
  try {
    return collect(fixed, profile);
  } catch (const std::exception& e) {
    (void)base::input_failure(e, notices);
    return {};
  }
}

}  // namespace

base::Json read_fix_profile(const FixPaths& paths) {
  base::Json profile = nullptr;
  if (paths.profile) {
    base::refuse_input_as_output(paths.dst, "the output", *paths.profile, "profile");
    profile = profile::read_profile_file(*paths.profile);
  }
  if (paths.report) {
    refuse_report_at(*paths.report, paths.src, "thesis");
    refuse_report_at(*paths.report, paths.dst, "corrected copy");
    if (paths.profile) refuse_report_at(*paths.report, *paths.profile, "profile");
  }
  // Both outputs are looked at before anything is written, so that a
  // refused report leaves no corrected copy either.
  (void)base::output_target(paths.dst);
  if (paths.report) (void)base::output_target(*paths.report);
  base::refuse_input_as_output(paths.dst, "the output", paths.src, "thesis");
  return profile;
}

std::vector<format_checker::Issue> left_to_user(const FixedThesis& fixed, const base::Json& profile,
                                                const ManualItemsFn& manual_items,
                                                base::Notices& notices) {
  std::vector<format_checker::Issue> items =
      manual_items_or_none(manual_items, fixed.package, profile, notices);
  items.insert(items.end(), fixed.result.unresolved.begin(), fixed.result.unresolved.end());
  return items;
}

std::string change_list_text(const FixResult& result, const fs::path& dst,
                             const std::vector<format_checker::Issue>& items,
                             const base::Json& profile) {
  std::string text = render_change_list(result, dst, items);
  if (profile.is_object() && !profile.empty()) {
    text = profile::profile_summary_block(profile) + text;
  }
  return text;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const ManualItemsFn& manual_items) {
  if (base::asks_for_help(args)) {
    out << USAGE << "\n";
    return 0;
  }
  if (args.size() < 3) {
    out << USAGE << "\n";
    return 1;
  }
  const fs::path src = base::utf8_path(args[1]);
  const fs::path dst = base::utf8_path(args[2]);
  const bool add_comments = std::find(args.begin() + 1, args.end(), "--no-comments") == args.end();
  const std::optional<std::string> profile_arg = base::flag_value(args, "--profile");
  const std::optional<std::string> report_arg = base::flag_value(args, "--report");
  const std::optional<fs::path> profile_path =
      profile_arg ? std::optional(base::utf8_path(*profile_arg)) : std::nullopt;
  const std::optional<fs::path> report_path =
      report_arg ? std::optional(base::utf8_path(*report_arg)) : std::nullopt;

  const FixPaths paths{src, dst, profile_path, report_path};
  const base::Json profile = read_fix_profile(paths);
  const std::time_t now = std::time(nullptr);
  FixedThesis fixed = fix_package(docxutils::Package(src), profile_path ? &profile : nullptr,
                                  add_comments, std::nullopt, now);
  base::Notices& notices = fixed.result.notices;
  const std::vector<format_checker::Issue> items =
      left_to_user(fixed, profile, manual_items, notices);

  // The copy and its report are one unit: both are written complete, and
  // only then put in place, so that no report stands beside a copy it
  // does not describe; a failure leaves neither.
  base::OutputUnit outputs;
  const fs::path copy_temp = outputs.stage(dst);
  const std::optional<fs::path> report_temp =
      report_path ? std::optional(outputs.stage(*report_path)) : std::nullopt;
  base::Notices saved = save_fixed(fixed.package, fixed.result, copy_temp, now);
  if (report_temp) build_change_docx(fixed.result, *report_temp, items);
  outputs.commit();
  notices.insert(notices.end(), saved.begin(), saved.end());

  out << change_list_text(fixed.result, dst, items, profile) << "\n";
  if (report_path) out << "\n" << REPORT_WRITTEN_PREFIX << *report_arg << "\n";
  base::print_notices(notices, err);
  return 0;
}

int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The notices of a run come with its result, after the change list: a
  // run that fails says its error line alone.
  return base::run_command(args, err, "headings-fix", [&] {
    return run(args, out, err, [](const docxutils::Package& fixed, const base::Json& profile) {
      return format_checker::collect_manual_items(fixed, profile);
    });
  });
}

}  // namespace dvn::headings_fix
