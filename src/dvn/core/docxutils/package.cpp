#include "dvn/core/docxutils/package.hpp"

#include <utility>

namespace dvn::docxutils {
namespace {

// The name of a part in XML error messages: the file and the entry.
std::string part_label(const ZipReader& package, std::string_view name) {
  return "\"" + package.path().string() + "\", part \"" + std::string(name) + "\"";
}

// The parsed style part of the package at `path`, or nullopt without one.
std::optional<XmlDocument> read_styles(const std::filesystem::path& path) {
  const OpenPackage package = open_package(path);
  return read_part_xml(package, STYLES_PART);
}

}  // namespace

OpenPackage open_package(const std::filesystem::path& path) {
  ZipReader package(path);
  if (const auto& name = package.duplicate_name()) {
    throw ZipError("ZIP archive \"" + path.string() + "\": holds two entries named \"" + *name +
                   "\" (damaged or hostile package)");
  }
  return package;
}

std::optional<XmlDocument> read_part_xml(const ZipReader& package, std::string_view name) {
  std::optional<std::string> text = package.read(name);
  if (!text) return std::nullopt;
  return parse_xml(*text, part_label(package, name));
}

LoadedDocx load(const std::filesystem::path& path) {
  OpenPackage package = open_package(path);
  std::optional<XmlDocument> document = read_part_xml(package, DOCUMENT_PART);
  if (!document) {
    throw ZipError("ZIP archive \"" + path.string() + "\": no entry \"" +
                   std::string(DOCUMENT_PART) + "\", so it is no Word document");
  }
  return LoadedDocx{std::move(package), std::move(*document)};
}

StyleMap load_styles(const std::filesystem::path& path) {
  const std::optional<XmlDocument> styles = read_styles(path);
  if (!styles) return {};
  return style_map_from(styles->root());
}

std::string style_xml(const std::filesystem::path& path, std::string_view sid) {
  const std::optional<XmlDocument> styles = read_styles(path);
  if (!styles) return {};
  const pugi::xml_node style = find_style(styles->root(), sid);
  if (!style) return {};
  return serialize(style);
}

}  // namespace dvn::docxutils
