// LibreOffice as a reader of what the program writes: a package converted
// to a flat OpenDocument text and parsed, with the namespaces a test looks
// for in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "dvn/core/docxutils/xml.hpp"
#include "support/docx_builder.hpp"
#include "support/process.hpp"

namespace dvn::testing {

inline constexpr docxutils::NsBrace ODF_OFFICE{"urn:oasis:names:tc:opendocument:xmlns:office:1.0"};
inline constexpr docxutils::NsBrace ODF_TEXT{"urn:oasis:names:tc:opendocument:xmlns:text:1.0"};
inline constexpr docxutils::NsBrace ODF_STYLE{"urn:oasis:names:tc:opendocument:xmlns:style:1.0"};

// Converts `written` with LibreOffice, its work in the folder `work`, to a
// flat OpenDocument text and parses it into `odt`; a fatal failure when
// soffice is missing or the conversion fails.
inline void convert_to_fodt(const std::filesystem::path& work, const std::filesystem::path& written,
                            docxutils::XmlDocument& odt) {
  ASSERT_TRUE(on_path("soffice"))
      << "soffice is not installed; scripts/install-deps installs libreoffice-writer";
  const int rc = soffice_convert(written, "fodt", work);
  const std::filesystem::path result = work / "out" / (written.stem().string() + ".fodt");
  ASSERT_EQ(rc, 0) << soffice_log(work);
  ASSERT_TRUE(std::filesystem::exists(result)) << soffice_log(work);
  odt = docxutils::parse_xml(read_bytes(result), result.filename().string());
}

}  // namespace dvn::testing
