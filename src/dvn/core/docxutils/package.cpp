#include "dvn/core/docxutils/package.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <utility>
#include <vector>

#include <zip.h>

#include "dvn/base/cli.hpp"
#include "dvn/base/files.hpp"
#include "dvn/core/docxutils/zip_writer.hpp"

namespace dvn::docxutils {
namespace {

// The parses of a main part, for main_part_parses().
std::atomic<std::uint64_t> g_main_part_parses{0};

// The name of a part in XML error messages: the file and the entry.
std::string part_label(const ZipReader& package, std::string_view name) {
  return base::quoted(package.path()) + ", part \"" + std::string(name) + "\"";
}

using base::quoted;

ZipError no_main_part(const std::filesystem::path& path) {
  return ZipError("ZIP archive " + quoted(path) + ": no entry \"" + std::string(DOCUMENT_PART) +
                  "\", so it is no Word document");
}

// Refuses a main part that is no WordprocessingML document: its root must be
// w:document and hold a w:body. Every engine reads the main part through
// load() or Package, so none takes such a package for a thesis.
void require_word_document(const XmlDocument& tree, const std::filesystem::path& path) {
  const pugi::xml_node root = tree.root();
  std::string what;
  if (!is(root, WR + "document")) {
    what = "its root element is not w:document";
  } else if (!child(root, WR + "body")) {
    what = "its w:document holds no w:body";
  } else {
    return;
  }
  throw ZipError("ZIP archive " + quoted(path) + ": the part \"" + std::string(DOCUMENT_PART) +
                 "\" is no Word document body (" + what + "), so it is no Word document");
}

}  // namespace

// --- Package -----------------------------------------------------------------

Package::Package(const std::filesystem::path& path) : archive_(open_package(path)) {}
Package::Package(const std::filesystem::path& path, ZipReader::InMemory)
    : archive_(open_package(path, ZipReader::InMemory{})) {}
Package::Package() noexcept = default;
Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;
Package::~Package() = default;

Package::Slot* Package::slot(std::string_view name) const noexcept {
  const auto it = slots_.find(name);
  return it == slots_.end() ? nullptr : &it->second;
}

Package::Slot& Package::new_slot(std::string_view name) const {
  return slots_.try_emplace(std::string(name)).first->second;
}

void Package::note_added(std::string_view name) {
  if (archive_.has(name)) return;
  for (const std::string& added : added_) {
    if (added == name) return;
  }
  added_.emplace_back(name);
}

bool Package::has(std::string_view name) const noexcept {
  if (archive_.has(name)) return true;
  const Slot* s = slot(name);
  return s != nullptr && (s->data || s->tree);
}

const XmlDocument* Package::part(std::string_view name) const {
  Slot* s = slot(name);
  if (s != nullptr && s->tree) return &*s->tree;
  XmlDocument tree;
  if (s != nullptr && s->data) {
    if (name == DOCUMENT_PART) ++g_main_part_parses;
    tree = parse_xml(*s->data, part_label(archive_, name));
  } else {
    std::optional<XmlDocument> read = read_part_xml(archive_, name);
    if (!read) return nullptr;
    if (name == DOCUMENT_PART) require_word_document(*read, path());
    tree = std::move(*read);
  }
  Slot& kept = s != nullptr ? *s : new_slot(name);
  kept.tree = std::move(tree);
  return &*kept.tree;
}

XmlDocument* Package::edit(std::string_view name) {
  const XmlDocument* tree = part(name);
  if (tree == nullptr) return nullptr;
  Slot* s = slot(name);
  s->changed = true;
  return &*s->tree;
}

const XmlDocument& Package::document() const {
  const XmlDocument* tree = part(DOCUMENT_PART);
  if (tree == nullptr) throw no_main_part(path());
  return *tree;
}

std::optional<std::string> Package::bytes(std::string_view name, std::uint64_t max_size) const {
  if (const Slot* s = slot(name); s != nullptr && s->data) return *s->data;
  return archive_.read(name, max_size);
}

void Package::put(std::string_view name, std::string data) {
  Slot& s = new_slot(name);
  s.data = std::move(data);
  s.tree.reset();
  s.changed = false;
  note_added(name);
}

Package::Slot& Package::tree_slot(std::string_view name, QName root) {
  if (part(name) != nullptr) return *slot(name);
  Slot& s = new_slot(name);
  s.tree.emplace();
  s.tree->create_root(root);
  s.changed = true;
  note_added(name);
  return s;
}

XmlDocument& Package::add_part(const PartKind& kind) {
  // The part is read first, so that a broken one fails before anything is
  // registered; a new one is added after the two registry parts, whose
  // entries come first when they are new too.
  const bool existed = part(kind.name) != nullptr;

  Slot& types = tree_slot(CONTENT_TYPES_PART, CONTENT_TYPES_ROOT);
  if (ensure_override(types.tree->root(), kind.name, kind.content_type)) types.changed = true;
  Slot& rels = tree_slot(DOC_RELS_PART, RELATIONSHIPS_ROOT);
  if (ensure_relationship(rels.tree->root(), kind.relationship, target_from_main_part(kind.name))
          .added) {
    rels.changed = true;
  }

  if (existed) return *edit(kind.name);
  Slot& s = tree_slot(kind.name, kind.root);
  return *s.tree;
}

std::optional<std::string> Package::new_data(std::string_view name) const {
  const Slot* s = slot(name);
  if (s == nullptr) return std::nullopt;
  if (s->changed && s->tree) return to_doc_xml(s->tree->root(), default_namespace_of(name));
  return s->data;
}

namespace {

// A changed tree that the source holds below this size is written as one
// text; every other one (large parts, and parts the source lacks, such as
// new comments) is written in pieces and compressed ahead of the archive.
constexpr std::uint64_t kAheadSize = 64 * 1024;

NewEntryData written_tree(const XmlDocument& tree, std::string_view name, std::int32_t method) {
  return NewEntryData(name, method, to_doc_xml_pieces(tree.root(), default_namespace_of(name)));
}

}  // namespace

void Package::save(const std::filesystem::path& dst, std::time_t now) const {
  if (!path().empty() && base::same_file(path(), dst)) {
    throw ZipError("cannot write " + quoted(dst) + ": it is the source package itself");
  }
  ZipWriter out(dst);
  // The large parts are written ahead: the largest on this thread when its
  // entry's turn comes, each other one on a thread of its own meanwhile (a
  // thread for the only one would leave this one waiting). The trees are
  // only read from here on and nothing allocates from them; the futures
  // wait for their threads when dropped, also when a failure leaves early,
  // and a failure on a thread is thrown here, as it is, at its entry.
  struct Ahead {
    std::string_view name;
    std::int32_t method;
    std::uint64_t size;
    const XmlDocument* tree;
  };
  std::vector<Ahead> large;
  auto note_large = [&](std::string_view name, std::int32_t method, std::uint64_t source_size) {
    const Slot* s = slot(name);
    if (s == nullptr || !s->changed || !s->tree || source_size < kAheadSize) return;
    large.push_back({name, method, source_size, &*s->tree});
  };
  for (const ZipEntryInfo& e : archive_.entries()) note_large(e.name, e.method, e.size);
  for (const std::string& name : added_) note_large(name, ZIP_CM_DEFLATE, kAheadSize);
  const auto largest = std::max_element(
      large.begin(), large.end(), [](const Ahead& a, const Ahead& b) { return a.size < b.size; });
  std::map<std::string_view, std::future<NewEntryData>> ahead;
  for (auto it = large.begin(); it != large.end(); ++it) {
    const std::launch how = it == largest ? std::launch::deferred : std::launch::async;
    ahead.emplace(it->name,
                  std::async(how, written_tree, std::cref(*it->tree), it->name, it->method));
  }

  for (const ZipEntryInfo& e : archive_.entries()) {
    if (const auto it = ahead.find(e.name); it != ahead.end()) {
      out.add_entry_like(e, it->second.get());
    } else if (std::optional<std::string> data = new_data(e.name)) {
      out.add_entry_like(e, std::move(*data));
    } else {
      out.copy_entry(archive_, e);
    }
  }
  for (const std::string& name : added_) {
    if (const auto it = ahead.find(name); it != ahead.end()) {
      out.add_entry(name, it->second.get(), now);
    } else {
      out.add_entry(name, *new_data(name), now);
    }
  }
  out.commit();
}

// --- readers of a path ---------------------------------------------------------

namespace {

// The open package `package`, refused when it names an entry twice.
OpenPackage refuse_duplicates(ZipReader package) {
  if (const auto& name = package.duplicate_name()) {
    throw ZipError("ZIP archive " + quoted(package.path()) + ": holds two entries named \"" +
                   *name + "\" (damaged or hostile package)");
  }
  return package;
}

}  // namespace

OpenPackage open_package(const std::filesystem::path& path) {
  return refuse_duplicates(ZipReader(path));
}

OpenPackage open_package(const std::filesystem::path& path, ZipReader::InMemory) {
  return refuse_duplicates(ZipReader(path, ZipReader::InMemory{}));
}

std::uint64_t main_part_parses() noexcept { return g_main_part_parses.load(); }

std::optional<XmlDocument> read_part_xml(const ZipReader& package, std::string_view name) {
  std::optional<std::string> text = package.read(name);
  if (!text) return std::nullopt;
  if (name == DOCUMENT_PART) ++g_main_part_parses;
  return parse_xml(*text, part_label(package, name));
}

LoadedDocx load(const std::filesystem::path& path) {
  OpenPackage package = open_package(path);
  std::optional<XmlDocument> document = read_part_xml(package, DOCUMENT_PART);
  if (!document) throw no_main_part(path);
  require_word_document(*document, path);
  return LoadedDocx{std::move(package), std::move(*document)};
}

StyleMap load_styles(const std::filesystem::path& path) { return load_styles(Package(path)); }

StyleMap load_styles(const Package& package) {
  const XmlDocument* styles = package.styles();
  if (styles == nullptr) return {};
  return style_map_from(styles->root());
}

StyleMap style_map_or_empty(const Package& package) {
  try {
    return load_styles(package);
  } catch (const ZipError&) {
    return {};
  } catch (const XmlError&) {
    return {};
  }
}

std::string style_xml(const Package& package, std::string_view sid) {
  const XmlDocument* styles = package.styles();
  if (styles == nullptr) return {};
  const pugi::xml_node style = find_style(styles->root(), sid);
  if (!style) return {};
  return serialize(style);
}

std::string style_xml(const std::filesystem::path& path, std::string_view sid) {
  return style_xml(Package(path), sid);
}

}  // namespace dvn::docxutils
