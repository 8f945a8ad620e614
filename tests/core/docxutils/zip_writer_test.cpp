/*
 * Exercises ZipWriter end to end on real files: archives are written into a temporary folder, then
 * read back with ZipReader and compared record by record. Source archives come from libzip
 * directly, so their methods, levels, times and attributes are known without relying on the writer
 * under test. Copying an entry, adding one and committing are covered first, then the failure
 * paths, which also check what is left in the output folder. Writers are often put in an inner
 * scope so that their destructor has run before the folder or the output is examined.
 */
#include "dvn/core/docxutils/zip_writer.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <zip.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "dvn/base/paths.hpp"
#include "dvn/core/docxutils/zip.hpp"
#include "support/temp_dir.hpp"

namespace dvn::docxutils {
namespace {

namespace fs = std::filesystem;
using dvn::testing::TempDir;

// One entry to put in a source archive. The Unix mode sits in the upper 16 bits of the attributes,
// so the default 0100644 << 16 is a regular file with permissions rw-r--r--.
struct SrcEntry {
  std::string name;
  std::string data;
  std::int32_t method = ZIP_CM_DEFLATE;
  std::uint32_t level = 0;  // 0: libzip's default
  std::time_t mtime = 1704164646;
  std::uint32_t attributes = 0100644u << 16;
};

// A source archive written by libzip itself, with records chosen per entry.
fs::path make_zip(const fs::path& path, const std::vector<SrcEntry>& entries) {
  int err = 0;
  zip_t* za = zip_open(base::path_utf8(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (za == nullptr) throw std::runtime_error("zip_open failed");
  for (const SrcEntry& e : entries) {
    // The last argument 0 leaves ownership of the bytes with the caller. libzip reads them only in
    // zip_close, so `entries` must stay alive and unchanged until then.
    zip_source_t* s = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    zip_int64_t i = zip_file_add(za, e.name.c_str(), s, 0);
    if (i < 0) throw std::runtime_error("zip_file_add failed");
    auto idx = static_cast<zip_uint64_t>(i);
    zip_set_file_compression(za, idx, e.method, e.level);
    zip_file_set_mtime(za, idx, e.mtime, 0);
    zip_file_set_external_attributes(za, idx, 0, ZIP_OPSYS_UNIX, e.attributes);
  }
  if (zip_close(za) != 0) throw std::runtime_error("zip_close failed");
  return path;
}

// A file that can't be opened reads as an empty string, so comparing the result with known text
// also fails when the file is gone.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& p, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file when
  // the function returns.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Flips bytes in the middle of the stored data of entry `name`.
void damage_entry(const fs::path& zip_path, const std::string& name) {
  // The size comes from the reader, not from the local header found below, which may leave it to a
  // later record.
  std::uint64_t comp_size = ZipReader(zip_path).find(name)->comp_size;
  std::string bytes = slurp(zip_path);
  std::size_t pos = bytes.find(std::string("PK\3\4"));
  while (pos != std::string::npos) {
    auto u16 = [&](std::size_t at) {
      return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
             static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    // In a local header the lengths of the name and the extra field are little-endian 16-bit
    // values at offsets 26 and 28. The name starts at offset 30, followed by the extra field and
    // then the data.
    std::size_t name_len = u16(pos + 26), extra_len = u16(pos + 28);
    if (bytes.compare(pos + 30, name_len, name) == 0) {
      std::size_t data = pos + 30 + name_len + extra_len;
      // Headers stay intact, so the archive still opens and the damage shows only when the data is
      // read. The entry needs at least 7 compressed bytes for all four flips to land inside it:
      // with 7, they hit offsets 3 to 6.
      for (std::size_t k = 0; k < 4; ++k) bytes[data + comp_size / 2 + k] ^= '\xff';
      spit(zip_path, bytes);
      return;
    }
    pos = bytes.find(std::string("PK\3\4"), pos + 4);
  }
  throw std::runtime_error("entry not found: " + name);
}

// Text of about `n` bytes, irregular enough that DEFLATE levels differ.
std::string text_of_size(std::size_t n) {
  std::string s;
  std::uint32_t x = 1;
  while (s.size() < n) {
    // Unsigned wrap-around makes this a repeatable sequence with a fixed seed, so equal `n` gives
    // equal text and tests can call again for the expected value. The first x is 1103527590;
    // shifted right by 16 it is 16838, which gives "w338".
    x = x * 1103515245u + 12345u;
    s += "<w:t>w" + std::to_string((x >> 16) % 500) + "</w:t>";
  }
  return s;
}

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(base::path_utf8(e.path().filename()));
  return names;
}

TEST(ZipWriter, CopiesEntriesWithTheirRecordsAndCompressedBytes) {
  TempDir dir;
  // Level 1 compresses worse than libzip's default, so an entry that was
  // inflated and deflated again would change its compressed size.
  const std::vector<SrcEntry> sources = {
      {"[Content_Types].xml", text_of_size(3000), ZIP_CM_DEFLATE, 1, 1600000000, 0100644u << 16},
      {"word/media/image1.png", std::string(500, '\x89'), ZIP_CM_STORE, 0, 1500000000,
       0100600u << 16},
      {"word/document.xml", text_of_size(20000), ZIP_CM_DEFLATE, 9, 1704164646, 0100640u << 16},
      {"empty", "", ZIP_CM_STORE, 0, 1704164646, 0},
  };
  const fs::path src_path = make_zip(dir / "src.zip", sources);
  const fs::path dst = dir / "out.zip";
  {
    ZipReader src(src_path);
    ZipWriter w(dst);
    for (const ZipEntryInfo& e : src.entries()) w.copy_entry(src, e);
    w.commit();
  }
  ZipReader src(src_path);
  ZipReader out(dst);
  ASSERT_EQ(out.entries().size(), sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const ZipEntryInfo& a = src.entries()[i];
    const ZipEntryInfo& b = out.entries()[i];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(b.name, sources[i].name);
    EXPECT_EQ(b.method, a.method);
    // Compared with the time read back from the source, since a DOS time may not hold the exact
    // value given to libzip.
    EXPECT_EQ(b.mtime, a.mtime);
    EXPECT_EQ(b.opsys, a.opsys);
    EXPECT_EQ(b.external_attributes, sources[i].attributes);
    EXPECT_EQ(b.comp_size, a.comp_size);
    EXPECT_EQ(out.read(b), sources[i].data);
  }
}

TEST(ZipWriter, AddsReplacedAndNewEntries) {
  TempDir dir;
  const fs::path src_path =
      make_zip(dir / "src.zip", {{"a.xml", "old", ZIP_CM_STORE, 0, 1500000000, 0100600u << 16}});
  const fs::path dst = dir / "out.zip";
  // The times taken before and after bracket the moment at which the new entry gets its timestamp.
  const std::time_t before = std::time(nullptr);
  {
    ZipReader src(src_path);
    ZipWriter w(dst);
    w.add_entry_like(src.entries()[0], "new text");
    w.add_entry("word/comments.xml", text_of_size(5000));
    w.commit();
  }
  const std::time_t after = std::time(nullptr);
  ZipReader out(dst);
  ASSERT_EQ(out.entries().size(), 2u);
  const ZipEntryInfo& replaced = out.entries()[0];
  EXPECT_EQ(replaced.name, "a.xml");
  EXPECT_EQ(replaced.method, ZIP_CM_STORE);
  EXPECT_EQ(replaced.mtime, ZipReader(src_path).entries()[0].mtime);
  EXPECT_EQ(replaced.external_attributes, 0100600u << 16);
  EXPECT_EQ(out.read(replaced), "new text");

  const ZipEntryInfo& added = out.entries()[1];
  EXPECT_EQ(added.name, "word/comments.xml");
  EXPECT_EQ(added.method, ZIP_CM_DEFLATE);
  EXPECT_LT(added.comp_size, added.size);
  // DOS times keep two-second steps.
  EXPECT_GE(added.mtime, before - 2);
  EXPECT_LE(added.mtime, after + 2);
  EXPECT_EQ(out.read(added), text_of_size(5000));
}

TEST(ZipWriter, DamagedEntryFailsAndLeavesNothingBehind) {
  // Stored data has no compressed stream that could break, so there only the checksum reveals the
  // flipped bytes.
  for (std::int32_t method : {ZIP_CM_DEFLATE, ZIP_CM_STORE}) {
    SCOPED_TRACE(method);
    TempDir dir;
    const fs::path src_path = make_zip(dir / "src.zip", {{"first", text_of_size(4000), method},
                                                         {"middle", text_of_size(4000), method},
                                                         {"last", text_of_size(4000), method}});
    damage_entry(src_path, "middle");
    const fs::path dst = dir / "out.zip";
    spit(dst, "previous");
    {
      ZipReader src(src_path);
      ZipWriter w(dst);
      // An intact entry goes first, so the failure strikes a writer that already holds content.
      w.copy_entry(src, src.entries()[0]);
      try {
        w.copy_entry(src, src.entries()[1]);
        ADD_FAILURE() << "no error for a damaged entry";
      } catch (const ZipError& e) {
        EXPECT_NE(std::string(e.what()).find("\"middle\""), std::string::npos) << e.what();
      }
    }
    // The writer is destroyed by now without a commit: the old file must be unchanged, and the
    // count below rules out a leftover temporary file.
    EXPECT_EQ(slurp(dst), "previous");
    EXPECT_EQ(files_in(dir.path()).size(), 2u);  // the source and the old file
  }
}

TEST(ZipWriter, UncommittedWriterLeavesNoFile) {
  TempDir dir;
  {
    ZipWriter w(dir / "out.zip");
    w.add_entry("a", "b");
  }
  EXPECT_TRUE(files_in(dir.path()).empty());
}

TEST(ZipWriter, RefusesUnusableEntryNames) {
  TempDir dir;
  ZipWriter w(dir / "out.zip");
  // Refused while the archive is built, before anything is written: not
  // the output's fault.
  EXPECT_THROW(w.add_entry("", "x"), ZipError);
  // The explicit length keeps the NUL inside the name; a plain literal would end at "a".
  EXPECT_THROW(w.add_entry(std::string_view("a\0b", 3), "x"), ZipError);
  // Succeeds after two refusals, so a rejected name doesn't spoil the writer. The same name is
  // then refused as a duplicate.
  w.add_entry("a", "x");
  EXPECT_THROW(w.add_entry("a", "again"), ZipError);
}

TEST(ZipWriter, MissingFolderFails) {
  TempDir dir;
  try {
    // The constructor itself must throw, before any entry is added or committed.
    ZipWriter(dir / "no" / "out.zip");
    ADD_FAILURE() << "no error for a missing folder";
  } catch (const base::OutputError& e) {
    // The output's folder, never a damaged input.
    EXPECT_EQ(e.kind(), base::ErrorKind::output_no_folder);
  }
  EXPECT_TRUE(files_in(dir.path()).empty());
}

TEST(ZipWriter, ArchiveWithoutEntriesIsWritten) {
  TempDir dir;
  ZipWriter w(dir / "out.zip");
  w.commit();
  EXPECT_TRUE(ZipReader(dir / "out.zip").entries().empty());
  // A writer can be committed once; a second commit is an error even though the first succeeded.
  EXPECT_THROW(w.commit(), ZipError);
}

TEST(ZipWriter, ReplacedFileKeepsItsPermissions) {
#ifdef _WIN32
  GTEST_SKIP() << "permission bits are POSIX's";
#else
  TempDir dir;
  const fs::path dst = dir / "out.zip";
  spit(dst, "previous");
  // 0640 differs from both 0644 and 0600, the modes a newly created file commonly gets, so a match
  // shows that the old mode was carried over.
  fs::permissions(dst, fs::perms(0640));
  ZipWriter w(dst);
  w.add_entry("a", "b");
  w.commit();
  struct stat st {};
  ASSERT_EQ(::stat(dst.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ZipReader(dst).read("a"), "b");
#endif
}

}  // namespace
}  // namespace dvn::docxutils
