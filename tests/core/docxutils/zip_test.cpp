/*
 * Builds small archives in a temporary directory and checks what ZipReader reports and returns for
 * them, and how it refuses bad ones. Damaged cases start as a valid archive: its bytes are read
 * back, patched or cut, written under another name and opened again. Opening supplies the entry
 * records, and data is then fetched by name or by record. A missing name is an empty result, while
 * a failed open or read is a ZipError, whose text the tests search through zip_error_of and
 * contains.
 */
#include "dvn/core/docxutils/zip.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "dvn/base/paths.hpp"
#include "support/docx_builder.hpp"
#include "support/temp_dir.hpp"

namespace dvn::docxutils {
namespace {

using dvn::testing::read_bytes;
using dvn::testing::replace_bytes;
using dvn::testing::set_declared_size;
using dvn::testing::TempDir;
using dvn::testing::write_bytes;
using dvn::testing::write_zip;
using dvn::testing::ZipMethod;

// The message of the ZipError that `f` throws (fails the test without one).
template <class F>
std::string zip_error_of(F&& f) {
  // Only ZipError is caught; an exception of another type leaves the helper and fails the test
  // through the framework.
  try {
    f();
  } catch (const ZipError& e) {
    return e.what();
  }
  // ADD_FAILURE records the failure without stopping the test, so the caller goes on with an empty
  // message, which then also fails a search for non-empty text.
  ADD_FAILURE() << "no ZipError";
  return {};
}

::testing::AssertionResult contains(const std::string& text, std::string_view part) {
  // Returning an AssertionResult instead of a bool lets EXPECT_TRUE print both the full message
  // and the part it lacks.
  if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" lacks \"" << part << "\"";
}

std::string repeated(std::string_view unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

TEST(ZipReader, ListsEntriesInCentralDirectoryOrderWithTheirRecords) {
  TempDir dir;
  // One unit is 15 bytes in UTF-8, so this is 3000 bytes of repetitive text, enough for deflate to
  // make it clearly smaller.
  const std::string big = repeated("第1章 绪论 ", 200);
  // The first name would sort last, so a reader that sorted its entries would fail the order
  // check. Two names differ only in case and must remain separate entries.
  const auto path =
      write_zip(dir / "a.zip", {
                                   {"z-last-name.xml", "<z/>", ZipMethod::stored, 1700000000},
                                   {"word/document.xml", big, ZipMethod::deflated, 1600000000},
                                   {"Word/Document.xml", "upper", ZipMethod::stored},
                                   {"word/media/", "", ZipMethod::stored},
                               });
  const ZipReader zip(path);
  EXPECT_EQ(zip.path(), path);
  // This has to be an ASSERT: the code below indexes the entries and must not run with fewer of
  // them.
  ASSERT_EQ(zip.entries().size(), 4u);
  std::vector<std::string> names;
  for (const ZipEntryInfo& e : zip.entries()) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"z-last-name.xml", "word/document.xml",
                                             "Word/Document.xml", "word/media/"}));

  const ZipEntryInfo& stored = zip.entries()[0];
  EXPECT_EQ(stored.index, 0u);
  EXPECT_EQ(stored.method, ZIP_CM_STORE);
  EXPECT_EQ(stored.size, 4u);
  EXPECT_EQ(stored.comp_size, 4u);
  // The DOS time field of a ZIP record counts in two-second steps. Both times used here are even,
  // so that field can hold them exactly.
  EXPECT_EQ(stored.mtime, 1700000000);

  const ZipEntryInfo& deflated = zip.entries()[1];
  EXPECT_EQ(deflated.index, 1u);
  EXPECT_EQ(deflated.method, ZIP_CM_DEFLATE);
  EXPECT_EQ(deflated.size, big.size());
  EXPECT_LT(deflated.comp_size, big.size());
  EXPECT_EQ(deflated.mtime, 1600000000);

  EXPECT_EQ(zip.read("z-last-name.xml"), "<z/>");
  EXPECT_EQ(zip.read("word/document.xml"), big);
  // Reading by record bypasses the name lookup, so it reaches exactly this entry and not its
  // lower-case twin.
  EXPECT_EQ(zip.read(zip.entries()[2]), "upper");
  // A folder entry exists and has no data, so it reads as an empty string, which differs from the
  // std::nullopt of an absent name.
  EXPECT_EQ(zip.read("word/media/"), "");
}

