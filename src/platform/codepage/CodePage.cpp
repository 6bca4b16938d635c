#include "platform/codepage/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace tidewatch {

namespace {

// A converter per thread and direction, opened once: opening one costs more
// than converting a line.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t Get() const { return cd_; }

 private:
  iconv_t cd_;
};

iconv_t ToGbk() {
  thread_local Converter converter("GBK", "UTF-8");
  return converter.Get();
}

iconv_t FromGbk() {
  thread_local Converter converter("UTF-8", "GBK");
  return converter.Get();
}

// One conversion with a replacement for what the target cannot hold; iconv's
// own //TRANSLIT would transliterate instead of writing a single "?".
std::string Convert(iconv_t cd, const char* from, const std::string& in,
                    const std::string& replacement) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[4096];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL: skip one whole input character and write the replacement.
    out += replacement;
    size_t skip = 1;
    if (std::string(from) == "UTF-8") {
      unsigned char lead = static_cast<unsigned char>(*src);
      skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    } else if (static_cast<unsigned char>(*src) >= 0x81 && srcLeft >= 2) {
      skip = 2;
    }
    if (skip > srcLeft) skip = srcLeft;
    src += skip;
    srcLeft -= skip;
  }
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, dst - buffer);
  return out;
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

// ASCII reads the same in both, and most names, keys and links are ASCII.
std::string ToAnsi(const std::string& utf8) {
  return IsAscii(utf8) ? utf8 : Convert(ToGbk(), "UTF-8", utf8, "?");
}

std::string FromAnsi(const std::string& ansi) {
  return IsAscii(ansi) ? ansi : Convert(FromGbk(), "GBK", ansi, "\xEF\xBF\xBD");
}

}  // namespace tidewatch
