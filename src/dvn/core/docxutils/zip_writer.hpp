// Writing ZIP archives (new .docx packages) through libzip.
//
// A ZipWriter builds a new archive in memory; commit() writes it to a
// temporary file of its own beside the destination (registered, see
// base/temporaries.hpp, so that an interrupted run leaves none behind) and
// renames that into place, so that a failure at any point leaves no file
// at the destination and an existing file there untouched. The destination
// is looked at first (base::output_target): a symbolic link is written
// through, a folder, device, FIFO or socket, or a file the user may not
// write, is refused.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dvn/core/docxutils/zip.hpp"

namespace dvn::docxutils {

// The bytes of an entry written anew, made ready for a ZipWriter: kept as
// they are for a stored entry, compressed ahead for a DEFLATE one, so that
// the compression of several entries can run on several threads (each on
// its own NewEntryData) and the writer only copies the compressed bytes.
class NewEntryData {
 public:
  // The entry's bytes `pieces` (in order) for an entry of compression
  // `method`: one that libzip cannot write becomes DEFLATE, as the
  // writer's add_entry_like describes; a DEFLATE entry is compressed here,
  // at the writer's level. `name` only names the entry in messages.
  // Throws ZipError when the compression fails.
  NewEntryData(std::string_view name, std::int32_t method, std::vector<std::string> pieces);
  NewEntryData(NewEntryData&&) noexcept;
  NewEntryData& operator=(NewEntryData&&) noexcept;
  NewEntryData(const NewEntryData&) = delete;
  NewEntryData& operator=(const NewEntryData&) = delete;
  ~NewEntryData();

  // The method the entry is written with.
  std::int32_t method() const noexcept { return method_; }

 private:
  friend class ZipWriter;

  std::int32_t method_ = 0;
  std::vector<std::string> pieces_;  // a stored entry's bytes
  void* compressed_ = nullptr;       // zip_t*: an archive in memory holding the entry alone
};

class ZipWriter {
 public:
  // Starts a new, empty archive that commit() will place at `dst`. Throws
  // ZipError when the destination's folder does not exist, ArgumentError
  // when output_target refuses the destination.
  explicit ZipWriter(const std::filesystem::path& dst);
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;
  // Discards the archive and its temporary file unless commit() succeeded.
  ~ZipWriter();

  const std::filesystem::path& destination() const noexcept { return dst_; }

  // The file written: the destination, or the end of the link it names.
  const std::filesystem::path& target() const noexcept { return target_; }

  // Copies `entry` of `src` with its record: name, timestamp, compression
  // method and external attributes. The compressed bytes are copied as they
  // are; before that the entry is decompressed once and its size and CRC
  // checked, so a damaged entry fails here (ZipError naming the entry and
  // the source) instead of being carried into the new archive. `src` must
  // stay open until commit() or the end of the writer.
  void copy_entry(const ZipReader& src, const ZipEntryInfo& entry);

  // Adds `data` as a new entry with the record of `like` (its name,
  // timestamp, compression method and external attributes). A method that
  // libzip cannot write is replaced by DEFLATE; DEFLATE is written at its
  // fastest level.
  void add_entry_like(const ZipEntryInfo& like, std::string data);

  // Adds `data` as a new DEFLATE entry (fastest level) named `name`,
  // stamped `mtime` (by default the current time).
  void add_entry(std::string_view name, std::string data, std::time_t mtime = std::time(nullptr));

  // The same with bytes made ready ahead: the entry gets the method of
  // `data` (for add_entry, `data` must have been made for DEFLATE), and
  // compressed bytes are copied as they are, without the check that
  // copy_entry makes.
  void add_entry_like(const ZipEntryInfo& like, NewEntryData data);
  void add_entry(std::string_view name, NewEntryData data, std::time_t mtime);

  // Writes the archive, flushes it to disk and renames it to the
  // destination. Throws ZipError; on failure nothing is left at the
  // destination but what was there before.
  void commit();

 private:
  std::uint64_t add_buffer(std::string_view name, std::string data);
  std::uint64_t add_new_data(std::string_view name, NewEntryData data);
  std::uint64_t add_source(std::string_view name, void* source);  // zip_source_t*
  void set_record(std::uint64_t index, const ZipEntryInfo& like);
  void set_time(std::uint64_t index, std::string_view name, std::time_t mtime);
  // Sets the compression of entry `index`; `level` as libzip's compression
  // flags (0: the method's default).
  void set_method(std::uint64_t index, std::string_view name, std::int32_t method,
                  std::uint32_t level);
  // A failure while the archive is built in memory (a damaged source entry,
  // libzip refusing a record): ZipError, the input's or the program's.
  [[noreturn]] void fail(std::string_view what);
  // A failure to put the archive at the destination: the output's.
  [[noreturn]] void fail_output(std::string_view what,
                                base::ErrorKind kind = base::ErrorKind::output_failed);
  // Writes the archive (or, when given, the bytes `empty` of an archive
  // without entries) to a temporary file beside the target and renames it
  // into place.
  void write_to_target(std::string_view empty);
  void stream_buffer(std::ostream& out);

  std::filesystem::path dst_;
  std::filesystem::path target_;
  void* buffer_ = nullptr;                             // zip_source_t*: the archive's bytes
  void* archive_ = nullptr;                            // zip_t*
  std::vector<std::unique_ptr<std::string>> buffers_;  // entry data, kept until close
  std::vector<NewEntryData> new_data_;                 // the same
  std::uint64_t count_ = 0;
};

}  // namespace dvn::docxutils
