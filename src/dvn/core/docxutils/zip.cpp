#include "dvn/core/docxutils/zip.hpp"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "dvn/base/files.hpp"
#include "dvn/base/paths.hpp"

namespace dvn::docxutils {
namespace {

zip_t* as_zip(void* handle) noexcept { return static_cast<zip_t*>(handle); }

// A name or path for a message: quoted, control bytes written as \xNN so
// that a hostile entry name cannot garble the message. A backslash is
// escaped too, except in a Windows path, where it is the separator.
std::string quote_for_message(std::string_view text, bool keep_backslash = false) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += HEX[u >> 4];
      out += HEX[u & 0xf];
    } else if (c == '"' || (c == '\\' && !keep_backslash)) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

std::string archive_context(const std::filesystem::path& path) {
#ifdef _WIN32
  constexpr bool windows = true;
#else
  constexpr bool windows = false;
#endif
  return "ZIP archive " + quote_for_message(base::path_utf8(path), windows);
}

std::string entry_context(const std::filesystem::path& path, std::string_view name) {
  return archive_context(path) + ", entry " + quote_for_message(name);
}

// What a libzip error code means for the reader, with libzip's own text.
std::string describe(zip_error_t* error) {
  const int code = zip_error_code_zip(error);
  std::string what;
  switch (code) {
    case ZIP_ER_NOZIP:
      what = "not a ZIP archive (no valid central directory; truncated or another kind of file)";
      break;
    case ZIP_ER_CRC:
      what = "damaged data (CRC mismatch)";
      break;
    case ZIP_ER_INCONS:
      what = "inconsistent archive (headers or sizes do not match the data)";
      break;
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      what = "damaged compressed data";
      break;
    case ZIP_ER_COMPNOTSUPP:
      what = "unsupported compression method";
      break;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      what = "encrypted";
      break;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_EOF:
      what = "cannot be read (truncated or damaged)";
      break;
    case ZIP_ER_NOENT:
      what = "no such file";
      break;
    case ZIP_ER_OPEN:
      what = "cannot be opened";
      break;
    case ZIP_ER_MEMORY:
      what = "out of memory";
      break;
    default:
      what = "cannot be read";
      break;
  }
  const char* libzip_text = zip_error_strerror(error);
  if (libzip_text != nullptr && *libzip_text != '\0') {
    what += " [libzip: ";
    what += libzip_text;
    what += "]";
  }
  return what;
}

std::string describe_code(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string what = describe(&error);
  zip_error_fini(&error);
  return what;
}

struct FileCloser {
  void operator()(zip_file_t* file) const noexcept { zip_fclose(file); }
};

// The size of one read from an entry.
constexpr std::uint64_t CHUNK = 64 * 1024;

// Memory reserved up front from the declared size, which may lie.
constexpr std::uint64_t MAX_RESERVE = 4 * 1024 * 1024;

std::string size_limit_message(const std::filesystem::path& path, std::string_view name,
                               std::uint64_t size, std::uint64_t max_size) {
  return entry_context(path, name) + ": uncompressed size of " + std::to_string(size) +
         " bytes exceeds the limit of " + std::to_string(max_size) + " bytes";
}

}  // namespace

namespace {

constexpr std::array<unsigned char, 8> OLE2_MAGIC = {0xD0, 0xCF, 0x11, 0xE0,
                                                     0xA1, 0xB1, 0x1A, 0xE1};

// The name of the stream of an encrypted package as the compound file's
// directory stores it, in UTF-16LE.
std::string encrypted_stream_name() {
  std::string name;
  for (const char c : std::string_view("EncryptedPackage")) {
    name += c;
    name += '\0';
  }
  return name;
}

bool starts_compound_file(std::string_view head) noexcept {
  if (head.size() < OLE2_MAGIC.size()) return false;
  for (std::size_t i = 0; i < OLE2_MAGIC.size(); ++i) {
    if (static_cast<unsigned char>(head[i]) != OLE2_MAGIC[i]) return false;
  }
  return true;
}

// is_encrypted_package of a file's bytes.
bool holds_encrypted_package(std::string_view bytes) {
  return starts_compound_file(bytes) && bytes.find(encrypted_stream_name()) != std::string::npos;
}

}  // namespace

