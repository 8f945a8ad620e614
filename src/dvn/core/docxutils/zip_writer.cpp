/*
 * Builds a ZIP archive in a libzip memory buffer and puts it on disk only at commit, through a
 * temporary file beside the target. Entries come in two ways: copied still compressed from an open
 * ZipReader, or added anew from bytes or from a NewEntryData, which does its DEFLATE work when it
 * is constructed. libzip reads the sources of added entries only when the archive is closed, so
 * their bytes and the archives they come from must live until then. Entries are added first and
 * commit comes last; after it, adding or committing again throws.
 */
#include "dvn/core/docxutils/zip_writer.hpp"

#include <zip.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <exception>
#include <fstream>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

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

// The method a new entry of the asked `method` is written with.
std::int32_t writable_method(std::int32_t method) {
  // The 1 asks whether this libzip can compress with the method, not merely decompress it. With a
  // libzip built without bzip2, an entry modelled on a ZIP_CM_BZIP2 one is therefore written as
  // DEFLATE.
  if (method != ZIP_CM_STORE && !zip_compression_method_supported(method, 1)) {
    return ZIP_CM_DEFLATE;
  }
  return method;
}

// The pieces as libzip's buffer fragments (libzip copies the table).
std::vector<zip_buffer_fragment_t> fragments(const std::vector<std::string>& pieces) {
  std::vector<zip_buffer_fragment_t> out;
  out.reserve(pieces.size());
  for (const std::string& p : pieces) {
    if (p.empty()) continue;
    // The fragment points into the piece itself, so the pieces must stay where they are,
    // unchanged, until the archive using them is closed. The const_cast only suits libzip's field
    // type: the callers pass 0 for its free flag, so libzip does not take over the memory.
    out.push_back({reinterpret_cast<zip_uint8_t*>(const_cast<char*>(p.data())), p.size()});
  }
  return out;
}

ZipError compression_failed(std::string_view name, std::string_view why) {
  return ZipError(std::string("cannot compress entry \"").append(name) + "\": " + std::string(why));
}

// Finishes the error as well as reading it, so it is called once per error. The text is copied
// first because it may belong to the error.
std::string error_text(zip_error_t* e) {
  std::string msg = zip_error_strerror(e);
  zip_error_fini(e);
  return msg;
}

// An archive in memory holding `pieces` as its one entry, DEFLATE at the
// level of new entries, opened for reading; `name` names it in messages.
zip_t* compress_in_memory(std::string_view name, const std::vector<std::string>& pieces) {
  zip_error_t err;
  zip_error_init(&err);
  // The buffer source starts with one reference and zip_source_keep adds a second. A successful
  // open takes over one of them, while a failed open takes none, which is why the next error path
  // frees twice.
  zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (mem == nullptr) throw compression_failed(name, error_text(&err));
  // The source outlives the archive that writes it, for the one that reads it.
  zip_source_keep(mem);
  zip_t* w = zip_open_from_source(mem, ZIP_TRUNCATE, &err);
  if (w == nullptr) {
    zip_source_free(mem);
    zip_source_free(mem);
    throw compression_failed(name, error_text(&err));
  }
  const std::vector<zip_buffer_fragment_t> frags = fragments(pieces);
  zip_source_t* data = zip_source_buffer_fragment(w, frags.data(), frags.size(), 0);
  // The name "entry" never reaches the final archive: add_new_data fetches this entry by its index
  // 0 and gives it the real name.
  const zip_int64_t idx = data == nullptr ? -1 : zip_file_add(w, "entry", data, ZIP_FL_ENC_UTF_8);
  // zip_file_add owns the source only when it succeeds.
  if (idx < 0 && data != nullptr) zip_source_free(data);
  // The steps stop at the first failure, whose reason is then in w. A failed zip_close leaves w
  // open, so it must still be discarded, after its message is copied. The compression itself runs
  // inside zip_close, and the pieces are not needed once that returns.
  if (idx < 0 ||
      zip_set_file_compression(w, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE,
                               kNewDeflateLevel) != 0 ||
      zip_close(w) != 0) {
    std::string msg = zip_strerror(w);
    zip_discard(w);
    zip_source_free(mem);
    throw compression_failed(name, msg);
  }
  // This open takes over the remaining reference, so discarding r later also frees the compressed
  // bytes.
  zip_t* r = zip_open_from_source(mem, ZIP_RDONLY, &err);
  if (r == nullptr) {
    zip_source_free(mem);
    throw compression_failed(name, error_text(&err));
  }
  return r;
}

