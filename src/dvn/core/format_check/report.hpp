// The Markdown report of "format-check".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/format_check/template_check_issue.hpp"

namespace dvn::format_check {

// The report: a title, the thesis's file name (the last component of
// `client_path`, after a slash or a backslash), then either the line that
// says nothing was found (the report then ends without a line feed) or the
// count and the numbered findings, sorted stably by severity rank (thesis::sev_rank), each
// with its suggested correction and an empty line after it. The title says
// what the thesis was compared with: 「对照学校模板」, or with `manual_form`
// (a manual profile, profile::is_manual_profile) 「对照手动填写的格式要求」.
std::string render(std::vector<TemplateCheckIssue> issues, std::string_view client_path,
                   bool manual_form = false);

}  // namespace dvn::format_check
