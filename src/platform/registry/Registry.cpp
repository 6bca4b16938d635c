/*
 * A process-wide fake registry stands behind Windows-style open, query and close calls, and one
 * mutex guards all of them. Until InstallRegistryFake runs, every open fails. RegOpenKey copies
 * the key's values under a new handle, and queries read only that copy, so installing a new fake
 * does not change handles that are already open. Key paths and value names are both matched
 * without regard to case.
 */
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>

namespace tidewatch {

namespace {

// Each byte is lowered through unsigned char, so bytes above 127 never reach tolower as negative
// values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct TFake {
  std::mutex mutex;
  // An empty optional means no fake is installed. An engaged but empty map is a fake with no keys.
  std::optional<std::map<TRegistryKeyPath, TRegistryValues>> keys;
  std::map<HKEY, TRegistryValues> open;
  // Handles count up from here, so the first open returns 0x1001.
  HKEY lastKey = 0x1000;
};

TFake& Fake() {
  // The object is never deleted, so no destructor runs at exit.
  static auto* fake = new TFake;
  return *fake;
}

}  // namespace

// Root is compared first, then the lowered path, so paths that differ only in case are the same
// map key.
bool TRegistryKeyPath::operator<(const TRegistryKeyPath& other) const {
  if (root != other.root) return root < other.root;
  return Lower(path) < Lower(other.path);
}

long RegOpenKey(HKEY root, const std::string& subKey, HKEY& key) {
  TFake& fake = Fake();
  std::lock_guard lock(fake.mutex);
  if (!fake.keys) return ERROR_FILE_NOT_FOUND;
  auto found = fake.keys->find(TRegistryKeyPath{root, subKey});
  if (found == fake.keys->end()) return ERROR_FILE_NOT_FOUND;
  // Each open gets a fresh handle, so opening one key twice gives two handles that are closed
  // separately.
  key = ++fake.lastKey;
  fake.open[key] = found->second;
  return ERROR_SUCCESS;
}

long RegQueryValueEx(HKEY key, const std::string& valueName, void* data, std::uint32_t& size) {
  TFake& fake = Fake();
  std::lock_guard lock(fake.mutex);
  auto openKey = fake.open.find(key);
  if (openKey == fake.open.end()) return ERROR_FILE_NOT_FOUND;
  std::optional<std::string> value;
  for (const auto& [name, bytes] : openKey->second) {
    // The loop does not stop at a match, so when two names differ only in case, the later one in
    // map order wins.
    if (Lower(name) == Lower(valueName)) value = bytes;
  }
  if (!value) return ERROR_FILE_NOT_FOUND;
  // Example: an 8-byte value with size 4 sets size to 8, returns ERROR_MORE_DATA and leaves data
  // untouched, so the caller can retry with 8 bytes.
  if (value->size() > size) {
    size = static_cast<std::uint32_t>(value->size());
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, value->data(), value->size());
  size = static_cast<std::uint32_t>(value->size());
  return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key) {
  TFake& fake = Fake();
  std::lock_guard lock(fake.mutex);
  // Closing the same handle twice fails the second time.
  return fake.open.erase(key) > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

void InstallRegistryFake(std::map<TRegistryKeyPath, TRegistryValues> keys) {
  TFake& fake = Fake();
  std::lock_guard lock(fake.mutex);
  fake.keys = std::move(keys);
}

void RemoveRegistryFake() {
  TFake& fake = Fake();
  std::lock_guard lock(fake.mutex);
  fake.keys.reset();
  // Open handles are dropped too, so queries on them fail after removal.
  fake.open.clear();
}

}  // namespace tidewatch
