/*
 * Exercises the file helpers against a temporary folder. Names are found whatever their case and
 * slash. Text is written as GBK with CRLF line ends and rewritten only when its bytes change. The
 * tests also cover first-line reads, atomic replacement and folder paths ending in a slash. Each
 * test makes its own TTempFolder, so no test sees another's files.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <filesystem>

#include "platform/files/Files.h"
#include "support/Fakes.h"

using namespace tidewatch;

TEST(Files, NamesReachOneFileWhateverTheirCase) {
  TTempFolder folder;
  std::filesystem::create_directory(folder / "db");
  WriteBytes(folder / "db/FILE01.XML", "x");
  EXPECT_TRUE(FileExists(folder / "db/file01.xml"));
  EXPECT_TRUE(FileExists(folder / "DB\\File01.Xml"));
  // ResolvePath returns the name as it is stored on disk, so the lower-case query with a backslash
  // maps back to FILE01.XML.
  EXPECT_EQ(ResolvePath(folder / "db\\file01.xml"), folder / "db/FILE01.XML");
  EXPECT_FALSE(FileExists(folder / "db/file02.xml"));
  // A folder of that name is not a file, so FileExists is false for it.
  EXPECT_FALSE(FileExists(folder / "db"));
}

TEST(Files, TextLinesAreGbkWithCrLfAfterEveryLine) {
  TTempFolder folder;
  WriteTextLines(folder / "a.txt", {"标题", "", "x"});
  EXPECT_EQ(ReadBytes(folder / "a.txt"), Gbk("标题") + "\r\n\r\nx\r\n");
  WriteTextLines(folder / "a.txt", {"y"});
  // The shorter rewrite leaves nothing of the old content behind.
  EXPECT_EQ(ReadBytes(folder / "a.txt"), "y\r\n");
}

// A file already holding the bytes is left alone; anything else, a link
// among them, is replaced by a new regular file.
TEST(Files, TextLinesReplaceOnlyAFileWhoseBytesDiffer) {
  namespace fs = std::filesystem;
  TTempFolder folder;
  WriteTextLines(folder / "same.txt", {"标题"});
  // The time is set a day back, so any rewrite of same.txt would show up as a changed time.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(folder / "same.txt", old);
  // Writing the same bytes through a differently cased name must keep that older time.
  WriteTextLines(folder / "SAME.TXT", {"标题"});
  EXPECT_EQ(fs::last_write_time(folder / "same.txt"), old);

  WriteTextLines(folder / "same.txt", {"标题2"});
  EXPECT_EQ(ReadBytes(folder / "same.txt"), Gbk("标题2") + "\r\n");

  WriteBytes(folder / "target.txt", "x\r\n");
  fs::create_symlink(folder / "target.txt", folder / "link.txt");
  WriteTextLines(folder / "link.txt", {"x"});
  // symlink_status looks at the link itself, so a regular file here means the link was replaced
  // rather than followed.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "link.txt")));
  EXPECT_EQ(ReadBytes(folder / "link.txt"), "x\r\n");
}

TEST(Files, FirstLineStopsAtCrOrLfAndAnEmptyFileIsAnError) {
  TTempFolder folder;
  WriteBytes(folder / "a.txt", Gbk("第一行") + "\r\nsecond\r\n");
  EXPECT_EQ(ReadFirstLine(folder / "a.txt"), "第一行");
  WriteBytes(folder / "b.txt", "one\ntwo");
  EXPECT_EQ(ReadFirstLine(folder / "b.txt"), "one");
  WriteBytes(folder / "c.txt", "\r\n");
  // A file holding only a line break gives an empty line, unlike the empty file below, which
  // throws.
  EXPECT_EQ(ReadFirstLine(folder / "c.txt"), "");
  WriteBytes(folder / "empty.txt", "");
  EXPECT_THROW(ReadFirstLine(folder / "empty.txt"), EFileError);
  EXPECT_THROW(ReadFirstLine(folder / "missing.txt"), EFileError);
}

TEST(Files, WritingIntoAMissingFolderFailsWithTheFileName) {
  TTempFolder folder;
  try {
    WriteTextLines(folder / "nowhere/a.txt", {"x"});
    FAIL();
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find("nowhere/a.txt"), std::string::npos);
  }
}

TEST(Files, AtomicReplaceLeavesNoTemporaryFiles) {
  TTempFolder folder;
  WriteBytes(folder / "state.ini", "old");
  ReplaceFileAtomically(folder / "STATE.INI", "new");
  EXPECT_EQ(ReadBytes(folder / "state.ini"), "new");
  // Only state.ini is left in the folder, so no temporary copy remains after the replace.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(Files, FoldersEndInASlash) {
  EXPECT_EQ(ExecutableFolder().back(), '/');
  EXPECT_EQ(CurrentFolder().back(), '/');
}
