/*
 * Checks the shared helpers: zero padding and integer parsing for ini values. It also checks ini
 * reading and writing against a real file in a temporary folder, the working folder, and which
 * targets reach the shell.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/common.h"
#include "support/Fakes.h"

using namespace tidewatch;

TEST(Common, ZeroPad) {
  EXPECT_EQ(ZeroPad("7", 2), "07");
  EXPECT_EQ(ZeroPad("15", 2), "15");
  // Longer text is never cut.
  EXPECT_EQ(ZeroPad("123", 2), "123");
  EXPECT_EQ(ZeroPad("6", 4), "0006");
  EXPECT_EQ(ZeroPad(100, 2), "100");
}

TEST(Common, IniIntegers) {
  struct Case {
    const char* text;
    int value;
  };
  // In these cases a parse failure returns the fallback, 5000 here. The prefixes 0x, $ and x mark
  // hex, and a sign or leading space is allowed. Trailing text, decimals and decimal overflow
  // fail, while a hex value past the int range wraps, as 0xFFFFFFFF to -1.
  const Case cases[] = {
      {"2000", 2000},     {" 2000", 2000},
      {"+12", 12},        {"-12", -12},
      {"0x7D0", 2000},    {"0X7d0", 2000},
      {"$7D0", 2000},     {"x10", 16},
      {"X10", 16},        {"-0x10", -16},
      {"0", 0},           {"2s", 5000},
      {"", 5000},         {"abc", 5000},
      {"0x", 5000},       {"12 3", 5000},
      {"1.5", 5000},      {"0xG", 5000},
      {"-", 5000},        {"99999999999", 5000},
      {"0xFFFFFFFF", -1}, {"2147483647", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIniInteger(c.text, 5000), c.value) << c.text;
}

TEST(Common, IniHelpersReadTheFileAsItIsNow) {
  TTempFolder folder;
  std::string ini = folder / "tidewatch.ini";
  EXPECT_EQ(ReadIniInteger(ini, "BigTitle", "Timer", 5000), 5000);
  WriteBytes(ini,
             "[BigTitle]\r\nTimer=0x7D0\r\n[b]\r\ntwo=2\r\nminus=-1\r\nzero=0\r\nbad=abc\r\n"
             "empty=\r\n");
  // Section and key names match regardless of case.
  EXPECT_EQ(ReadIniInteger(ini, "bigtitle", "timer", 5000), 2000);
  EXPECT_TRUE(ReadIniBool(ini, "b", "two", false));
  EXPECT_TRUE(ReadIniBool(ini, "b", "minus", false));
  EXPECT_FALSE(ReadIniBool(ini, "b", "zero", true));
  // An unparsable value yields the fallback; any nonzero integer reads as true.
  EXPECT_TRUE(ReadIniBool(ini, "b", "bad", true));
  EXPECT_FALSE(ReadIniBool(ini, "b", "empty", false));
  WriteIniBool(ini, "b", "zero", true);
  EXPECT_TRUE(ReadIniBool(ini, "b", "zero", false));
}

TEST(Common, WriteIniBoolRaisesUnableToWrite) {
  TTempFolder folder;
  // A folder in the file's place makes the write fail.
  std::filesystem::create_directory(folder / "x.ini");
  try {
    WriteIniBool(folder / "x.ini", "1", "0", true);
    FAIL();
  } catch (const std::exception& error) {
    // No full stop here; the error box adds it.
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + folder / "x.ini");
  }
}

TEST(Common, FoldersAndTheShell) {
  TTempFolder folder;
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(WorkingFolder(), folder.Path());
  std::filesystem::current_path("/");
  EXPECT_EQ(WorkingFolder(), "/");
  std::filesystem::current_path(previous);
  EXPECT_EQ(ProgramFolder().back(), '/');

  TFakeShell shell(false);
  for (const char* target :
       {"http://x/?a=1&b=2", "HTTPS://x/", "mailto:a@b.c", "file:///etc/shadow", "/etc/passwd",
        "help.txt", "javascript:alert(1)", "data:text/html,x", "ftp://x/"}) {
    OpenWithShell(target);
  }
  OpenWithShell(WorkingFolder() + "help.txt");
  // Only http, https in any case, mailto and a path inside the working folder reach the shell. The
  // other schemes, a bare relative name and a path outside the folder are dropped.
  EXPECT_EQ(shell.Opened, (std::vector<std::string>{"http://x/?a=1&b=2", "HTTPS://x/",
                                                    "mailto:a@b.c", WorkingFolder() + "help.txt"}));
}