TEST(ZipReader, FindsOnlyTheExactName) {
  TempDir dir;
  const auto path = write_zip(dir / "a.zip", {{"word/document.xml", "lower"},
                                              {"Word/Document.xml", "upper"},
                                              {"[Content_Types].xml", "types"}});
  const ZipReader zip(path);
  ASSERT_NE(zip.find("Word/Document.xml"), nullptr);
  EXPECT_EQ(zip.find("Word/Document.xml")->index, 1u);
  EXPECT_EQ(zip.read("word/document.xml"), "lower");
  EXPECT_TRUE(zip.has("[Content_Types].xml"));
  // Near misses of stored names: other case, a leading slash, a backslash, a trailing space, a
  // missing extension, nothing at all and a bare folder prefix. Each must give a null record and
  // an empty result, without an exception.
  for (const char* absent : {"WORD/DOCUMENT.XML", "/word/document.xml", "word\\document.xml",
                             "word/document.xml ", "word/document", "", "word/"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(zip.find(absent), nullptr);
    EXPECT_EQ(zip.read(absent), std::nullopt);
  }
  // Names that differ only in case do not count as duplicates.
  EXPECT_FALSE(zip.has_duplicate_names());
  EXPECT_EQ(zip.duplicate_name(), std::nullopt);
}

TEST(ZipReader, KeepsNameBytesAsStored) {
  // Without the UTF-8 flag a ZIP name is CP437; the reader must neither
  // convert it nor re-encode a UTF-8 one.
  TempDir dir;
  // A hex escape takes in every hex digit that follows it; the dot ends the second one here, so
  // the name holds exactly two bytes above ASCII.
  const std::string cp437 = "media/\x81\x94.png";  // not valid UTF-8
  const std::string utf8 = "word/图片 1.png";
  const auto path = write_zip(dir / "a.zip", {{cp437, "a"}, {utf8, "b"}});
  const ZipReader zip(path);
  ASSERT_EQ(zip.entries().size(), 2u);
  EXPECT_EQ(zip.entries()[0].name, cp437);
  EXPECT_EQ(zip.entries()[1].name, utf8);
  EXPECT_EQ(zip.read(cp437), "a");
  EXPECT_EQ(zip.read(utf8), "b");
}

TEST(ZipReader, RecordsTheFirstDuplicateNameAndFindsTheFirstEntry) {
  TempDir dir;
  const auto clean =
      write_zip(dir / "clean.zip", {{"word/document.xml", "first", ZipMethod::stored},
                                    {"extra.xml", "x"},
                                    {"word/document.xmZ", "second", ZipMethod::stored}});
  // The duplicate is made by patching the last letter of the third name. Both names are equally
  // long, so all offsets in the archive stay valid, and the CRC covers entry data only, not names.
  const auto path = write_bytes(
      dir / "dup.zip", replace_bytes(read_bytes(clean), "word/document.xmZ", "word/document.xml"));
  const ZipReader zip(path);
  ASSERT_EQ(zip.entries().size(), 3u);
  EXPECT_TRUE(zip.has_duplicate_names());
  EXPECT_EQ(zip.duplicate_name(), "word/document.xml");
  EXPECT_EQ(zip.find("word/document.xml")->index, 0u);
  EXPECT_EQ(zip.read("word/document.xml"), "first");
  // The later duplicate cannot be reached by name, but its own record still leads to its data.
  EXPECT_EQ(zip.read(zip.entries()[2]), "second");
}

TEST(ZipReader, RefusesAnEntryLargerThanTheLimit) {
  TempDir dir;
  const std::string data = repeated("x", 1000);
  for (const ZipMethod method : {ZipMethod::stored, ZipMethod::deflated}) {
    SCOPED_TRACE(method == ZipMethod::stored ? "stored" : "deflated");
    const auto path = write_zip(dir / "a.zip", {{"word/document.xml", data, method}});
    const ZipReader zip(path);
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999. It applies to
    // the unpacked size, since the deflated form of this data is far below 999 bytes and must be
    // refused as well.
    EXPECT_EQ(zip.read("word/document.xml", 1000), data);
    const std::string message = zip_error_of([&] { (void)zip.read("word/document.xml", 999); });
    EXPECT_TRUE(contains(message, "word/document.xml"));
    EXPECT_TRUE(contains(message, "limit of 999 bytes"));
    EXPECT_TRUE(contains(message, base::path_utf8(path)));
  }
}

TEST(ZipReader, NeverReturnsMoreOrLessThanTheDeclaredSize) {
  // A header that understates the data is how a ZIP bomb passes a size
  // check; one that overstates them hides a damaged entry.
  TempDir dir;
  const std::string data = repeated("abcdefgh", 4096);  // 32 KiB
  for (const ZipMethod method : {ZipMethod::stored, ZipMethod::deflated}) {
    SCOPED_TRACE(method == ZipMethod::stored ? "stored" : "deflated");
    const auto honest = write_zip(dir / "a.zip", {{"bomb.xml", data, method}});
    const ZipReader small(
        write_bytes(dir / "small.zip", set_declared_size(read_bytes(honest), "bomb.xml", 10)));
    ASSERT_EQ(small.entries()[0].size, 10u);
    // Both limits are above the declared 10 bytes, so the declared size alone passes them. The
    // message must blame the header even with a limit of 100, which the real 32768 bytes also
    // exceed.
    for (const std::uint64_t max_size : {std::uint64_t{100}, MAX_ENTRY_SIZE}) {
      EXPECT_TRUE(contains(zip_error_of([&] { (void)small.read("bomb.xml", max_size); }),
                           "\"bomb.xml\": holds more data than the 10 bytes its header declares"));
    }
    // 40000 is more than the 32768 bytes present, so the data ends early. Only the entry name is
    // checked, which leaves the stated reason free to differ between the two methods.
    const ZipReader large(
        write_bytes(dir / "large.zip", set_declared_size(read_bytes(honest), "bomb.xml", 40000)));
    EXPECT_TRUE(contains(zip_error_of([&] { (void)large.read("bomb.xml"); }), "\"bomb.xml\""));
  }
}

TEST(ZipReader, RefusesDamagedEntryData) {
  TempDir dir;
  // Stored data appears literally in the file, which lets the patch below find the digits. The
  // replacement has the same length, so sizes and offsets still match and only the recorded CRC
  // disagrees.
  const auto clean = write_zip(
      dir / "a.zip", {{"word/document.xml", "<w:t>第1章 绪论 12345</w:t>", ZipMethod::stored},
                      {"ok.xml", "fine", ZipMethod::stored}});
  const auto path =
      write_bytes(dir / "bad.zip", replace_bytes(read_bytes(clean), "12345", "12346"));
  const ZipReader zip(path);
  const std::string message = zip_error_of([&] { (void)zip.read("word/document.xml"); });
  EXPECT_TRUE(contains(message, "CRC"));
  EXPECT_TRUE(contains(message, "\"word/document.xml\""));
  EXPECT_TRUE(contains(message, base::path_utf8(path)));
  // The reader stays usable after the failure.
  EXPECT_EQ(zip.read("ok.xml"), "fine");
}

TEST(ZipReader, RefusesDamagedCompressedData) {
  TempDir dir;
  const std::string data = repeated("第1章 绪论 ", 500);
  const auto clean = write_zip(dir / "a.zip", {{"word/document.xml", data}});
  std::string bytes = read_bytes(clean);
  // Overwrite the middle of the compressed stream, which starts right after
  // the local header (30 bytes) and the name.
  const std::size_t start = 30 + std::string("word/document.xml").size();
  // The size is copied out of a temporary reader, which is gone once this statement ends.
  const std::size_t comp_size = ZipReader(clean).entries()[0].comp_size;
  // Covers the stretch from one third to one half of the stream; with 60 compressed bytes these
  // would be its bytes 20 to 29. The headers and the central directory stay intact, so the archive
  // still opens and the error comes from the read.
  for (std::size_t i = start + comp_size / 3; i < start + comp_size / 2; ++i) bytes[i] = '\xff';
  const ZipReader zip(write_bytes(dir / "bad.zip", bytes));
  EXPECT_TRUE(
      contains(zip_error_of([&] { (void)zip.read("word/document.xml"); }), "word/document.xml"));
}

TEST(ZipReader, OpenFailuresNameTheFileAndTheReason) {
  TempDir dir;
  const auto valid = write_zip(dir / "valid.zip", {{"word/document.xml", repeated("<w:p/>", 100)}});
  const std::string bytes = read_bytes(valid);
  std::filesystem::create_directory(dir / "folder.docx");
  struct Case {
    const char* label;
    std::filesystem::path path;
    const char* reason;
    // The sentence the student reads: a file that is not there is no
    // damaged document.
    base::ErrorKind kind = base::ErrorKind::not_docx;
  };
  // The first case alone overrides the default kind. Both cuts break the end record, which fills
  // the last 22 bytes of an archive without a comment: one removes it entirely, the other takes
  // its final 5 bytes.
  const std::vector<Case> cases = {
      {"missing", dir / "missing.docx", "no such file", base::ErrorKind::missing_file},
      {"folder", dir / "folder.docx", "is a folder"},
      {"empty", write_bytes(dir / "empty.docx", ""), "empty file"},
      {"text", write_bytes(dir / "text.docx", "这不是压缩包\n"), "not a ZIP archive"},
      {"truncated", write_bytes(dir / "cut.docx", bytes.substr(0, bytes.size() / 2)),
       "not a ZIP archive"},
      {"tail cut", write_bytes(dir / "tail.docx", bytes.substr(0, bytes.size() - 5)),
       "not a ZIP archive"},
  };
  // Both ways of opening must give the same reasons and error kinds for every case.
  for (const bool in_memory : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (in_memory ? ", in memory" : ""));
      // Caught here and not through zip_error_of, because that helper returns only the text and
      // the kind is needed too.
      try {
        const ZipReader zip =
            in_memory ? ZipReader(c.path, ZipReader::InMemory{}) : ZipReader(c.path);
        ADD_FAILURE() << "opened";
      } catch (const ZipError& e) {
        EXPECT_TRUE(contains(e.what(), base::path_utf8(c.path)));
        EXPECT_TRUE(contains(e.what(), c.reason));
        EXPECT_EQ(e.kind(), c.kind);
      }
    }
  }
}

