#include "engine/render/Screenshot.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// Rows of a picture packed as PNG scanlines (filter byte 0, then RGB or RGBA), deflated into a
// raw stream that ends byte-aligned: pieces deflated apart join into one valid stream, the last
// one closing it.
struct Piece {
    int firstRow = 0;
    int rowCount = 0;
    bool last = false;
    std::vector<std::uint8_t> deflated;
    uLong adler = 1;
    std::size_t packedSize = 0;
    bool ok = false;
};

void DeflatePiece(const Image& image, int channels, Piece& piece) {
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t line = 1 + width * static_cast<std::size_t>(channels);
    std::vector<std::uint8_t> packed(line * static_cast<std::size_t>(piece.rowCount));
    for (int r = 0; r < piece.rowCount; ++r) {
        std::uint8_t* out = packed.data() + static_cast<std::size_t>(r) * line;
        const std::uint8_t* in = image.rgba.data() + static_cast<std::size_t>(piece.firstRow + r) * width * 4;
        *out++ = 0;  // no filter: the others cost more time than they save on flat-shaded pictures
        if (channels == 4) {
            std::copy_n(in, width * 4, out);
        } else {
            for (std::size_t x = 0; x < width; ++x, in += 4, out += 3) std::copy_n(in, 3, out);
        }
    }
    piece.packedSize = packed.size();
    piece.adler = adler32(1, packed.data(), static_cast<uInt>(packed.size()));
    z_stream stream{};
    // Raw deflate, zlib's fastest level: the picture is the same at any level, and this one
    // takes a fraction of the frame's time.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    piece.deflated.resize(deflateBound(&stream, static_cast<uLong>(packed.size())) + 16);
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = piece.deflated.data();
    stream.avail_out = static_cast<uInt>(piece.deflated.size());
    const int status = deflate(&stream, piece.last ? Z_FINISH : Z_FULL_FLUSH);
    piece.ok = piece.last ? status == Z_STREAM_END : status == Z_OK && stream.avail_in == 0;
    piece.deflated.resize(stream.total_out);
    deflateEnd(&stream);
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

void Screenshot::WritePng(const std::string& path, const Image& image) {
    if (image.Empty() || image.rgba.size() < static_cast<std::size_t>(image.width) *
                                                 static_cast<std::size_t>(image.height) * 4) {
        throw std::runtime_error("screenshot " + path + ": no picture to write");
    }
    // A frame read back is opaque everywhere, or nearly: without its alpha it packs a quarter
    // smaller, and decodes to the same pixels.
    bool opaque = true;
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    const int channels = opaque ? 3 : 4;

    // A few bands of rows deflated side by side where threads are to be had.
    const int bands = std::clamp(std::min(UsableThreads(), 4), 1, image.height);
    std::vector<Piece> pieces(static_cast<std::size_t>(bands));
    for (int b = 0; b < bands; ++b) {
        Piece& piece = pieces[static_cast<std::size_t>(b)];
        piece.firstRow = image.height * b / bands;
        piece.rowCount = image.height * (b + 1) / bands - piece.firstRow;
        piece.last = b == bands - 1;
    }
    std::vector<std::thread> helpers;
    for (std::size_t b = 1; b < pieces.size(); ++b) {
        helpers.emplace_back(
            [&image, channels, &piece = pieces[b]] { DeflatePiece(image, channels, piece); });
    }
    DeflatePiece(image, channels, pieces[0]);
    for (std::thread& helper : helpers) helper.join();

    std::vector<std::uint8_t> idat = {0x78, 0x01};  // zlib header: deflate, 32 KiB window, fastest
    uLong adler = 1;
    for (const Piece& piece : pieces) {
        if (!piece.ok) throw std::runtime_error("cannot write the screenshot " + path + ": deflate failed");
        idat.insert(idat.end(), piece.deflated.begin(), piece.deflated.end());
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.packedSize));
    }
    PutBigEndian(idat, static_cast<std::uint32_t>(adler));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});  // 8 bits, RGB(A)
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", idat.data(), idat.size());
    PutChunk(png, "IEND", nullptr, 0);

    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() ||
        std::fflush(file.get()) != 0) {
        throw std::runtime_error("cannot write the screenshot " + path);
    }
}

}  // namespace engine
