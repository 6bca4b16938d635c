#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/Classes.h"

namespace tidewatch {

// The byte streams the HTTP component hands to its events.
enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, soBeginning); }
  std::int64_t Size();
  // The whole content, read from the start; the position is kept.
  std::string ReadAll();
};

class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) { data_.resize(static_cast<std::size_t>(size)); }

 private:
  std::string data_;
  std::int64_t position_ = 0;
};

// A file opened for reading and writing.
class TFileStream : public TStream {
 public:
  // Takes over a descriptor open for reading and writing.
  explicit TFileStream(int fd);
  ~TFileStream() override;
  std::int64_t Read(void* buffer, std::int64_t count) override;
  // Throws Exception when the bytes cannot be written.
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  // Flushes and closes; later calls fail. False when the file is not whole.
  bool Close();

 private:
  std::FILE* file_;
};

}  // namespace tidewatch
