/*
 * A single built-in version resource holds one translation and its FileVersion string.
 * VersionValue builds the sub-block path from the first translation and looks that path up without
 * regard to case.
 */
#include "platform/version/Version.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tidewatch {

namespace {
// Both ranges are passed, so strings of different lengths never compare equal.
bool SameText(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

constexpr TVersionTranslation kChinesePRC{0x0804, 936};
}  // namespace

const TVersionResource* ProgramVersionResource() {
  // Built once on first call and kept for the life of the program.
  static const TVersionResource resource{
      {kChinesePRC}, {{StringFileInfoPath(kChinesePRC, "FileVersion"), TIDEWATCH_VERSION}}};
  return &resource;
}

const std::vector<TVersionTranslation>& QueryTranslations(const TVersionResource& resource) {
  return resource.Translations;
}

bool QueryStringValue(const TVersionResource& resource, const std::string& subBlock,
                      std::string& value) {
  // The first matching entry wins.
  for (const TVersionString& entry : resource.Strings) {
    if (SameText(entry.SubBlock, subBlock)) {
      value = entry.Value;
      return true;
    }
  }
  return false;
}

std::string StringFileInfoPath(const TVersionTranslation& translation, const std::string& name) {
  // Eight hex digits plus the terminator. The masks keep each field to four digits.
  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", translation.Language & 0xFFFF,
                translation.CodePage & 0xFFFF);
  // Example: {0x0804, 936} with "FileVersion" gives "\StringFileInfo\080403A8\FileVersion",
  // because 936 is 0x3A8.
  return "\\StringFileInfo\\" + std::string(key) + "\\" + name;
}

std::string VersionValue(const TVersionResource* resource, const std::string& name) {
  std::string value;
  if (resource != nullptr && !QueryTranslations(*resource).empty() &&
      QueryStringValue(*resource, StringFileInfoPath(QueryTranslations(*resource).front(), name),
                       value)) {
    return value;
  }
  return "Value Not Available";
}

}  // namespace tidewatch