using base::quoted;

// The end-of-central-directory record of an archive without entries
// (libzip writes nothing for one).
std::string_view empty_archive() {
  // The elements not listed are zero: 4 signature bytes and 18 zero bytes make the 22 bytes of a
  // record with no entries and no comment.
  static constexpr std::array<char, 22> eocd = {'P', 'K', 5, 6};
  return {eocd.data(), eocd.size()};
}

}  // namespace

// --- NewEntryData ----------------------------------------------------------------

NewEntryData::NewEntryData(std::string_view name, std::int32_t method,
                           std::vector<std::string> pieces)
    : method_(writable_method(method)) {
  // Compressed data replaces the pieces, which are dropped when the constructor ends; with another
  // method the pieces themselves are kept for libzip to read at commit.
  if (method_ == ZIP_CM_DEFLATE) {
    compressed_ = compress_in_memory(name, pieces);
  } else {
    pieces_ = std::move(pieces);
  }
}

NewEntryData::NewEntryData(NewEntryData&& o) noexcept
    : method_(o.method_),
      pieces_(std::move(o.pieces_)),
      compressed_(std::exchange(o.compressed_, nullptr)) {}

NewEntryData& NewEntryData::operator=(NewEntryData&& o) noexcept {
  // Without this test, self-assignment would discard the very archive it is about to keep.
  if (this != &o) {
    if (compressed_ != nullptr) zip_discard(za(compressed_));
    method_ = o.method_;
    pieces_ = std::move(o.pieces_);
    compressed_ = std::exchange(o.compressed_, nullptr);
  }
  return *this;
}

NewEntryData::~NewEntryData() {
  if (compressed_ != nullptr) zip_discard(za(compressed_));
}

// --- ZipWriter -------------------------------------------------------------------

ZipWriter::ZipWriter(const fs::path& dst) : dst_(dst), target_(base::output_target(dst)) {
  fs::path folder = target_.parent_path();
  // A bare file name such as "out.docx" has an empty parent path, which means the current folder.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    throw base::OutputError(
        "cannot write " + quoted(dst_) + ": the folder " + quoted(folder) + " does not exist",
        base::path_utf8(dst_), base::ErrorKind::output_no_folder);
  }
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (buffer == nullptr) throw ZipError("cannot write " + quoted(dst_) + ": " + error_text(&err));
  // The buffer outlives the archive that writes it, for commit() to read.
  zip_source_keep(buffer);
  zip_t* a = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
  if (a == nullptr) {
    zip_source_free(buffer);
    zip_source_free(buffer);
    throw ZipError("cannot write " + quoted(dst_) + ": " + error_text(&err));
  }
  // The members are set only once both handles exist. The destructor does not run when a
  // constructor throws, so the failures above free by hand.
  buffer_ = buffer;
  archive_ = a;
}

ZipWriter::~ZipWriter() {
  // The archive goes first, while buffers_ and new_data_, which its sources point into, still
  // exist. After a commit it is null and only the buffer is left to free.
  if (archive_ != nullptr) zip_discard(za(archive_));
  if (buffer_ != nullptr) zip_source_free(static_cast<zip_source_t*>(buffer_));
}

// Always throws, and callers rely on that: they use a pointer or index right after the check that
// calls this.
void ZipWriter::fail(std::string_view what) {
  throw ZipError("cannot write " + quoted(dst_) + ": " + std::string(what));
}

void ZipWriter::fail_output(std::string_view what, base::ErrorKind kind) {
  throw base::OutputError("cannot write " + quoted(dst_) + ": " + std::string(what),
                          base::path_utf8(dst_), kind);
}

