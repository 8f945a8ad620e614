// files.hpp on Windows: wide paths at the system boundary, exclusive
// creation of temporary files with unpredictable names, and a replace in
// one step.
#ifdef _WIN32

#include <shlobj.h>

#include <stdexcept>
#include <string>

#include "dvn/base/files.hpp"
#include "dvn/base/files_detail.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/temporaries.hpp"
#include "dvn/base/win32.hpp"

namespace dvn::base {

namespace fs = std::filesystem;
using detail::fail;
using detail::quote_path;

namespace {

// As fail(), with the reason taken from GetLastError() before anything can
// change it.
[[noreturn]] void fail_last(const char* what, const fs::path& p) {
  const DWORD err = ::GetLastError();
  fail(what, p, system_message(err),
       std::error_code(static_cast<int>(err), std::system_category()));
}

// As fail_last(), for the output `named` (see detail::fail_output).
[[noreturn]] void fail_output_last(const char* what, const fs::path& p, const fs::path& named) {
  const DWORD err = ::GetLastError();
  detail::fail_output(what, p, system_message(err),
                      std::error_code(static_cast<int>(err), std::system_category()), named);
}

// `n` random lower-case letters and digits, from the system's random
// source, so that the names of temporary files cannot be guessed.

bool name_taken(DWORD err) { return err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS; }

// Creates a new empty file beside `path`, only if no file has its name,
// and returns it open for writing with its name.
Handle create_temp(const fs::path& path, fs::path& temp) {
  detail::require_folder(path);
  for (int i = 0; i < detail::NAME_TRIES; ++i) {
    temp = detail::temp_name_beside(path, detail::random_text(10));
    // Registered first, so that Ctrl-C never finds a file it does not know.
    register_temporary(temp);
    Handle h(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h.valid()) return h;
    const DWORD err = ::GetLastError();
    unregister_temporary(temp);
    if (!name_taken(err)) {
      detail::fail_output("cannot create a temporary file beside", path, system_message(err),
                          std::error_code(static_cast<int>(err), std::system_category()), path);
    }
  }
  detail::fail_output("cannot create a temporary file beside", path, "every name tried was taken",
                      {}, path);
}

void write_all(HANDLE h, std::string_view data, const fs::path& temp, const fs::path& path) {
  while (!data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    DWORD written = 0;
    if (::WriteFile(h, data.data(), chunk, &written, nullptr) == 0) {
      fail_output_last("cannot write", temp, path);
    }
    data.remove_prefix(written);
  }
}

// Flushes and closes the open temporary file and moves it over `path` in
// one step; on failure removes it and throws.
void finish_temp(Handle& h, const fs::path& temp, const fs::path& path, std::string_view data) {
  try {
    write_all(h.get(), data, temp, path);
    if (::FlushFileBuffers(h.get()) == 0) fail_output_last("cannot flush", temp, path);
    if (!h.close()) fail_output_last("cannot close", temp, path);
    // Windows itself refuses to replace a read-only file; checked here as
    // well, so that no layer in between lets it through.
    const DWORD old = ::GetFileAttributesW(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY) != 0) {
      detail::fail_output("cannot replace", path, "the file is read-only",
                          std::make_error_code(std::errc::permission_denied), path);
    }
    if (::MoveFileExW(temp.c_str(), path.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
      fail_output_last("cannot replace", path, path);
    }
    unregister_temporary(temp);
  } catch (...) {
    h.reset();
    ::DeleteFileW(temp.c_str());
    unregister_temporary(temp);
    throw;
  }
}

// The user's local application data folder. SHGetFolderPathW asks the
// same known-folder lookup as SHGetKnownFolderPath, without the COM
// allocator that the latter's result must be freed with.
fs::path local_app_data() {
  wchar_t found[MAX_PATH] = {};
  const HRESULT hr =
      ::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, found);
  if (FAILED(hr) || found[0] == L'\0') {
    throw std::runtime_error("cannot find the local application data folder of this user");
  }
  return fs::path(found);
}

// Creates the folder `dir` when missing, with the access rules inherited
// from its parent, and refuses it unless it is a real folder.
void make_real_folder(const fs::path& dir) {
  if (::CreateDirectoryW(dir.c_str(), nullptr) == 0 && !name_taken(::GetLastError())) {
    fail_last("cannot create the temporary folder", dir);
  }
  const DWORD attributes = ::GetFileAttributesW(dir.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) fail_last("cannot use the temporary folder", dir);
  const std::string refuse = "refusing the temporary folder " + quote_path(dir) + ": ";
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    throw std::runtime_error(refuse + "it is a link or junction");
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    throw std::runtime_error(refuse + "it is not a folder");
  }
}

