#pragma once

// Picture decoding for the widgets: JPEG through libjpeg, the rest through
// the toolkit. Only for the .cpp files of the widget layer.

#include <QImage>
#include <string>

namespace tidewatch {

// Decodes a picture file, the name resolved without regard to letter case,
// or a picture compiled into the program (":/pictures/<name>"); a missing or
// broken one gives a null image.
QImage LoadPicture(const std::string& path);
// Decodes picture bytes; a picture of more than `maxPixels` pixels, which a
// small file can claim, gives a null image without being decoded.
QImage DecodePicture(const std::string& bytes, qint64 maxPixels);
QImage DecodeJpeg(const std::string& bytes, qint64 maxPixels);

}  // namespace tidewatch