// Checks an entry of src, then copies its compressed bytes without deflating them again. The entry
// must be one of src's own, since its index is used as it is, and src must stay open until commit,
// when libzip reads the bytes.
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
    // Data past the declared size already fails the comparison below, so the rest is not inflated.
    // With 10 bytes declared and a first read of 65536, the loop ends after that read.
    if (total > entry.size) break;
  }
  zip_fclose(f);
  if (total != entry.size) throw ZipError("damaged " + where + ": its size does not match");

  zip_source_t* s = zip_source_zip(za(archive_), from, entry.index, ZIP_FL_COMPRESSED, 0, -1);
  if (s == nullptr) fail("cannot copy " + where + ": " + zip_strerror(za(archive_)));
  // The name holds the bytes as stored in the source archive, which need not be UTF-8, so libzip
  // is left to guess the encoding. Without ZIP_FL_OVERWRITE, a name already present makes the call
  // fail.
  zip_int64_t idx = zip_file_add(za(archive_), entry.name.c_str(), s, ZIP_FL_ENC_GUESS);
  if (idx < 0) {
    zip_source_free(s);
    fail("cannot add " + where + ": " + zip_strerror(za(archive_)));
  }
  ++count_;
  auto i = static_cast<std::uint64_t>(idx);
  // Naming the method the data already has lets libzip write the compressed bytes as they are.
  set_method(i, entry.name, entry.method, 0);
  if (zip_file_set_mtime(za(archive_), i, entry.mtime, 0) != 0 ||
      zip_file_set_external_attributes(za(archive_), i, 0, entry.opsys,
                                       entry.external_attributes) != 0) {
    fail("cannot copy the record of " + where + ": " + zip_strerror(za(archive_)));
  }
}

std::uint64_t ZipWriter::add_buffer(std::string_view name, std::string data) {
  if (archive_ == nullptr) fail("the archive is already closed");
  // Each string has its own heap allocation, so its address holds when buffers_ grows. A short
  // string stored directly in a vector would move with it and leave libzip a dangling pointer.
  buffers_.push_back(std::make_unique<std::string>(std::move(data)));
  const std::string& buf = *buffers_.back();
  return add_source(name, zip_source_buffer(za(archive_), buf.data(), buf.size(), 0));
}

std::uint64_t ZipWriter::add_new_data(std::string_view name, NewEntryData data) {
  if (archive_ == nullptr) fail("the archive is already closed");
  // Stored before the source is made, because the source refers to what new_data_ holds until
  // commit. Moving a NewEntryData later does no harm: the archive handle and the vector's elements
  // keep their addresses.
  new_data_.push_back(std::move(data));
  const NewEntryData& d = new_data_.back();
  zip_source_t* s = nullptr;
  if (d.compressed_ != nullptr) {
    s = zip_source_zip(za(archive_), za(d.compressed_), 0, ZIP_FL_COMPRESSED, 0, -1);
  } else {
    const std::vector<zip_buffer_fragment_t> frags = fragments(d.pieces_);
    s = zip_source_buffer_fragment(za(archive_), frags.data(), frags.size(), 0);
  }
  const std::uint64_t i = add_source(name, s);
  set_method(i, name, d.method_, new_entry_level(d.method_));
  return i;
}

// Takes over the source, freeing it on failure. A null source is accepted, so callers can pass on
// the result of a libzip call unchecked; the reason is then read from the archive.
std::uint64_t ZipWriter::add_source(std::string_view name, void* source) {
  zip_source_t* s = static_cast<zip_source_t*>(source);
  // libzip takes a C string, so a name of "a", NUL, "b" would be added as plain "a".
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    if (s != nullptr) zip_source_free(s);
    fail("an entry name must be non-empty and hold no NUL byte");
  }
  if (s == nullptr)
    fail(std::string("cannot add entry \"").append(name) + "\": " + zip_strerror(za(archive_)));
  std::string n(name);
  zip_int64_t idx = zip_file_add(za(archive_), n.c_str(), s, ZIP_FL_ENC_GUESS);
  if (idx < 0) {
    zip_source_free(s);
    fail("cannot add entry \"" + n + "\": " + zip_strerror(za(archive_)));
  }
  // commit() uses this count to tell an archive without entries, which it writes by itself.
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

void ZipWriter::set_record(std::uint64_t i, const ZipEntryInfo& like) {
  if (zip_file_set_mtime(za(archive_), i, like.mtime, 0) != 0 ||
      zip_file_set_external_attributes(za(archive_), i, 0, like.opsys, like.external_attributes) !=
          0) {
    fail("cannot set the record of entry \"" + like.name + "\": " + zip_strerror(za(archive_)));
  }
}

// Takes the name, method, time and attributes from `like`, but not its sizes or index, which may
// differ for the new data.
void ZipWriter::add_entry_like(const ZipEntryInfo& like, std::string data) {
  std::uint64_t i = add_buffer(like.name, std::move(data));
  const std::int32_t method = writable_method(like.method);
  set_method(i, like.name, method, new_entry_level(method));
  set_record(i, like);
}

