/*
 * Turns picture files and compiled-in resources into QImages. LoadPicture reads the bytes from a
 * ":/" resource or through ReadFileBytes, treating a failed read as a null image, and decodes them
 * with no pixel limit. DecodePicture sends data beginning with the JPEG start marker to libjpeg
 * and everything else to QImageReader; both paths compare the claimed pixel count with maxPixels
 * before decoding.
 */
#include "widgets/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>
#include <limits>

#include <jpeglib.h>

#include "platform/files/Files.h"

namespace tidewatch {

namespace {
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
  // libjpeg's error_exit must not return, so every decoder error jumps back to the setjmp in
  // DecodeJpeg.
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool IsJpeg(const std::string& bytes) {
  return bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8;
}
}  // namespace

QImage DecodeJpeg(const std::string& bytes, qint64 maxPixels) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  // Only plain data lives between here and the jump target, so nothing
  // with a destructor is skipped when the decoder bails out.
  QImage* volatile image = nullptr;
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&info);
    // image is volatile so the value set before the jump is seen here; it is still null when the
    // failure came before allocation.
    delete image;
    return {};
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Asking for RGB output gives three bytes per pixel on every scanline, greyscale files included,
  // matching Format_RGB888.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The product is taken in 64 bits, so two large 32-bit dimensions cannot overflow before the
  // comparison.
  if (static_cast<qint64>(info.output_width) * info.output_height > maxPixels) {
    jpeg_destroy_decompress(&info);
    return {};
  }
  image = new QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                     QImage::Format_RGB888);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  QImage result = std::move(*image);
  delete image;
  return result;
}

QImage LoadPicture(const std::string& path) {
  std::string bytes;
  if (path.rfind(":/", 0) == 0) {
    QFile resource(QString::fromStdString(path));
    if (!resource.open(QIODevice::ReadOnly)) return {};
    bytes = resource.readAll().toStdString();
  } else {
    try {
      bytes = ReadFileBytes(path);
    } catch (const EFileError&) {
      return {};
    }
  }
  return DecodePicture(bytes, std::numeric_limits<qint64>::max());
}

QImage DecodePicture(const std::string& bytes, qint64 maxPixels) {
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, maxPixels);
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer);
  QSize size = reader.size();
  // An unreadable header gives an invalid size, which skips the check and leaves read to decode or
  // fail.
  if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > maxPixels) return {};
  return reader.read();
}

}  // namespace tidewatch
