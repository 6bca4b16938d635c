/*
 * Checks the ini reader and writer that work like the private-profile functions. Section and key
 * names match whatever their case, and values are trimmed, unquoted and cut to 2047 characters.
 * Missing files, sections or keys give the default. Writes add sections and keys or replace values
 * in CRLF files, and report failure without touching what stands at the path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/profile/Profile.h"
#include "support/Fakes.h"

using namespace tidewatch;

TEST(Profile, ReadsLikeThePrivateProfileFunctions) {
  TTempFolder folder;
  std::string ini = folder / "t.ini";
  WriteBytes(ini,
             "; comment\r\n[BigTitle]\r\n  Timer =  2000  \r\nQuoted=\"a b\"\r\n"
             "[Other]\nTimer=7\n[bigtitle]\ntimer=9\n");
  // The first [BigTitle] section wins over the later [bigtitle] one, and the spaces around key and
  // value are dropped.
  EXPECT_EQ(GetPrivateProfileString("BigTitle", "Timer", "d", ini), "2000");
  EXPECT_EQ(GetPrivateProfileString("BIGTITLE", "timer", "d", ini), "2000");
  EXPECT_EQ(GetPrivateProfileString("BigTitle", "Quoted", "d", ini), "a b");
  EXPECT_EQ(GetPrivateProfileString("Other", "Timer", "d", ini), "7");
  EXPECT_EQ(GetPrivateProfileString("BigTitle", "Missing", "d", ini), "d");
  EXPECT_EQ(GetPrivateProfileString("Missing", "Timer", "d", ini), "d");
  EXPECT_EQ(GetPrivateProfileString("BigTitle", "Timer", "d", folder / "none.ini"), "d");
}

TEST(Profile, ValuesAreCutTo2047Characters) {
  TTempFolder folder;
  WriteBytes(folder / "t.ini", "[s]\nk=" + std::string(3000, 'v') + "\n");
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", folder / "t.ini").size(), 2047u);
}

TEST(Profile, WritesAddSectionsAndKeysAndReplaceValues) {
  TTempFolder folder;
  std::string ini = folder / "ReadState.ini";
  ASSERT_TRUE(WritePrivateProfileString("1", "0", "1", ini));
  ASSERT_TRUE(WritePrivateProfileString("1", "3", "1", ini));
  ASSERT_TRUE(WritePrivateProfileString("6", "2", "1", ini));
  ASSERT_TRUE(WritePrivateProfileString("1", "0", "0", ini));
  // Rewriting key 0 changes its value in place, so it stays ahead of key 3.
  EXPECT_EQ(ReadBytes(ini), "[1]\r\n0=0\r\n3=1\r\n[6]\r\n2=1\r\n");
}

TEST(Profile, AKeyIsAddedAfterTheLastKeyOfItsSection) {
  TTempFolder folder;
  std::string ini = folder / "t.ini";
  WriteBytes(ini, "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
  // The name A matches [a] whatever the case, and z goes right after x, before the blank line.
  ASSERT_TRUE(WritePrivateProfileString("A", "z", "3", ini));
  EXPECT_EQ(ReadBytes(ini), "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n");
}

TEST(Profile, AWriteThatCannotReachTheDiskReportsFailureAndKeepsTheFile) {
  TTempFolder folder;
  // A folder in the file's place cannot be replaced, even by root.
  std::filesystem::create_directory(folder / "ReadState.ini");
  // Both a folder standing where the file should be and a missing parent folder give false.
  EXPECT_FALSE(WritePrivateProfileString("1", "0", "1", folder / "ReadState.ini"));
  EXPECT_FALSE(WritePrivateProfileString("1", "0", "1", folder / "missing/ReadState.ini"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "ReadState.ini"));
}
