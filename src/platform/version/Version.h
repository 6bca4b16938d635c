#pragma once

#include <string>
#include <vector>

namespace tidewatch {

// The program's version resource: the language and code page pairs it is
// translated into, and string values addressed by sub-block paths such as
// "\StringFileInfo\080403A8\FileVersion".

struct TVersionTranslation {
  unsigned Language;
  unsigned CodePage;
  bool operator==(const TVersionTranslation&) const = default;
};

struct TVersionString {
  std::string SubBlock;
  std::string Value;
};

struct TVersionResource {
  std::vector<TVersionTranslation> Translations;
  std::vector<TVersionString> Strings;
};

// The resource compiled into the program.
const TVersionResource* ProgramVersionResource();

// The pairs listed under "\VarFileInfo\Translation", in their order.
const std::vector<TVersionTranslation>& QueryTranslations(const TVersionResource& resource);
// The string at `subBlock`, matched without regard to letter case, as the
// resource lookup does; false when there is none.
bool QueryStringValue(const TVersionResource& resource, const std::string& subBlock,
                      std::string& value);
// "\StringFileInfo\" + language and code page as eight hex digits + "\" + name.
std::string StringFileInfoPath(const TVersionTranslation& translation, const std::string& name);

// The value `name` of the first translation's string table, or "Value Not
// Available" when there is no resource, no translation or no such value.
std::string VersionValue(const TVersionResource* resource, const std::string& name);

}  // namespace tidewatch
