// Quick looks at what a file is, read from its first bytes or its ZIP
// directory alone. Both answer false for anything they cannot read.
#pragma once

#include <array>
#include <filesystem>

namespace dvn::engine {

// The eight bytes that open every compound file, the container of legacy
// Word and WPS documents.
inline constexpr std::array<unsigned char, 8> OLE2_MAGIC = {0xD0, 0xCF, 0x11, 0xE0,
                                                            0xA1, 0xB1, 0x1A, 0xE1};

// True when the file's first eight bytes are OLE2_MAGIC; false when they
// differ, when the file is shorter, or when it cannot be opened or read.
bool looks_like_ole2(const std::filesystem::path& path) noexcept;

// True when the file is a ZIP archive whose entry list holds
// "word/document.xml" exactly; the part itself is not read. False for a
// missing, unreadable or non-ZIP file.
bool is_valid_docx(const std::filesystem::path& path) noexcept;

}  // namespace dvn::engine
