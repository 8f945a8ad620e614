#include "dvn/engine/libreoffice.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "dvn/base/paths.hpp"
#include "dvn/base/process.hpp"
#include "dvn/base/text.hpp"
#include "dvn/base/utf8.hpp"
#include "dvn/engine/errors.hpp"

namespace dvn::engine {

namespace fs = std::filesystem;

namespace {

// The user profile folder that LibreOffice makes inside the conversion
// folder; the converted file is looked for among regular files only.
constexpr std::string_view PROFILE_FOLDER = "lo_profile";

std::vector<fs::path> install_locations() {
#ifdef _WIN32
  return {"C:\\Program Files\\LibreOffice\\program\\soffice.exe",
          "C:\\Program Files (x86)\\LibreOffice\\program\\soffice.exe"};
#else
  return {};
#endif
}

// A regular file itself, not a link to one.
bool is_regular(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() == fs::file_type::regular;
}

// The quoted part of a failure: the first ERROR_TAIL_CHARS characters of
// the stripped standard error, else of the standard output.
std::string error_tail(const base::ProcessResult& r) {
  const std::string err = base::repair_utf8(r.err);
  const std::string out = base::repair_utf8(r.out);
  std::string_view text = base::strip(err);
  if (text.empty()) text = base::strip(out);
  return std::string(base::cp_prefix(text, ERROR_TAIL_CHARS));
}

// The first .docx in `folder` by name; LibreOffice names it after the
// source.
std::optional<fs::path> written_docx(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = base::path_utf8(e.path().filename());
    if (base::lower(name).ends_with(".docx") && is_regular(e.path())) found.push_back(e.path());
  }
  if (found.empty()) return std::nullopt;
  return *std::min_element(found.begin(), found.end());
}

}  // namespace

std::optional<fs::path> find_soffice(std::string_view search_path) {
  for (const char* name : {"soffice", "libreoffice"}) {
    if (auto found = base::find_program(name, search_path)) return found;
  }
  for (const fs::path& p : install_locations()) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::string file_url(const fs::path& absolute) {
  static constexpr char HEX[] = "0123456789ABCDEF";
#ifdef _WIN32
  // file:///C:/folder/name (file://server/share/name for a share): slashes
  // for the separators, and the colon of the drive as it is, the one place
  // a Windows name may hold one.
  const std::u8string generic = absolute.generic_u8string();
  const std::string text(generic.begin(), generic.end());
  std::string url = text.starts_with("//") ? "file:" : "file:///";
  constexpr bool keep_colon = true;
#else
  const std::string text = base::path_utf8(absolute);
  std::string url = "file://";
  constexpr bool keep_colon = false;
#endif
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/' || (keep_colon && c == ':')) {
      url += ch;
    } else {
      url += '%';
      url += HEX[c >> 4];
      url += HEX[c & 15];
    }
  }
  return url;
}

fs::path convert_with_libreoffice(const fs::path& source, const fs::path& soffice, ConvDirs& dirs,
                                  std::chrono::milliseconds timeout) {
  const fs::path folder = fs::absolute(dirs.make()).lexically_normal();
  // Absolute paths: a source whose name begins with "-" is never read as
  // an option, and the child's working folder does not matter.
  fs::path src = fs::absolute(source).lexically_normal();
  // LibreOffice picks its import filter by the name as well: a compound
  // file named .txt is read as plain text and fails. A file that is legacy
  // by its signature alone is handed over as a copy named .doc.
  const std::string ext = base::lower(base::path_utf8(src.extension()));
  if (ext != ".doc" && ext != ".wps") {
    const fs::path copy = folder / (src.stem() += ".doc");
    fs::copy_file(src, copy);
    src = copy;
  }
  const std::vector<std::string> args = {
      base::path_utf8(fs::absolute(soffice).lexically_normal()),
      "-env:UserInstallation=" + file_url(folder / PROFILE_FOLDER),
      "--headless",
      "--convert-to",
      "docx",
      "--outdir",
      base::path_utf8(folder),
      base::path_utf8(src),
  };
  base::ProcessResult result;
  try {
    result = base::run_process(args, timeout);
  } catch (const base::ProcessTimeout& e) {
    throw ConversionError(std::string("调用 LibreOffice 失败：") + e.what(),
                          base::ErrorKind::converter_timeout);
  } catch (const base::ProcessError& e) {
    throw ConversionError(std::string("调用 LibreOffice 失败：") + e.what());
  }
  if (result.status != 0) throw ConversionError("LibreOffice 转换失败：" + error_tail(result));
  if (auto docx = written_docx(folder)) return *docx;
  throw ConversionError("LibreOffice 未生成 .docx 文件，请确认文件未损坏。");
}

}  // namespace dvn::engine
