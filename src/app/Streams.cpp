/*
 * Implements the byte streams. TStream builds Size and ReadAll from the Read and Seek its
 * subclasses supply. TMemoryStream keeps its bytes in a string that grows on write. TFileStream
 * wraps a stdio FILE made from a descriptor it takes over, and closes that descriptor itself when
 * fdopen fails.
 */
#include "app/Streams.h"

#include <unistd.h>
#include <algorithm>
#include <cstring>

#include "app/SysUtils.h"

namespace tidewatch {

std::int64_t TStream::Size() {
  const auto position = Position();
  // Seeking to the end returns the length, and the old position is restored afterwards, so Size
  // leaves the stream where it was.
  const auto size = Seek(0, soEnd);
  SetPosition(position);
  return size;
}

std::string TStream::ReadAll() {
  const auto position = Position();
  std::string text(static_cast<std::size_t>(Size()), '\0');
  SetPosition(0);
  // The string is cut to what Read returned, so a short read leaves no trailing zero bytes.
  text.resize(static_cast<std::size_t>(Read(text.data(), static_cast<std::int64_t>(text.size()))));
  SetPosition(position);
  return text;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // A position past the end, which Seek allows, gives zero available bytes rather than a negative
  // count.
  const auto available =
      std::max<std::int64_t>(0, static_cast<std::int64_t>(data_.size()) - position_);
  const auto n = std::min(count, available);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  const auto end = static_cast<std::size_t>(position_ + count);
  // Writing past the end grows the buffer, and resize zero-fills any gap left by a seek beyond the
  // end.
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == soBeginning ? 0
                            : origin == soCurrent ? position_
                                                  : static_cast<std::int64_t>(data_.size());
  // A negative target is clamped to 0, so Seek(-5, soBeginning) lands at 0, while nothing limits
  // it above.
  position_ = std::max<std::int64_t>(0, base + offset);
  return position_;
}

TFileStream::TFileStream(int fd) : file_(::fdopen(fd, "w+b")) {
  if (file_ == nullptr) {
    ::close(fd);
    throw Exception("Cannot open the file stream");
  }
}

TFileStream::~TFileStream() {
  Close();
}

bool TFileStream::Close() {
  if (file_ == nullptr) return false;
  const bool whole = std::fflush(file_) == 0 && !std::ferror(file_);
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return whole && closed;
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  if (file_ == nullptr) return 0;
  return static_cast<std::int64_t>(std::fread(buffer, 1, static_cast<std::size_t>(count), file_));
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  if (file_ == nullptr || std::fwrite(buffer, 1, static_cast<std::size_t>(count), file_) !=
                              static_cast<std::size_t>(count)) {
    throw Exception("Stream write error");
  }
  return count;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  if (file_ == nullptr) return 0;
  std::fseek(file_, offset,
             origin == soBeginning ? SEEK_SET
             : origin == soCurrent ? SEEK_CUR
                                   : SEEK_END);
  return std::ftell(file_);
}

}  // namespace tidewatch