bool is_encrypted_package(const std::filesystem::path& path) noexcept {
  try {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 8> head{};
    if (!in.read(head.data(), head.size())) return false;
    if (!starts_compound_file(std::string_view(head.data(), head.size()))) return false;
    // Read in pieces that overlap by the name's length, so that a name
    // across two pieces is found too.
    const std::string name = encrypted_stream_name();
    std::string window;
    std::array<char, 64 * 1024> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
      window.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
      if (window.find(name) != std::string::npos) return true;
      window.erase(0, window.size() - std::min(window.size(), name.size()));
    }
  } catch (...) {
    // Unreadable: not known to be encrypted.
  }
  return false;
}

namespace {

// Refuses what is no archive file before it is opened: a missing file and
// a folder get plain messages, an empty file is not taken for an empty
// archive, and a FIFO or device is never opened (reading it could block).
void require_archive_file(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    if (ec && ec != std::errc::no_such_file_or_directory) {
      const bool denied = ec == std::errc::permission_denied;
      throw ZipError(archive_context(path) + ": cannot be opened (" + ec.message() + ")",
                     denied ? base::ErrorKind::no_permission : base::ErrorKind::not_docx);
    }
    throw ZipError(archive_context(path) + ": no such file", base::ErrorKind::missing_file);
  }
  if (std::filesystem::is_directory(status)) {
    throw ZipError(archive_context(path) + ": is a folder, not a file");
  }
  if (!std::filesystem::is_regular_file(status)) {
    throw ZipError(archive_context(path) + ": not a regular file");
  }
  const auto file_size = std::filesystem::file_size(path, ec);
  if (!ec && file_size == 0) {
    throw ZipError(archive_context(path) + ": empty file, not a ZIP archive");
  }
}

void refuse_encrypted(const std::filesystem::path& path) {
  throw ZipError(
      archive_context(path) + ": is encrypted (a compound file holding an EncryptedPackage stream)",
      base::ErrorKind::encrypted);
}

}  // namespace

ZipReader::ZipReader(const std::filesystem::path& path) : path_(path) {
  require_archive_file(path);
  if (is_encrypted_package(path)) refuse_encrypted(path);

  int code = 0;
  // libzip takes the name as UTF-8 on every system.
  errno = 0;
  zip_t* za = zip_open(base::path_utf8(path).c_str(), ZIP_RDONLY, &code);
  if (za == nullptr) {
    // The file was there a moment ago; an open that the system refuses is
    // the student's permissions, not a damaged document.
    const bool denied = code == ZIP_ER_OPEN && (errno == EACCES || errno == EPERM);
    throw ZipError(archive_context(path) + ": " + describe_code(code),
                   denied ? base::ErrorKind::no_permission : base::ErrorKind::not_docx);
  }
  archive_ = za;
  read_directory();
}

ZipReader::ZipReader(const std::filesystem::path& path, InMemory) : path_(path) {
  require_archive_file(path);
  try {
    bytes_ = std::make_unique<const std::string>(base::read_file(path));
  } catch (const std::exception& e) {
    throw ZipError(archive_context(path) + ": cannot be read (" + e.what() + ")");
  }
  if (holds_encrypted_package(*bytes_)) refuse_encrypted(path);

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes_->data(), bytes_->size(), 0, &error);
  zip_t* za = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
  if (za == nullptr) {
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (source != nullptr) zip_source_free(source);
    throw ZipError(archive_context(path) + ": " + describe_code(code));
  }
  zip_error_fini(&error);
  archive_ = za;
  read_directory();
}