// The method is the one `data` was made with; like.method is not consulted here.
void ZipWriter::add_entry_like(const ZipEntryInfo& like, NewEntryData data) {
  set_record(add_new_data(like.name, std::move(data)), like);
}

void ZipWriter::set_time(std::uint64_t index, std::string_view name, std::time_t mtime) {
  if (zip_file_set_mtime(za(archive_), index, mtime, 0) != 0) {
    fail(std::string("cannot set the time of entry \"").append(name) +
         "\": " + zip_strerror(za(archive_)));
  }
}

void ZipWriter::add_entry(std::string_view name, std::string data, std::time_t mtime) {
  std::uint64_t i = add_buffer(name, std::move(data));
  set_method(i, name, ZIP_CM_DEFLATE, new_entry_level(ZIP_CM_DEFLATE));
  set_time(i, name, mtime);
}

void ZipWriter::add_entry(std::string_view name, NewEntryData data, std::time_t mtime) {
  set_time(add_new_data(name, std::move(data)), name, mtime);
}

void ZipWriter::commit() {
  if (archive_ == nullptr) fail("the archive is already closed");
  zip_t* a = za(archive_);
  if (count_ == 0) {
    zip_discard(a);
    archive_ = nullptr;
    write_to_target(empty_archive());
    return;
  }
  // Here libzip reads the sources, compresses what still needs it and writes the archive into
  // buffer_. On failure the archive stays open, so its message is copied before it is discarded.
  if (zip_close(a) != 0) {
    std::string msg = zip_strerror(a);
    zip_discard(a);
    archive_ = nullptr;
    fail(msg);
  }
  archive_ = nullptr;
  // The sources are released with the closed archive, so the memory they pointed into can go
  // before the file is written.
  buffers_.clear();
  new_data_.clear();
  write_to_target({});
}

// Writes `empty` when it holds bytes, otherwise the contents of buffer_. The target is left alone
// until the temporary file has been written and closed without error.
void ZipWriter::write_to_target(std::string_view empty) {
  fs::path temp;
  try {
    temp = base::make_temp_beside(target_);
  } catch (const base::OutputError& e) {
    // Named as the user named the output, not by the end of its links.
    throw base::OutputError(e.what(), base::path_utf8(dst_), e.kind(), e.code());
  } catch (const std::exception& e) {
    fail_output(e.what());
  }
  try {
    // A stream that fails leaves the system's reason in errno.
    const auto stream_failed = [&](std::string_view what) {
      // errno is read before anything else, since building the message could change it.
      const std::error_code code(errno, std::generic_category());
      return base::OutputError(std::string(what) + " " + quoted(temp) + ": " + code.message(),
                               base::path_utf8(dst_), base::output_kind_of_code(code), code);
    };
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw stream_failed("cannot open");
    if (!empty.empty()) {
      out.write(empty.data(), static_cast<std::streamsize>(empty.size()));
    } else {
      stream_buffer(out);
    }
    // Closing flushes the last buffered bytes, so a full disk may show only here. The check after
    // it also catches a write that failed inside stream_buffer, which stops without throwing.
    out.close();
    if (!out) throw stream_failed("cannot write");
  } catch (const base::OutputError&) {
    base::discard_temp_file(temp);
    throw;
  } catch (const std::exception& e) {
    base::discard_temp_file(temp);
    fail_output(e.what());
  }
  try {
    base::commit_temp_file(temp, target_);
  } catch (const base::OutputError&) {
    throw;
  } catch (const std::exception& e) {
    fail_output(e.what());
  }
}

void ZipWriter::stream_buffer(std::ostream& out) {
  zip_source_t* buffer = static_cast<zip_source_t*>(buffer_);
  // Each way out after a successful open closes the source again; freeing it is left to the
  // destructor.
  if (zip_source_open(buffer) != 0) throw ZipError(zip_error_strerror(zip_source_error(buffer)));
  std::array<char, 256 * 1024> chunk;
  for (;;) {
    const zip_int64_t n = zip_source_read(buffer, chunk.data(), chunk.size());
    if (n < 0) {
      std::string msg = zip_error_strerror(zip_source_error(buffer));
      zip_source_close(buffer);
      throw ZipError(msg);
    }
    if (n == 0) break;
    out.write(chunk.data(), static_cast<std::streamsize>(n));
    if (!out) break;
  }
  zip_source_close(buffer);
}

}  // namespace dvn::docxutils
