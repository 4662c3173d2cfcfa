/*
 * Converts between PNG bytes and HostImage pixels through libpng's simplified API, entirely in
 * memory; the file functions wrap the two conversions with a bounded read and an atomic write.
 * Decoding lets libpng write straight into the pixel words, while encoding first unpacks them into
 * a temporary array of R, G, B and perhaps A bytes.
 */
#include "host/png_io.h"

#include <png.h>

#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "host/atomic_file.h"
#include "host/bounded_read.h"

namespace orbis {
namespace {

// Decoded pictures larger than this are refused rather than allocated.
constexpr png_uint_32 kMaxSide = 8192;
// A picture file is read whole before decoding: far more than the largest picture compresses to.
constexpr std::size_t kMaxPngFileBytes = 256u << 20;

static_assert(std::endian::native == std::endian::little, "pixels are decoded as B, G, R, A bytes");
static_assert(sizeof(Pixel) == 4);

// The text is stored inside png_image itself, so it stays readable after libpng has released its
// working state on a failure.
std::string message_of(const png_image& image) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string("unknown error");
}

}  // namespace

bool png_decode(const unsigned char* data, std::size_t size, HostImage& out, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "no PNG data";
        return false;
    }
    png_image image;
    // libpng requires the structure zeroed, with only the version set, before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0) {
        error = "not a PNG: " + message_of(image);
        return false;
    }
    // Only the header has been read here, so the size is judged before the pixels are allocated:
    // at the limit they take 8192 x 8192 x 4 bytes, 256 MiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        // png_image_finish_read would release the decoder state; leaving before it means freeing
        // that here.
        png_image_free(&image);
        error = "PNG size out of range";
        return false;
    }
    // B, G, R, A in memory is the pixel word 0xAARRGGBB itself: libpng writes the picture.
    image.format = PNG_FORMAT_BGRA;
    HostImage decoded(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows, which is how HostImage is indexed.
    if (png_image_finish_read(&image, nullptr, decoded.px.data(), 0, nullptr) == 0) {
        error = "bad PNG data: " + message_of(image);
        return false;
    }
    // Assigned last, so a failed decode leaves the caller's picture as it was.
    out = std::move(decoded);
    return true;
}

bool png_read_file(const std::string& path, HostImage& out, std::string& error) {
    std::string bytes;
    if (read_file_bounded(path, kMaxPngFileBytes, "picture", bytes, error) != BoundedRead::kOk)
        return false;
    if (!png_decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out,
                    error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool png_encode(const HostImage& image, PngChannels channels, std::vector<unsigned char>& out,
                std::string& error) {
    // The cast widens the product before it is formed. A pixel count that disagrees with the sides
    // is refused too, since libpng will read width x height pixels from the buffer.
    if (image.width <= 0 || image.height <= 0 ||
        image.px.size() != static_cast<std::size_t>(image.width) * image.height) {
        error = "empty picture";
        return false;
    }
    const bool alpha = channels == PngChannels::kRgba;
    const std::size_t bpp = alpha ? 4 : 3;
    std::vector<unsigned char> bytes(image.px.size() * bpp);
    for (std::size_t i = 0; i < image.px.size(); ++i) {
        const Pixel c = image.px[i];
        // Pixels are packed without padding: with RGB, pixel 2 starts at byte 6, with RGBA at byte
        // 8.
        unsigned char* p = &bytes[i * bpp];
        p[0] = static_cast<unsigned char>(red_of(c));
        p[1] = static_cast<unsigned char>(green_of(c));
        p[2] = static_cast<unsigned char>(blue_of(c));
        if (alpha) p[3] = static_cast<unsigned char>(alpha_of(c));
    }
    png_image desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = PNG_IMAGE_VERSION;
    desc.width = static_cast<png_uint_32>(image.width);
    desc.height = static_cast<png_uint_32>(image.height);
    desc.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // A libpng macro, which is why size is passed without an address. It runs the encoder without
    // storing anything, so the picture is compressed twice: once to measure, once to write.
    if (png_image_write_get_memory_size(desc, size, 0, bytes.data(), 0, nullptr) == 0) {
        error = "PNG encoding failed: " + message_of(desc);
        return false;
    }
    out.resize(size);
    if (png_image_write_to_memory(&desc, out.data(), &size, 0, bytes.data(), 0, nullptr) == 0) {
        error = "PNG encoding failed: " + message_of(desc);
        return false;
    }
    // The call replaced size, the capacity going in, with the number of bytes written.
    out.resize(size);
    return true;
}

bool png_write_file(const std::string& path, const HostImage& image, PngChannels channels,
                    std::string& error) {
    std::vector<unsigned char> bytes;
    // Encoding finishes before the path is touched, so a picture that cannot be encoded leaves an
    // existing file alone.
    if (!png_encode(image, channels, bytes, error)) return false;
    return write_file_atomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace orbis
