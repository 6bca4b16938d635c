/*
 * Checks the version-resource lookup. The program's own resource carries one translation and its
 * FileVersion. String paths name their table by language and code page as eight hex digits.
 * Lookups ignore case, only the first translation is used, and any missing piece gives a fixed
 * text.
 */
#include "platform/version/Version.h"

#include <gtest/gtest.h>

using namespace tidewatch;

TEST(VersionTest, TheProgramIsChinesePRCInCodePage936WithItsBuildVersion) {
  const TVersionResource* resource = ProgramVersionResource();
  ASSERT_NE(resource, nullptr);
  ASSERT_EQ(QueryTranslations(*resource).size(), 1u);
  EXPECT_EQ(QueryTranslations(*resource)[0], (TVersionTranslation{0x0804, 936}));
  std::string value;
  EXPECT_TRUE(QueryStringValue(*resource, "\\StringFileInfo\\080403A8\\FileVersion", value));
  EXPECT_EQ(value, "0.9.8.7");
  EXPECT_EQ(VersionValue(resource, "FileVersion"), "0.9.8.7");
}

TEST(VersionTest, PathsNameTheTableByLanguageAndCodePageInHex) {
  // 0x0804 and 936 become 0804 and 03A8, each written as four upper-case hex digits.
  EXPECT_EQ(StringFileInfoPath({0x0804, 936}, "FileVersion"),
            "\\StringFileInfo\\080403A8\\FileVersion");
  EXPECT_EQ(StringFileInfoPath({0x0409, 1252}, "ProductName"),
            "\\StringFileInfo\\040904E4\\ProductName");
}

TEST(VersionTest, LookupIgnoresLetterCase) {
  TVersionResource resource{{{0x0804, 936}}, {{"\\StringFileInfo\\080403a8\\fileversion", "1.2"}}};
  EXPECT_EQ(VersionValue(&resource, "FileVersion"), "1.2");
}

TEST(VersionTest, OnlyTheFirstTranslationCounts) {
  TVersionResource resource{{{0x0409, 1252}, {0x0804, 936}},
                            {{"\\StringFileInfo\\040904E4\\FileVersion", "english"},
                             {"\\StringFileInfo\\080403A8\\FileVersion", "chinese"}}};
  // The first translation names the 040904E4 table, so the second table's value is not read.
  EXPECT_EQ(VersionValue(&resource, "FileVersion"), "english");
}

TEST(VersionTest, WithoutAValueTheTextSaysSo) {
  const TVersionResource noTranslation{{}, {{"\\StringFileInfo\\080403A8\\FileVersion", "1"}}};
  const TVersionResource noString{{{0x0804, 936}}, {}};
  const TVersionResource otherTable{{{0x0804, 936}},
                                    {{"\\StringFileInfo\\040904E4\\FileVersion", "1"}}};
  for (const TVersionResource* resource :
       {static_cast<const TVersionResource*>(nullptr), &noTranslation, &noString, &otherTable}) {
    // A null resource, no translation, no string, and a value kept only in another table each give
    // this same text.
    EXPECT_EQ(VersionValue(resource, "FileVersion"), "Value Not Available");
  }
}
