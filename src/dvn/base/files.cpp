// The parts of files.hpp that are the same on every system; the rest is in
// files_posix.cpp and files_win.cpp.
#include "dvn/base/files.hpp"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "dvn/base/errors.hpp"
#include "dvn/base/files_detail.hpp"
#include "dvn/base/paths.hpp"
#include "dvn/base/temporaries.hpp"

namespace dvn::base {

namespace fs = std::filesystem;

namespace detail {

std::string quote_path(const fs::path& path) { return "'" + path_utf8(path) + "'"; }

void fail(std::string_view what, const fs::path& path, std::string_view reason,
          std::error_code code) {
  throw FileError(std::string(what) + " " + quote_path(path) + ": " + std::string(reason), code);
}

void fail_output(std::string_view what, const fs::path& path, std::string_view reason,
                 std::error_code code, const fs::path& named) {
  // The message names `path`, the file being worked on, while the error carries `named`, so the
  // student's sentence speaks of the output they asked for.
  throw OutputError(std::string(what) + " " + quote_path(path) + ": " + std::string(reason),
                    path_utf8(named), output_kind_of_code(code), code);
}

fs::path folder_of(const fs::path& path) {
  fs::path dir = path.parent_path();
  // A bare name such as "a.docx" has an empty parent, which could be neither examined nor opened
  // as a folder.
  return dir.empty() ? fs::path(".") : dir;
}

void require_folder(const fs::path& path) {
  const fs::path dir = folder_of(path);
  std::error_code ec;
  const fs::file_status st = fs::status(dir, ec);
  const std::string cannot = "cannot write " + quote_path(path) + ": ";
  // Tested before `ec`, which a missing folder may set as well; otherwise it could lose its own
  // message and kind.
  if (st.type() == fs::file_type::not_found) {
    throw OutputError(cannot + "folder " + quote_path(dir) + " does not exist", path_utf8(path),
                      ErrorKind::output_no_folder);
  }
  if (ec) {
    throw OutputError(cannot + "folder " + quote_path(dir) + ": " + ec.message(), path_utf8(path),
                      output_kind_of_code(ec), ec);
  }
  if (st.type() != fs::file_type::directory) {
    throw OutputError(cannot + quote_path(dir) + " is not a folder", path_utf8(path),
                      ErrorKind::output_no_folder);
  }
}

std::string random_text(std::size_t n) {
  static constexpr std::string_view CHARS = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  // Both bounds are inclusive, hence the minus one: picks run from 0 to 35.
  std::uniform_int_distribution<std::size_t> pick(0, CHARS.size() - 1);
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += CHARS[pick(source)];
  return out;
}

fs::path temp_name_beside(const fs::path& path, std::string_view unique) {
  static constexpr std::size_t LIMIT = 100;
  std::string name = path_utf8(path.filename());
  if (name.size() > LIMIT) {
    // Backs up over UTF-8 continuation bytes (10xxxxxx). With forty 3-byte characters, byte 100 is
    // inside a character and byte 99 starts one, so 99 bytes, 33 whole characters, stay.
    std::size_t cut = LIMIT;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return folder_of(path) / utf8_path("." + name + ".tmp-" + std::string(unique));
}

bool in_private_temp_dir(const fs::path& path) {
  std::error_code ec;
  const fs::path own = private_temp_location();
  // With no private folder, nothing can lie in it, and same_file below would have nothing to
  // match.
  if (!fs::is_directory(own, ec)) return false;
  fs::path dir = fs::weakly_canonical(fs::absolute(folder_of(path), ec), ec);
  if (ec) return false;
  // Climbs one parent at a time, comparing file identity rather than spelling; a root is its own
  // parent, which ends the climb.
  for (;;) {
    if (same_file(dir, own)) return true;
    const fs::path up = dir.parent_path();
    if (up.empty() || up == dir) return false;
    dir = up;
  }
}

void refuse_unwritable(const fs::path& path) {
  throw OutputError("没有写入「" + path_utf8(path) + "」的权限", path_utf8(path),
                    ErrorKind::output_no_permission);
}

void refuse_not_a_file(const fs::path& path, std::string_view what, ErrorKind kind) {
  throw OutputError(
      "cannot write " + quote_path(path) + ": it is " + std::string(what) + ", not a file",
      path_utf8(path), kind);
}

}  // namespace detail

bool is_reserved_device_name(std::string_view file_name) {
  // Without a dot, find gives npos and the whole name is kept; "nul .txt" gives "nul ", trimmed
  // below to "nul".
  std::string stem(file_name.substr(0, file_name.find('.')));
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
  for (char& c : stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
      stem == "CONOUT$") {
    return true;
  }
  // The length test keeps "COM10" out, and the digit range "COM0".
  return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

void write_output_file(const fs::path& path, std::string_view data) {
  // Resolving first makes the rename replace the file a link leads to, not the link, and refuses
  // bad targets before any temporary file exists.
  write_file_atomic(output_target(path), data);
}

void discard_temp_file(const fs::path& temp) noexcept {
  std::error_code ec;
  fs::remove(temp, ec);
  // Forgotten only after the removal attempt, so the name stays registered while the file exists,
  // but forgotten even if removal failed.
  unregister_temporary(temp);
}

void remove_tree_quietly(const fs::path& path) noexcept {
  // The error_code overload can still throw, for instance when memory runs out, and an exception
  // leaving a noexcept function would end the program.
  try {
    std::error_code ec;
    fs::remove_all(path, ec);
  } catch (...) {
    // Nothing to report: removal is best effort.
  }
}

}  // namespace dvn::base
