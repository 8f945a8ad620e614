// floor-copy: the floor that floor-table measures the programs against, the
// least a program must do to read a thesis and write it anew.
//
//   floor-copy IN.docx OUT.docx
//   floor-copy --start          (returns at once: the time of a process start)
//
// Opens the package, parses "word/document.xml" with pugixml alone (the
// flags the package layer gives pugixml, none of its own checks or
// canonical form), serialises the tree and writes the new package through
// the package writer, as the engines write theirs: every other entry
// copied with its compressed bytes after one inflation that checks its CRC
// and size, the main part deflated at the writer's level (the fastest),
// the archive flushed to disk and renamed into place. Every entry is thus
// inflated once. Exit status 0, or 1 with a line on standard error.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dvn/base/paths.hpp"
#include "dvn/base/program.hpp"
#include "dvn/core/docxutils/memory_policy.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"

namespace {

constexpr const char* kMainPart = "word/document.xml";

// Collects pugixml's output into one string.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

void copy(const std::string& in, const std::string& out) {
  const dvn::docxutils::ZipReader src(dvn::base::utf8_path(in));
  dvn::docxutils::ZipWriter dst(dvn::base::utf8_path(out));
  bool found = false;
  for (const dvn::docxutils::ZipEntryInfo& e : src.entries()) {
    if (e.name != kMainPart) {
      dst.copy_entry(src, e);
      continue;
    }
    found = true;
    std::string bytes = src.read(e);
    pugi::xml_document doc;
    constexpr unsigned kFlags = pugi::parse_default | pugi::parse_ws_pcdata |
                                pugi::parse_wconv_attribute | pugi::parse_eol | pugi::parse_doctype;
    const pugi::xml_parse_result res =
        doc.load_buffer_inplace(bytes.data(), bytes.size(), kFlags, pugi::encoding_utf8);
    if (!res) throw std::runtime_error(std::string(kMainPart) + ": " + res.description());
    StringWriter text;
    text.text.reserve(bytes.size());
    doc.save(text, "", pugi::format_raw, pugi::encoding_utf8);
    dst.add_entry_like(e, std::move(text.text));
  }
  if (!found) throw std::runtime_error(in + " has no " + kMainPart);
  dst.commit();
}

}  // namespace

int main(int argc, char** argv) {
  dvn::base::use_utf8_console();
  dvn::docxutils::use_program_memory_policy();
  const std::vector<std::string> args = dvn::base::program_arguments(argc, argv);
  if (args.size() == 2 && args[1] == "--start") return 0;
  if (args.size() != 3) {
    std::cerr << "usage: floor-copy IN.docx OUT.docx\n";
    return 1;
  }
  try {
    copy(args[1], args[2]);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "floor-copy: " << e.what() << "\n";
    return 1;
  }
}
