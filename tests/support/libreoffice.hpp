// Opening what the program wrote in LibreOffice: a package converted to a
// flat OpenDocument text, parsed for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "dvn/core/docxutils/xml.hpp"

// The first statement of a test that runs LibreOffice: on Windows, where
// the tests run without it, the test is skipped with the reason.
#ifdef _WIN32
#define DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE() \
  GTEST_SKIP() << "needs LibreOffice, which the Windows test run does not have"
#else
#define DVN_SKIP_ON_WINDOWS_WITHOUT_LIBREOFFICE() static_cast<void>(0)
#endif

namespace dvn::testing {

// The namespaces of the flat OpenDocument text that the tests read.
inline constexpr docxutils::NsBrace ODF_OFFICE{"urn:oasis:names:tc:opendocument:xmlns:office:1.0"};
inline constexpr docxutils::NsBrace ODF_TEXT{"urn:oasis:names:tc:opendocument:xmlns:text:1.0"};
inline constexpr docxutils::NsBrace ODF_STYLE{"urn:oasis:names:tc:opendocument:xmlns:style:1.0"};
inline constexpr docxutils::NsBrace ODF_TABLE{"urn:oasis:names:tc:opendocument:xmlns:table:1.0"};
inline constexpr docxutils::NsBrace ODF_DRAW{"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"};
inline constexpr docxutils::NsBrace ODF_SVG{
    "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"};

// Converts `written` with LibreOffice (soffice_convert, in the folder
// `work`) to a flat OpenDocument text and parses it into `odt`. A fatal
// test failure, with LibreOffice's log, when soffice is missing or the
// conversion fails; call it inside ASSERT_NO_FATAL_FAILURE.
void convert_to_fodt(const std::filesystem::path& work, const std::filesystem::path& written,
                     docxutils::XmlDocument& odt);

}  // namespace dvn::testing