// An archive read into memory reads what the file held when it was
// opened, whatever becomes of the file, and keeps its bytes when moved.
TEST(ZipReader, AnArchiveInMemoryOutlivesItsFile) {
  TempDir dir;
  const auto path = write_zip(dir / "a.docx", {{"a.xml", repeated("A", 1000)}, {"b.xml", "B"}});
  const std::string bytes = read_bytes(path);
  ZipReader zip(path, ZipReader::InMemory{});
  ASSERT_NE(zip.bytes(), nullptr);
  EXPECT_EQ(*zip.bytes(), bytes);
  // Replaces the file with an archive that has neither of the original entries, so a reader going
  // back to the disk could not find a.xml.
  write_zip(path, {{"c.xml", "C"}});
  EXPECT_EQ(zip.read("a.xml"), repeated("A", 1000));
  std::filesystem::remove(path);
  // b.xml is first read after both the removal and the move, so its data can come only from the
  // bytes handed over.
  ZipReader moved(std::move(zip));
  EXPECT_EQ(moved.read("b.xml"), "B");
  EXPECT_FALSE(moved.has("c.xml"));
  // A reader opened from the path alone holds no copy of the archive and reports null.
  EXPECT_EQ(ZipReader(write_zip(dir / "b.docx", {{"x", "y"}})).bytes(), nullptr);
}