// The volume serial number and file index of an existing file or folder.
bool file_id(const fs::path& p, BY_HANDLE_FILE_INFORMATION& info) {
  const Handle h(::CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return h.valid() && ::GetFileInformationByHandle(h.get(), &info) != 0;
}

}  // namespace

std::string read_file(const fs::path& path) {
  const Handle h(::CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) fail_last("cannot read", path);
  std::string out;
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(h.get(), &size) != 0 && size.QuadPart > 0) {
    out.reserve(static_cast<std::size_t>(size.QuadPart));
  }
  char buf[65536];
  for (;;) {
    DWORD n = 0;
    if (::ReadFile(h.get(), buf, sizeof buf, &n, nullptr) == 0) fail_last("cannot read", path);
    if (n == 0) break;
    out.append(buf, n);
  }
  return out;
}

void write_file_atomic(const fs::path& path, std::string_view data, std::optional<unsigned>) {
  fs::path temp;
  Handle h = create_temp(path, temp);
  finish_temp(h, temp, path, data);
}

fs::path make_temp_beside(const fs::path& path) {
  fs::path temp;
  Handle h = create_temp(path, temp);
  if (!h.close()) {
    const DWORD err = ::GetLastError();
    ::DeleteFileW(temp.c_str());
    unregister_temporary(temp);
    detail::fail_output("cannot close", temp, system_message(err),
                        std::error_code(static_cast<int>(err), std::system_category()), path);
  }
  return temp;
}

void commit_temp_file(const fs::path& temp, const fs::path& path) {
  Handle h(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.valid()) {
    const DWORD err = ::GetLastError();
    ::DeleteFileW(temp.c_str());
    unregister_temporary(temp);
    detail::fail_output("cannot open", temp, system_message(err),
                        std::error_code(static_cast<int>(err), std::system_category()), path);
  }
  finish_temp(h, temp, path, {});
}

namespace detail {

fs::path private_temp_location() { return local_app_data() / "Dorvane" / "tmp"; }

}  // namespace detail

namespace {

// The number of links followed at most.
constexpr int MAX_LINKS = 40;

bool missing(DWORD err) { return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND; }

}  // namespace

fs::path output_target(const fs::path& path) {
  using detail::refuse_not_a_file;
  // "out\" names a folder, whether or not one is there.
  if (path.has_parent_path() && !path.has_filename()) {
    refuse_not_a_file(path, "a folder name (it ends in a separator)", ErrorKind::output_is_folder);
  }
  fs::path target = path;
  for (int links = 0;; ++links) {
    if (is_reserved_device_name(path_utf8(target.filename()))) {
      refuse_not_a_file(path, "a device name that Windows reserves");
    }
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD err = ::GetLastError();
      if (!missing(err)) {
        detail::fail_output("cannot write", path, system_message(err),
                            std::error_code(static_cast<int>(err), std::system_category()), path);
      }
      return target;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      if (detail::in_private_temp_dir(path)) {
        refuse_not_a_file(path, "a link in the program's temporary folder");
      }
      if (links >= MAX_LINKS) {
        refuse_not_a_file(path, "a chain of too many links", ErrorKind::output_link_loop);
      }
      std::error_code ec;
      const fs::path to = fs::read_symlink(target, ec);
      if (ec) refuse_not_a_file(path, "a junction or reparse point");
      target = to.is_absolute() ? to : detail::folder_of(target) / to;
      continue;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      refuse_not_a_file(path, "a folder", ErrorKind::output_is_folder);
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) refuse_not_a_file(path, "a device");
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) detail::refuse_unwritable(path);
    return target;
  }
}

fs::path private_temp_dir() {
  const fs::path own = local_app_data() / "Dorvane";
  make_real_folder(own);
  const fs::path dir = own / "tmp";
  make_real_folder(dir);
  return dir;
}

fs::path make_private_temp_subdir(std::string_view prefix) {
  if (prefix.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
    throw std::invalid_argument("a temporary folder prefix must not contain '/', '\\' or NUL");
  }
  const fs::path parent = private_temp_dir();
  for (int i = 0; i < detail::NAME_TRIES; ++i) {
    const fs::path dir = parent / utf8_path(std::string(prefix) + detail::random_text(6));
    if (::CreateDirectoryW(dir.c_str(), nullptr) != 0) return dir;
    if (!name_taken(::GetLastError())) fail_last("cannot create a temporary folder like", dir);
  }
  fail("cannot create a temporary folder in", parent, "every name tried was taken");
}

bool same_file(const fs::path& a, const fs::path& b) {
  BY_HANDLE_FILE_INFORMATION ia{};
  BY_HANDLE_FILE_INFORMATION ib{};
  if (!file_id(a, ia) || !file_id(b, ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

}  // namespace dvn::base

#endif  // _WIN32
