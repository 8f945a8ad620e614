/*
 * Checks that soffice can be found, runs it on the package, then loads the resulting file into the
 * caller's document; each step is a fatal assertion, so a later one can rely on those before.
 */
#include "support/libreoffice.hpp"

#include <gtest/gtest.h>

#include "dvn/base/paths.hpp"
#include "support/docx_builder.hpp"
#include "support/process.hpp"

namespace dvn::testing {

namespace fs = std::filesystem;

void convert_to_fodt(const fs::path& work, const fs::path& written, docxutils::XmlDocument& odt) {
  ASSERT_TRUE(on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  const int rc = soffice_convert(written, "fodt", work);
  // Appending keeps earlier dots: a.b.docx becomes a.b.fodt.
  const fs::path result = work / "out" / (written.stem() += ".fodt");
  ASSERT_EQ(rc, 0) << soffice_log(work);
  ASSERT_TRUE(fs::exists(result)) << soffice_log(work);
  odt = docxutils::parse_xml(read_bytes(result), base::path_utf8(result.filename()));
}

}  // namespace dvn::testing