void ZipReader::read_directory() {
  zip_t* za = as_zip(archive_);
  const std::filesystem::path& path = path_;
  try {
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0) throw ZipError(archive_context(path) + ": cannot list the entries");
    entries_.reserve(static_cast<std::size_t>(count));
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
      zip_stat_t st;
      zip_stat_init(&st);
      // ZIP_FL_ENC_RAW: the name bytes as stored, without guessing an
      // encoding and converting from CP437.
      if (zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0 ||
          st.name == nullptr) {
        throw ZipError(archive_context(path) + ": cannot read the record of entry number " +
                       std::to_string(i) + ": " + describe(zip_get_error(za)));
      }
      ZipEntryInfo info;
      info.index = i;
      info.name = st.name;
      if (st.valid & ZIP_STAT_SIZE) info.size = st.size;
      if (st.valid & ZIP_STAT_COMP_SIZE) info.comp_size = st.comp_size;
      if (st.valid & ZIP_STAT_COMP_METHOD) info.method = st.comp_method;
      if (st.valid & ZIP_STAT_MTIME) info.mtime = st.mtime;
      zip_uint8_t opsys = 0;
      zip_uint32_t attributes = 0;
      if (zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) == 0) {
        info.opsys = opsys;
        info.external_attributes = attributes;
      }
      const auto [it, inserted] = by_name_.emplace(info.name, entries_.size());
      if (!inserted && !duplicate_) duplicate_ = info.name;
      entries_.push_back(std::move(info));
    }
  } catch (...) {
    zip_discard(za);
    archive_ = nullptr;
    throw;
  }
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : path_(std::move(other.path_)),
      bytes_(std::move(other.bytes_)),
      archive_(std::exchange(other.archive_, nullptr)),
      entries_(std::move(other.entries_)),
      by_name_(std::move(other.by_name_)),
      duplicate_(std::move(other.duplicate_)) {}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
  if (this != &other) {
    if (archive_ != nullptr) zip_discard(as_zip(archive_));
    path_ = std::move(other.path_);
    bytes_ = std::move(other.bytes_);
    archive_ = std::exchange(other.archive_, nullptr);
    entries_ = std::move(other.entries_);
    by_name_ = std::move(other.by_name_);
    duplicate_ = std::move(other.duplicate_);
  }
  return *this;
}

ZipReader::~ZipReader() {
  // Read-only: discarding never writes to the file.
  if (archive_ != nullptr) zip_discard(as_zip(archive_));
}

const ZipEntryInfo* ZipReader::find(std::string_view name) const noexcept {
  const auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &entries_[it->second];
}

std::optional<std::string> ZipReader::read(std::string_view name, std::uint64_t max_size) const {
  const ZipEntryInfo* entry = find(name);
  if (entry == nullptr) return std::nullopt;
  return read(*entry, max_size);
}

std::string ZipReader::read(const ZipEntryInfo& entry, std::uint64_t max_size) const {
  if (archive_ == nullptr) {
    throw ZipError(entry_context(path_, entry.name) + ": the archive is not open");
  }
  if (entry.index >= entries_.size() || entries_[entry.index].name != entry.name) {
    throw ZipError(entry_context(path_, entry.name) + ": no such entry in this archive");
  }
  const ZipEntryInfo& e = entries_[entry.index];
  if (e.size > max_size) throw ZipError(size_limit_message(path_, e.name, e.size, max_size));

  zip_t* za = as_zip(archive_);
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za, e.index, 0));
  if (!file) {
    std::string what = describe(zip_get_error(za));
    zip_error_clear(za);
    throw ZipError(entry_context(path_, e.name) + ": " + what);
  }

  // Never more than the declared size is accepted (and that is within the
  // limit, checked above): each read asks for at most one byte past it, so
  // a header that understates the data (a ZIP bomb) is caught after one
  // chunk, without inflating the rest.
  const std::uint64_t limit = e.size;
  std::string out;
  out.reserve(static_cast<std::size_t>(std::min(limit, MAX_RESERVE)));
  std::string buffer(CHUNK, '\0');
  for (;;) {
    const std::uint64_t room = limit - out.size();
    const std::uint64_t want = room >= CHUNK ? CHUNK : room + 1;
    const zip_int64_t n = zip_fread(file.get(), buffer.data(), want);
    if (n < 0) {
      throw ZipError(entry_context(path_, e.name) + ": " +
                     describe(zip_file_get_error(file.get())));
    }
    if (n == 0) break;  // end of data; libzip has checked the CRC
    if (static_cast<std::uint64_t>(n) > room) {
      throw ZipError(entry_context(path_, e.name) + ": holds more data than the " +
                     std::to_string(limit) +
                     " bytes its header declares (damaged or hostile archive)");
    }
    out.append(buffer.data(), static_cast<std::size_t>(n));
  }
  if (out.size() != limit) {
    throw ZipError(entry_context(path_, e.name) + ": holds " + std::to_string(out.size()) +
                   " bytes where its header declares " + std::to_string(limit) +
                   " (damaged archive)");
  }
  return out;
}

}  // namespace dvn::docxutils
