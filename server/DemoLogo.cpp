/*
 * Builds a 48 by 48 pixel, 24-bit Windows bitmap in memory: a 14-byte file header, a 40-byte info
 * header, then the pixel rows. The header numbers go through one little-endian writer, so the
 * bytes are the same whatever the byte order of the machine.
 */
#include "DemoLogo.h"

#include <cstdlib>

namespace korva::server {

namespace {
constexpr int side = 48;

void appendLittleEndian(QByteArray& out, quint32 value, int bytes) {
    for (int at = 0; at < bytes; ++at)
        out.append(static_cast<char>((value >> (8 * at)) & 0xFF));
}
} // namespace

QByteArray DemoLogo::bitmap() {
    // Bitmap rows must fill whole groups of four bytes. 48 * 3 = 144 already does, so the padding
    // below is empty; a side of 50 would round 150 up to 152.
    constexpr int rowBytes = ((side * 3 + 3) / 4) * 4;
    constexpr int pixelBytes = rowBytes * side;
    QByteArray out;
    out.append("BM");
    appendLittleEndian(out, 54 + pixelBytes, 4); // file size
    appendLittleEndian(out, 0, 4);               // reserved
    appendLittleEndian(out, 54, 4);              // offset of the pixels
    appendLittleEndian(out, 40, 4);              // BITMAPINFOHEADER
    appendLittleEndian(out, side, 4);
    // A positive height tells readers that the bottom row is stored first.
    appendLittleEndian(out, side, 4);
    appendLittleEndian(out, 1, 2);  // planes
    appendLittleEndian(out, 24, 2); // bits per pixel
    appendLittleEndian(out, 0, 4);  // no compression
    appendLittleEndian(out, pixelBytes, 4);
    appendLittleEndian(out, 2835, 4); // 72 dpi
    appendLittleEndian(out, 2835, 4);
    appendLittleEndian(out, 0, 4);
    appendLittleEndian(out, 0, 4);
    // A navy square with a white "K"-like diagonal cross and a border, rows bottom-up, BGR.
    for (int y = 0; y < side; ++y) {
        QByteArray row;
        for (int x = 0; x < side; ++x) {
            const bool border = x < 3 || y < 3 || x >= side - 3 || y >= side - 3;
            const bool stem = x >= 12 && x < 18 && y >= 8 && y < side - 8;
            const int dy = y - side / 2;
            // An arm runs where the distance from the stem is within 3 pixels of the distance from
            // the middle row: at dy = 10, columns 25 to 31.
            const bool arm = y >= 8 && y < side - 8 && x >= 18 && std::abs((x - 18) - std::abs(dy)) < 4;
            const bool white = stem || arm;
            row.append(static_cast<char>(border ? 0x30 : (white ? 0xFF : 0x6A)));
            row.append(static_cast<char>(border ? 0x30 : (white ? 0xFF : 0x24)));
            row.append(static_cast<char>(border ? 0x30 : (white ? 0xFF : 0x0A)));
        }
        row.append(QByteArray(rowBytes - side * 3, '\0'));
        out.append(row);
    }
    return out;
}

} // namespace korva::server
