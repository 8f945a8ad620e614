// Reading ZIP archives (the .docx package) through libzip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/base/errors.hpp"

namespace dvn::docxutils {

// A failure to open or read an archive; the message names the file and,
// where there is one, the entry.
class ZipError : public base::InputError {
 public:
  explicit ZipError(const std::string& message, base::ErrorKind kind = base::ErrorKind::not_docx)
      : base::InputError(message, kind) {}
};

// The largest uncompressed size read for one entry; a larger entry (a ZIP
// bomb, or no document part at all) is refused with a ZipError.
inline constexpr std::uint64_t MAX_ENTRY_SIZE = 512ull * 1024 * 1024;

// The record of one entry as the central directory holds it.
struct ZipEntryInfo {
  std::uint64_t index = 0;      // position in the central directory
  std::string name;             // exact entry name
  std::uint64_t size = 0;       // uncompressed size
  std::uint64_t comp_size = 0;  // compressed size
  std::int32_t method = 0;      // ZIP_CM_STORE, ZIP_CM_DEFLATE, ...
  std::time_t mtime = 0;        // timestamp, as libzip reads it
  std::uint8_t opsys = 0;       // "made by" system
  std::uint32_t external_attributes = 0;
};

// True when the file is a compound file (the container of legacy Word
// documents) that holds an "EncryptedPackage" stream: a .docx saved with a
// password to open it, which is no ZIP archive until Word decrypts it.
// False for anything else, and for a file that cannot be read.
bool is_encrypted_package(const std::filesystem::path& path) noexcept;

// An open archive, read-only. Entries are found by their exact name.
// Not for use by two threads at once.
class ZipReader {
 public:
  // Opens the archive at `path`. Throws ZipError when the file is missing,
  // unreadable or no ZIP archive.
  explicit ZipReader(const std::filesystem::path& path);
  // Reads the whole file at `path` into memory and opens the archive from
  // there: nothing reads the file afterwards (it may change or go while the
  // archive is open), and no handle on it stays open. Throws as above.
  struct InMemory {};
  ZipReader(const std::filesystem::path& path, InMemory);
  // An archive of no entries and no file: the source of a package that is
  // written from nothing (Package()).
  ZipReader() noexcept = default;
  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) noexcept;
  ~ZipReader();

  const std::filesystem::path& path() const noexcept { return path_; }

  // Every entry, in the order of the central directory.
  const std::vector<ZipEntryInfo>& entries() const noexcept { return entries_; }

  // The entry named exactly `name` (byte for byte, case-sensitive), or
  // null. When the archive holds the name more than once, the first.
  const ZipEntryInfo* find(std::string_view name) const noexcept;
  bool has(std::string_view name) const noexcept { return find(name) != nullptr; }

  // Whether two entries carry the same name, and the first name found
  // twice. Readers differ in which of the two they take, so callers that
  // must not be fooled refuse such an archive.
  bool has_duplicate_names() const noexcept { return duplicate_.has_value(); }
  const std::optional<std::string>& duplicate_name() const noexcept { return duplicate_; }

  // The uncompressed bytes of `name`; nullopt when there is no such entry.
  // Throws ZipError when the entry is damaged (CRC mismatch, bad compressed
  // data, more or fewer bytes than its header declares), encrypted, or
  // declares more than `max_size` bytes. Never inflates more than one
  // chunk past the declared size.
  std::optional<std::string> read(std::string_view name,
                                  std::uint64_t max_size = MAX_ENTRY_SIZE) const;

  // The same for an entry of entries().
  std::string read(const ZipEntryInfo& entry, std::uint64_t max_size = MAX_ENTRY_SIZE) const;

  // The libzip archive handle, for writers that copy entries from it.
  void* handle() const noexcept { return archive_; }

  // The file's bytes of an archive opened in memory; null otherwise.
  const std::string* bytes() const noexcept { return bytes_.get(); }

 private:
  // Reads the central directory of the open archive into entries_.
  void read_directory();

  std::filesystem::path path_;
  std::unique_ptr<const std::string> bytes_;  // the archive's bytes, when opened in memory
  void* archive_ = nullptr;                   // zip_t*
  std::vector<ZipEntryInfo> entries_;
  std::map<std::string, std::size_t, std::less<>> by_name_;  // name -> entries_ index
  std::optional<std::string> duplicate_;
};

}  // namespace dvn::docxutils
