#include "host/asset_export.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace orbis {
namespace {

constexpr int kSheetScale = 4;
constexpr int kSheetMargin = 4;
constexpr Pixel kSheetBackground = 0xFF202428;
constexpr Pixel kSheetText = 0xFFFFFFFF;

const char* const kBitmapNames[] = {
#define ORBIS_BITMAP_NAME(name, file, w, rows) file,
    ORBIS_BITMAPS(ORBIS_BITMAP_NAME)
#undef ORBIS_BITMAP_NAME
};

struct File {
    std::FILE* f;
    ~File() {
        if (f != nullptr) std::fclose(f);
    }
};

bool write_rows(std::FILE* f, const std::vector<png_byte>& rgba, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(rgba.data()) + static_cast<std::size_t>(y) * width * 4;
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string image_name(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/image_%02d.png", n);
    return name;
}

bool export_bitmap(const Bitmap4& b, const std::string& path) {
    std::vector<Pixel> px(static_cast<std::size_t>(b.width) * b.rows);
    for (int r = 0; r < b.rows; ++r) {
        for (int c = 0; c < b.width; ++c) {
            const int i = r * b.width + c;
            const int v = (c & 1) != 0 ? (b.data[i / 2] & 0x0F) : (b.data[i / 2] >> 4);
            // Data row 0 is the bottom row of the picture.
            px[static_cast<std::size_t>(b.rows - 1 - r) * b.width + c] =
                (static_cast<Pixel>(v * 17) << 24) | 0x00FFFFFFu;
        }
    }
    return write_png_argb(path, px.data(), b.width, b.rows);
}

// The font's characters in one line at 1:1, and below it the same line enlarged.
bool export_font_sheet(const Fonts& fonts, int font, const std::string& path) {
    const FontDescriptor& d = fonts.font(font);
    const int text_w = fonts.font_text_width(font, d.charset);
    const int w = text_w * kSheetScale + 2 * kSheetMargin;
    const int line_h = d.height + 2;
    const int h = line_h * (1 + kSheetScale) + 3 * kSheetMargin;
    std::vector<Pixel> line(static_cast<std::size_t>(text_w) * line_h, kSheetBackground);
    fonts.font_draw_text(line.data(), text_w, line_h, font, 0, 0, kSheetText, d.charset);
    std::vector<Pixel> sheet(static_cast<std::size_t>(w) * h, kSheetBackground);
    for (int y = 0; y < line_h; ++y) {
        for (int x = 0; x < text_w; ++x) {
            const Pixel p = line[static_cast<std::size_t>(y) * text_w + x];
            sheet[static_cast<std::size_t>(y + kSheetMargin) * w + x + kSheetMargin] = p;
            for (int j = 0; j < kSheetScale; ++j)
                for (int i = 0; i < kSheetScale; ++i)
                    sheet[static_cast<std::size_t>(line_h + 2 * kSheetMargin + y * kSheetScale +
                                                   j) *
                              w +
                          kSheetMargin + x * kSheetScale + i] = p;
        }
    }
    return write_png_argb(path, sheet.data(), w, h);
}

}  // namespace

bool write_png_argb(const std::string& path, const Pixel* pixels, int width, int height) {
    std::vector<png_byte> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        rgba[4 * i + 0] = static_cast<png_byte>(red_of(pixels[i]));
        rgba[4 * i + 1] = static_cast<png_byte>(green_of(pixels[i]));
        rgba[4 * i + 2] = static_cast<png_byte>(blue_of(pixels[i]));
        rgba[4 * i + 3] = static_cast<png_byte>(alpha_of(pixels[i]));
    }
    File out{std::fopen(path.c_str(), "wb")};
    return out.f != nullptr && write_rows(out.f, rgba, width, height);
}

bool export_assets(const Instrument& in, const std::string& dir, std::string& error) {
    for (int n = 0; n < IMG_COUNT; ++n) {
        const Sprite& s = in.sprites.sprite(n);
        const std::string path = dir + image_name(n);
        if (s.pixels == nullptr || !write_png_argb(path, s.pixels, s.width, s.height)) {
            error = path;
            return false;
        }
    }
    for (int id = 0; id < BMP_COUNT; ++id) {
        std::string name = kBitmapNames[id];
        name = dir + "/bitmap_" + name.substr(0, name.size() - 4) + ".png";
        if (in.sprites.bitmap(id).data == nullptr || !export_bitmap(in.sprites.bitmap(id), name)) {
            error = name;
            return false;
        }
    }
    for (int f = 0; f < FONT_COUNT; ++f) {
        const std::string path = dir + "/font_" + std::to_string(f) + ".png";
        if (!export_font_sheet(in.fonts, f, path)) {
            error = path;
            return false;
        }
    }
    return true;
}

}  // namespace orbis