TEST(ZipReader, EntryDataPastTheEndOfTheFileIsAnError) {
  // The central directory survives, the data it points to do not.
  TempDir dir;
  const auto valid = write_zip(dir / "valid.zip",
                               {{"word/document.xml", repeated("<w:p/>", 100), ZipMethod::stored}});
  std::string bytes = read_bytes(valid);
  const std::size_t data_start = 30 + std::string("word/document.xml").size();
  // The data starts at 30 + 17 = 47, so this removes bytes 57 to 556 of the file and leaves 100 of
  // the 600 data bytes. The central directory moves 500 bytes forward while the recorded offsets
  // keep their old values.
  bytes.erase(data_start + 10, 500);
  const auto path = write_bytes(dir / "gap.zip", bytes);
  // The optional lets the reader be constructed inside the try block and still be used after it.
  std::optional<ZipReader> zip;
  try {
    zip.emplace(path);
  } catch (const ZipError& e) {
    // Refusing the archive at open is as acceptable as failing at the read, so the test ends here
    // as passed.
    SUCCEED() << "refused at open: " << e.what();
    return;
  }
  EXPECT_TRUE(
      contains(zip_error_of([&] { (void)zip->read("word/document.xml"); }), "word/document.xml"));
}

TEST(ZipReader, MovesItsArchive) {
  TempDir dir;
  const auto a = write_zip(dir / "a.zip", {{"a.xml", "A"}});
  const auto b = write_zip(dir / "b.zip", {{"b.xml", "B"}});
  ZipReader first(a);
  ZipReader moved(std::move(first));
  EXPECT_EQ(moved.read("a.xml"), "A");
  ZipReader other(b);
  // The target already has an archive open; its path, entries and data must all give way to those
  // of the moved reader.
  other = std::move(moved);
  EXPECT_EQ(other.path(), a);
  EXPECT_EQ(other.read("a.xml"), "A");
  EXPECT_FALSE(other.has("b.xml"));
}

TEST(ZipReader, RefusesARecordOfAnotherArchive) {
  TempDir dir;
  const ZipReader one(write_zip(dir / "a.zip", {{"a.xml", "A"}}));
  const ZipReader two(write_zip(dir / "b.zip", {{"b.xml", "B"}, {"c.xml", "C"}}));
  // Index 1 lies outside the first archive, which has a single entry.
  EXPECT_TRUE(contains(zip_error_of([&] { (void)one.read(two.entries()[1]); }), "c.xml"));
  // Index 0 exists in both archives, so a range check is not enough: without comparing the record
  // itself, this read would return "A" for b.xml.
  EXPECT_TRUE(contains(zip_error_of([&] { (void)one.read(two.entries()[0]); }), "b.xml"));
}

}  // namespace
}  // namespace dvn::docxutils
