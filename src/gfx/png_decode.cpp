#include "gfx/png_decode.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstring>

#include "gfx/image_table.h"

namespace orbis {
namespace {

// The tallest image of the catalogue: the row pointers live on the stack.
constexpr int max_height() {
    int h = 0;
#define ORBIS_IMAGE_HEIGHT(n, name, file, w, height) h = height > h ? height : h;
    ORBIS_IMAGES(ORBIS_IMAGE_HEIGHT)
#undef ORBIS_IMAGE_HEIGHT
    return h;
}

constexpr double kDefaultFileGamma = 0.45455;
constexpr double kScreenGamma = 2.2;

struct Cursor {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

void read_callback(png_structp png, png_bytep out, png_size_t n) {
    auto* c = static_cast<Cursor*>(png_get_io_ptr(png));
    if (n > c->size - c->at) png_error(png, "read past the end");
    std::memcpy(out, c->data + c->at, n);
    c->at += n;
}

// Errors abandon the image through libpng's jump buffer: a handler that simply returned would
// leave libpng to abort the program. Warnings are ignored.
[[noreturn]] void on_error(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

void request_transformations(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (depth == 16) png_set_strip_16(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
    double file_gamma = kDefaultFileGamma;
    if (png_get_valid(png, info, PNG_INFO_sRGB) == 0 && png_get_gAMA(png, info, &file_gamma) == 0)
        file_gamma = kDefaultFileGamma;
    png_set_gamma(png, kScreenGamma, file_gamma);
    if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_PALETTE)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if ((type & PNG_COLOR_MASK_COLOR) != 0) png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Everything that must survive a longjmp lives outside this function's frame.
struct Decode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Cursor cursor{};
    std::array<png_bytep, max_height()> rows{};
};

// The images are part of the binary, so their chunk and stream checksums can only repeat what
// the build already guarantees; checking them is about a tenth of the decoding time. Damaged
// data still fails: inflate and the size checks reject it.
void skip_checksums(png_structp png) {
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
}

bool run_decode(Decode& d, Pixel* out, int width, int height) {
    if (setjmp(png_jmpbuf(d.png)) != 0) return false;
    skip_checksums(d.png);
    png_set_read_fn(d.png, &d.cursor, read_callback);
    png_read_info(d.png, d.info);
    if (static_cast<int>(png_get_image_width(d.png, d.info)) != width ||
        static_cast<int>(png_get_image_height(d.png, d.info)) != height)
        return false;
    request_transformations(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != static_cast<png_size_t>(width) * 4) return false;
    for (int i = 0; i < height; ++i)
        d.rows[i] = reinterpret_cast<png_bytep>(out + static_cast<std::size_t>(i) * width);
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, nullptr);
    return true;
}

}  // namespace

bool png_decode(const unsigned char* data, std::size_t size, Pixel* out, int width, int height) {
    if (data == nullptr || height > max_height() || width <= 0 || height <= 0) return false;
    Decode d;
    d.cursor = {data, size, 0};
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (d.png == nullptr) return false;
    d.info = png_create_info_struct(d.png);
    bool ok = d.info != nullptr && run_decode(d, out, width, height);
    png_destroy_read_struct(&d.png, &d.info, nullptr);
    return ok;
}

}  // namespace orbis
