#include "dvn/core/docxutils/zip_writer.hpp"

#include <zip.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <exception>
#include <fstream>
#include <system_error>
#include <utility>

#include "dvn/base/cli.hpp"
#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"

namespace dvn::docxutils {

namespace {

namespace fs = std::filesystem;

zip_t* za(void* p) { return static_cast<zip_t*>(p); }

// The DEFLATE level of the entries written anew: the fastest. The parts of
// a thesis are highly repetitive XML, which the fastest level still packs
// to a few per cent of its size, while the default level takes about twice
// as long for a package a quarter smaller.
constexpr std::uint32_t kNewDeflateLevel = 1;

// The compression flags of a new entry of `method`: the level above for
// DEFLATE, libzip's default for every other method.
std::uint32_t new_entry_level(std::int32_t method) {
  return method == ZIP_CM_DEFLATE ? kNewDeflateLevel : 0;
}

using base::quoted;

// The end-of-central-directory record of an archive without entries
// (libzip removes the file instead of writing one).
void write_empty_archive(const fs::path& p) {
  static constexpr std::array<char, 22> eocd = {'P', 'K', 5, 6};
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(eocd.data(), eocd.size());
  out.close();
  if (!out) throw ZipError("cannot write " + quoted(p));
}

}  // namespace

ZipWriter::ZipWriter(const fs::path& dst) : dst_(dst) {
  fs::path folder = dst_.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    throw ZipError("cannot write " + quoted(dst_) + ": the folder " + quoted(folder) +
                   " does not exist");
  }
  try {
    tmp_ = base::make_temp_beside(dst_);
  } catch (const std::exception& e) {
    throw ZipError("cannot write " + quoted(dst_) + ": " + e.what());
  }
  int err = 0;
  // libzip takes the name as UTF-8 on every system.
  zip_t* a = zip_open(base::path_utf8(tmp_).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (a == nullptr) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    std::string msg = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    fs::remove(tmp_, ec);
    throw ZipError("cannot write " + quoted(dst_) + ": " + msg);
  }
  archive_ = a;
}

ZipWriter::~ZipWriter() {
  if (archive_ != nullptr) zip_discard(za(archive_));
  if (!done_ && !tmp_.empty()) {
    std::error_code ec;
    fs::remove(tmp_, ec);
  }
}

void ZipWriter::fail(std::string_view what) {
  throw ZipError("cannot write " + quoted(dst_) + ": " + std::string(what));
}

void ZipWriter::copy_entry(const ZipReader& src, const ZipEntryInfo& entry) {
  if (archive_ == nullptr) fail("the archive is already closed");
  zip_t* from = static_cast<zip_t*>(src.handle());
  const std::string where = "entry \"" + entry.name + "\" of " + quoted(src.path());

  // Decompress once, discarding the data: libzip checks the CRC when the
  // last byte is read, and the size is compared with the directory's.
  zip_file_t* f = zip_fopen_index(from, entry.index, 0);
  if (f == nullptr) throw ZipError("cannot read " + where + ": " + zip_strerror(from));
  std::array<char, 64 * 1024> chunk;
  std::uint64_t total = 0;
  for (;;) {
    zip_int64_t n = zip_fread(f, chunk.data(), chunk.size());
    if (n < 0) {
      std::string msg = zip_error_strerror(zip_file_get_error(f));
      zip_fclose(f);
      throw ZipError("damaged " + where + ": " + msg);
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > entry.size) break;
  }
  zip_fclose(f);
  if (total != entry.size) throw ZipError("damaged " + where + ": its size does not match");

  zip_source_t* s = zip_source_zip(za(archive_), from, entry.index, ZIP_FL_COMPRESSED, 0, -1);
  if (s == nullptr) fail("cannot copy " + where + ": " + zip_strerror(za(archive_)));
  zip_int64_t idx = zip_file_add(za(archive_), entry.name.c_str(), s, ZIP_FL_ENC_GUESS);
  if (idx < 0) {
    zip_source_free(s);
    fail("cannot add " + where + ": " + zip_strerror(za(archive_)));
  }
  ++count_;
  auto i = static_cast<std::uint64_t>(idx);
  set_method(i, entry.name, entry.method, 0);
  if (zip_file_set_mtime(za(archive_), i, entry.mtime, 0) != 0 ||
      zip_file_set_external_attributes(za(archive_), i, 0, entry.opsys,
                                       entry.external_attributes) != 0) {
    fail("cannot copy the record of " + where + ": " + zip_strerror(za(archive_)));
  }
}

std::uint64_t ZipWriter::add_buffer(std::string_view name, std::string data) {
  if (archive_ == nullptr) fail("the archive is already closed");
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    fail("an entry name must be non-empty and hold no NUL byte");
  }
  buffers_.push_back(std::make_unique<std::string>(std::move(data)));
  const std::string& buf = *buffers_.back();
  zip_source_t* s = zip_source_buffer(za(archive_), buf.data(), buf.size(), 0);
  if (s == nullptr)
    fail(std::string("cannot add entry \"").append(name) + "\": " + zip_strerror(za(archive_)));
  std::string n(name);
  zip_int64_t idx = zip_file_add(za(archive_), n.c_str(), s, ZIP_FL_ENC_GUESS);
  if (idx < 0) {
    zip_source_free(s);
    fail("cannot add entry \"" + n + "\": " + zip_strerror(za(archive_)));
  }
  ++count_;
  return static_cast<std::uint64_t>(idx);
}

void ZipWriter::set_method(std::uint64_t index, std::string_view name, std::int32_t method,
                           std::uint32_t level) {
  if (zip_set_file_compression(za(archive_), index, method, level) != 0) {
    fail(std::string("cannot set the compression of entry \"").append(name) +
         "\": " + zip_strerror(za(archive_)));
  }
}

void ZipWriter::add_entry_like(const ZipEntryInfo& like, std::string data) {
  std::uint64_t i = add_buffer(like.name, std::move(data));
  std::int32_t method = like.method;
  if (method != ZIP_CM_STORE && !zip_compression_method_supported(method, 1)) {
    method = ZIP_CM_DEFLATE;
  }
  set_method(i, like.name, method, new_entry_level(method));
  if (zip_file_set_mtime(za(archive_), i, like.mtime, 0) != 0 ||
      zip_file_set_external_attributes(za(archive_), i, 0, like.opsys, like.external_attributes) !=
          0) {
    fail("cannot set the record of entry \"" + like.name + "\": " + zip_strerror(za(archive_)));
  }
}

void ZipWriter::add_entry(std::string_view name, std::string data, std::time_t mtime) {
  std::uint64_t i = add_buffer(name, std::move(data));
  set_method(i, name, ZIP_CM_DEFLATE, new_entry_level(ZIP_CM_DEFLATE));
  if (zip_file_set_mtime(za(archive_), i, mtime, 0) != 0) {
    fail(std::string("cannot set the time of entry \"").append(name) +
         "\": " + zip_strerror(za(archive_)));
  }
}

void ZipWriter::commit() {
  if (archive_ == nullptr) fail("the archive is already closed");
  zip_t* a = za(archive_);
  if (count_ == 0) {
    zip_discard(a);
    archive_ = nullptr;
    write_empty_archive(tmp_);
  } else {
    if (zip_close(a) != 0) {
      std::string msg = zip_strerror(a);
      zip_discard(a);
      archive_ = nullptr;
      fail(msg);
    }
    archive_ = nullptr;
  }
  buffers_.clear();
  try {
    base::commit_temp_file(tmp_, dst_);
  } catch (const std::exception& e) {
    fail(e.what());
  }
  done_ = true;
}

}  // namespace dvn::docxutils
