// Reading back what a test wrote: one part of a package file, parsed.
#pragma once

#include <filesystem>
#include <string_view>

#include "dvn/core/docxutils/xml.hpp"

namespace dvn::testing {

// The entry `part` of the package at `package`, parsed. Throws
// std::runtime_error when the package has no such entry, and what the ZIP
// and XML layers throw for a damaged package or part.
docxutils::XmlDocument read_part(const std::filesystem::path& package, std::string_view part);

}  // namespace dvn::testing
