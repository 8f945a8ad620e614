/*
 * Opens a package as a ZIP, takes one entry's text and parses it. A missing entry becomes an
 * exception naming package and part, so a failing test shows which was absent.
 */
#include "support/read_back.hpp"

#include <optional>
#include <stdexcept>
#include <string>

#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/zip.hpp"

namespace dvn::testing {

docxutils::XmlDocument read_part(const std::filesystem::path& package, std::string_view part) {
  const docxutils::ZipReader zip(package);
  const std::optional<std::string> text = zip.read(part);
  if (!text) {
    throw std::runtime_error("\"" + base::path_utf8(package) + "\" has no part \"" +
                             std::string(part) + "\"");
  }
  return docxutils::parse_xml(*text, part);
}

}  // namespace dvn::testing
