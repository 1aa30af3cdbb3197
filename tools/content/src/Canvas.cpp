/*
 * Drawing helpers for the content tool, built on cairo image surfaces. One scale for the whole
 * process, set by SetPictureScale, decides two things: the device scale of new surfaces and the
 * "@Nx" file names that pictures are loaded from and saved to. Callers draw and measure in 1x
 * units while the pixels are N times as many. The scale should therefore be set before surfaces
 * are made or loaded. Pixel operations (blur, mask, dilate, bounds) work on the premultiplied
 * ARGB32 bytes between cairo_surface_flush and cairo_surface_mark_dirty. Fonts are opened once per
 * face through FreeType, and Rng gives a repeatable xorshift sequence.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace content {

namespace {
// 1 by default; read by ScaledName, NewSurface and LoadGamePicture.
int gPictureScale = 1;
}  // namespace

// Any value below 2 means 1.
void SetPictureScale(int scale) { gPictureScale = scale > 1 ? scale : 1; }
int PictureScale() { return gPictureScale; }

std::string ScaledName(const std::string& path) {
  if (gPictureScale == 1) return path;
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot) + "@" + std::to_string(gPictureScale) + "x" + path.substr(dot);
}

// The pixel size is the logical size times the scale, rounded: 101 by 50 at 1.5 gives 152 by 75.
// The device scale then lets drawing use logical units.
Surface NewScaledSurface(int width, int height, double scale) {
  const int pw = static_cast<int>(std::lround(width * scale));
  const int ph = static_cast<int>(std::lround(height * scale));
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
  cairo_surface_set_device_scale(s.get(), scale, scale);
  return s;
}

Surface NewSurface(int width, int height) { return NewScaledSurface(width, height, gPictureScale); }

Context NewContext(const Surface& s) { return Context(cairo_create(s.get())); }
// Only the x scale is read; a non-positive one counts as 1.
double ScaleOf(const Surface& s) {
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(s.get(), &sx, &sy);
  return sx > 0 ? sx : 1;
}
int PixelWidth(const Surface& s) { return cairo_image_surface_get_width(s.get()); }
int PixelHeight(const Surface& s) { return cairo_image_surface_get_height(s.get()); }
// Pixels back to logical units, rounded: 152 pixels at scale 1.5 give 101.
int Width(const Surface& s) { return static_cast<int>(std::lround(PixelWidth(s) / ScaleOf(s))); }
int Height(const Surface& s) { return static_cast<int>(std::lround(PixelHeight(s) / ScaleOf(s))); }

// An empty a gives b alone, and no second slash is added when a already ends in one.
std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  return a.back() == '/' ? a + b : a + "/" + b;
}

// False only when creating the folders failed; a path with no parent is true.
bool MakeParentDirs(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  return !ec;
}

Surface LoadPng(const std::string& path) {
  Surface s(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "content: cannot read %s\n", path.c_str());
    return nullptr;
  }
  // Always work on ARGB32 so pixel loops can rely on the layout.
  if (cairo_image_surface_get_format(s.get()) != CAIRO_FORMAT_ARGB32) {
    // A freshly loaded surface has device scale 1, so Width and Height are its pixel size here.
    Surface c = NewScaledSurface(Width(s), Height(s), 1);
    Context cr = NewContext(c);
    cairo_set_source_surface(cr.get(), s.get(), 0, 0);
    cairo_paint(cr.get());
    return c;
  }
  return s;
}

Surface LoadJpeg(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    std::fprintf(stderr, "content: cannot read %s\n", path.c_str());
    return nullptr;
  }
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  // Output is asked for as RGB, so grey files also arrive as three bytes per pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int w = info.output_width, h = info.output_height;
  Surface s = NewScaledSurface(w, h, 1);
  cairo_surface_flush(s.get());
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  while (info.output_scanline < info.output_height) {
    const int y = info.output_scanline;
    JSAMPROW rp = row.data();
    jpeg_read_scanlines(&info, &rp, 1);
    // Every pixel is written opaque, so the colour needs no premultiplying.
    auto* out = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      out[x] = 0xFF000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(f);
  cairo_surface_mark_dirty(s.get());
  return s;
}

Surface LoadGamePicture(const std::string& path) {
  const std::string name = ScaledName(path);
  // Only a ".jpg" ending goes to the JPEG reader; every other name is read as PNG.
  const bool jpeg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
  Surface s = jpeg ? LoadJpeg(name) : LoadPng(name);
  // The @Nx file is marked with the picture scale, so Width and Height report 1x sizes.
  if (s) cairo_surface_set_device_scale(s.get(), gPictureScale, gPictureScale);
  return s;
}

bool SavePng(const Surface& s, const std::string& at) {
  const std::string path = ScaledName(at);
  MakeParentDirs(path);
  cairo_surface_flush(s.get());
  if (cairo_surface_write_to_png(s.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool SaveJpeg(const Surface& s, const std::string& at, int quality) {
  const std::string path = ScaledName(at);
  MakeParentDirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "content: cannot write %s\n", path.c_str());
    return false;
  }
  cairo_surface_flush(s.get());
  const int w = PixelWidth(s), h = PixelHeight(s);
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = w;
  info.image_height = h;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // TRUE keeps the quantisation tables in baseline range. Optimised coding only makes the file
  // smaller.
  jpeg_set_quality(&info, quality, TRUE);
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  // The colour bytes are taken as stored, which for ARGB32 means premultiplied, and alpha is left
  // out.
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      row[x * 3] = (in[x] >> 16) & 0xFF;
      row[x * 3 + 1] = (in[x] >> 8) & 0xFF;
      row[x * 3 + 2] = in[x] & 0xFF;
    }
    JSAMPROW rp = row.data();
    jpeg_write_scanlines(&info, &rp, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(f);
  return true;
}

namespace {

// One horizontal or vertical box pass over all four premultiplied channels.
void BoxPass(std::vector<float>& buf, int w, int h, int r, bool horizontal) {
  // buf holds w by h pixels with four floats each. Every row (horizontal) or column is copied into
  // line, averaged into out and written back.
  std::vector<float> line, out;
  const int n = horizontal ? w : h;
  const int count = horizontal ? h : w;
  line.resize(static_cast<size_t>(n) * 4);
  out.resize(line.size());
  for (int k = 0; k < count; ++k) {
    for (int i = 0; i < n; ++i) {
      const size_t idx = horizontal ? (static_cast<size_t>(k) * w + i) : (static_cast<size_t>(i) * w + k);
      for (int c = 0; c < 4; ++c) line[i * 4 + c] = buf[idx * 4 + c];
    }
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      // The window starts over indices -r to r. The multiplier makes entries outside the line
      // count as 0, and the clamp only keeps the index legal. With n = 5 and r = 1, out[0] is (0 +
      // l0 + l1) / 3, so edges fade toward clear.
      for (int i = -r; i <= r; ++i) sum += line[std::clamp(i, 0, n - 1) * 4 + c] * (i >= 0 && i < n ? 1.f : 0.f);
      for (int i = 0; i < n; ++i) {
        out[i * 4 + c] = sum / (2 * r + 1);
        // The window slides by one: the entry at i+r+1 comes in and the one at i-r leaves.
        const int add = i + r + 1, sub = i - r;
        if (add < n) sum += line[add * 4 + c];
        if (sub >= 0) sum -= line[sub * 4 + c];
      }
    }
    for (int i = 0; i < n; ++i) {
      const size_t idx = horizontal ? (static_cast<size_t>(k) * w + i) : (static_cast<size_t>(i) * w + k);
      for (int c = 0; c < 4; ++c) buf[idx * 4 + c] = out[i * 4 + c];
    }
  }
}

}  // namespace

void BlurSurface(const Surface& s, double radius) {
  if (radius <= 0.0) return;
  // The radius is given in 1x units and turned into pixels here.
  radius *= ScaleOf(s);
  cairo_surface_flush(s.get());
  const int w = PixelWidth(s), h = PixelHeight(s);
  unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  std::vector<float> buf(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const auto* p = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) buf[(static_cast<size_t>(y) * w + x) * 4 + c] = (p[x] >> (c * 8)) & 0xFF;
  }
  // Three box passes of radius r approximate a gaussian of sigma ~ r.
  const int r = std::max(1, static_cast<int>(std::lround(radius * 0.8)));
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(buf, w, h, r, true);
    BoxPass(buf, w, h, r, false);
  }
  for (int y = 0; y < h; ++y) {
    auto* p = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t v = 0;
      const float a = std::clamp(buf[(static_cast<size_t>(y) * w + x) * 4 + 3], 0.f, 255.f);
      for (int c = 0; c < 4; ++c) {
        float f = std::clamp(buf[(static_cast<size_t>(y) * w + x) * 4 + c], 0.f, 255.f);
        // After the passes and clamping, colour is kept no greater than alpha, so the result stays
        // valid premultiplied data.
        if (c < 3) f = std::min(f, a);
        v |= static_cast<uint32_t>(std::lround(f)) << (c * 8);
      }
      p[x] = v;
    }
  }
  cairo_surface_mark_dirty(s.get());
}

Surface AlphaMask(const Surface& s, double threshold) {
  cairo_surface_flush(s.get());
  const int w = PixelWidth(s), h = PixelHeight(s);
  Surface out = NewScaledSurface(Width(s), Height(s), ScaleOf(s));
  cairo_surface_flush(out.get());
  const unsigned char* in = cairo_image_surface_get_data(s.get());
  unsigned char* od = cairo_image_surface_get_data(out.get());
  const int is = cairo_image_surface_get_stride(s.get()), os = cairo_image_surface_get_stride(out.get());
  // The threshold is a fraction of full alpha, truncated: 0.5 gives 127, so only alpha of 128 and
  // up becomes opaque white and the rest clear.
  const int t = static_cast<int>(threshold * 255);
  for (int y = 0; y < h; ++y) {
    const auto* p = reinterpret_cast<const uint32_t*>(in + y * is);
    auto* q = reinterpret_cast<uint32_t*>(od + y * os);
    for (int x = 0; x < w; ++x) q[x] = static_cast<int>(p[x] >> 24) > t ? 0xFFFFFFFFu : 0u;
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

Surface Dilate(const Surface& s, int radius1x) {
  cairo_surface_flush(s.get());
  // The radius is given in 1x units and turned into pixels here.
  const int radius = static_cast<int>(std::lround(radius1x * ScaleOf(s)));
  const int w = PixelWidth(s), h = PixelHeight(s);
  Surface out = NewScaledSurface(Width(s), Height(s), ScaleOf(s));
  cairo_surface_flush(out.get());
  const unsigned char* in = cairo_image_surface_get_data(s.get());
  unsigned char* od = cairo_image_surface_get_data(out.get());
  const int is = cairo_image_surface_get_stride(s.get()), os = cairo_image_surface_get_stride(out.get());
  std::vector<std::pair<int, int>> disc;
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius + radius) disc.emplace_back(dx, dy);
  for (int y = 0; y < h; ++y) {
    auto* q = reinterpret_cast<uint32_t*>(od + y * os);
    for (int x = 0; x < w; ++x) {
      uint32_t best = 0;
      for (auto [dx, dy] : disc) {
        const int xx = x + dx, yy = y + dy;
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
        const uint32_t a = reinterpret_cast<const uint32_t*>(in + yy * is)[xx] >> 24;
        best = std::max(best, a);
        if (best == 255) break;
      }
      // Each pixel is the largest alpha within the disc, repeated in every channel: opaque white
      // through grey to clear.
      q[x] = (best << 24) | (best << 16) | (best << 8) | best;
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

// The colour is painted through s's alpha as a mask, so any colour s has is dropped.
Surface Tinted(const Surface& s, double r, double g, double b, double a) {
  Surface out = NewScaledSurface(Width(s), Height(s), ScaleOf(s));
  Context cr = NewContext(out);
  cairo_set_source_rgba(cr.get(), r, g, b, a);
  cairo_mask_surface(cr.get(), s.get(), 0, 0);
  return out;
}

Box AlphaBounds(const Surface& s, int threshold) {
  cairo_surface_flush(s.get());
  const int w = PixelWidth(s), h = PixelHeight(s);
  const unsigned char* in = cairo_image_surface_get_data(s.get());
  const int is = cairo_image_surface_get_stride(s.get());
  // The box starts inverted and grows to cover each pixel above the threshold, which here is an
  // alpha byte from 0 to 255.
  Box b{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const auto* p = reinterpret_cast<const uint32_t*>(in + y * is);
    for (int x = 0; x < w; ++x)
      if (static_cast<int>(p[x] >> 24) > threshold) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  }
  if (b.x1 <= b.x0) return Box{};
  // In 1x pixels, rounded outward.
  const double k = ScaleOf(s);
  // For example, pixels 3 to 6 at scale 2 give x0 = floor(1.5) = 1 and x1 = ceil(7/2) = 4.
  return Box{static_cast<int>(std::floor(b.x0 / k)), static_cast<int>(std::floor(b.y0 / k)),
             static_cast<int>(std::ceil(b.x1 / k)), static_cast<int>(std::ceil(b.y1 / k))};
}

Surface Crop(const Surface& s, const Box& b) {
  // b is in 1x units; the output keeps s's scale.
  Surface out = NewScaledSurface(b.x1 - b.x0, b.y1 - b.y0, ScaleOf(s));
  Context cr = NewContext(out);
  cairo_set_source_surface(cr.get(), s.get(), -b.x0, -b.y0);
  cairo_paint(cr.get());
  return out;
}

Surface Scaled(const Surface& src, int width, int height) {
  // The output takes the current picture scale whatever the source's scale, and pad extension
  // keeps the edges from fading.
  Surface out = NewSurface(width, height);
  Context cr = NewContext(out);
  cairo_scale(cr.get(), static_cast<double>(width) / Width(src), static_cast<double>(height) / Height(src));
  cairo_set_source_surface(cr.get(), src.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
  cairo_paint(cr.get());
  return out;
}

// The picture is scaled about its top-left corner at x, y, then painted with alpha.
void PaintScaled(cairo_t* cr, const Surface& src, double x, double y, double scale, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, src.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void PaintCover(cairo_t* cr, const Surface& src, double x, double y, double w, double h) {
  const double sw = Width(src), sh = Height(src);
  // The larger ratio covers the whole box, and the clip trims the excess evenly on both sides. For
  // example, 200 by 100 into 100 by 100 gives scale 1 and an offset of -50.
  const double scale = std::max(w / sw, h / sh);
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x + (w - sw * scale) / 2, y + (h - sh * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, src.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The corner radius is limited to half the shorter side, so the arcs never overlap.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // 2*points corners alternate between the outer and inner radius. With rotation 0 the first tip
    // points straight up, since y grows downward.
    const double a = rotation - M_PI / 2 + i * M_PI / points;
    const double r = (i % 2 == 0) ? rOuter : rInner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

// rgb is 0xRRGGBB.
void SetRgb(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                        alpha);
}

namespace {

// Each face is opened once and kept for the process. A face that fails to open is not stored, so
// it is tried again on the next call; a null face is returned meanwhile.
struct FontFaces {
  FT_Library library = nullptr;
  std::map<Face, cairo_font_face_t*> faces;
  FontFaces() { FT_Init_FreeType(&library); }
  cairo_font_face_t* Get(Face face) {
    auto it = faces.find(face);
    if (it != faces.end()) return it->second;
    const char* path = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    if (face == Face::Medium) path = "/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf";
    if (face == Face::Regular) path = "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf";
    FT_Face ft = nullptr;
    if (FT_New_Face(library, path, 0, &ft) != 0) {
      std::fprintf(stderr, "content: cannot open font %s\n", path);
      return nullptr;
    }
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
    faces[face] = cf;
    return cf;
  }
};

// Made on first use and shared by every caller.
FontFaces& Fonts() {
  static FontFaces fonts;
  return fonts;
}

}  // namespace

// Metrics are not hinted, so text widths grow in proportion to the size, which is what FitWidth's
// scaling assumes.
void SelectFace(cairo_t* cr, Face face, double size) {
  cairo_set_font_face(cr, Fonts().Get(face));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* opt = cairo_font_options_create();
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

TextStyle FitWidth(cairo_t* cr, const std::string& text, TextStyle style, double maxWidth) {
  cairo_save(cr);
  SelectFace(cr, style.face, style.size);
  // The outline adds its width on both ends. The font change is undone, so cr is left as it was.
  const double width = TextWidth(cr, text) + style.outlineWidth * 2;
  cairo_restore(cr);
  // For example, a width of 308 against a maximum of 154 halves the size. Text that already fits
  // keeps its size.
  if (width > maxWidth && width > 0) style.size *= maxWidth / width;
  return style;
}

void DrawLabel(cairo_t* cr, const std::string& text, double cx, double baseline, const TextStyle& st) {
  cairo_save(cr);
  SelectFace(cr, st.face, st.size);
  const double x = cx - TextWidth(cr, text) / 2;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (st.shadowAlpha > 0) {
    cairo_new_path(cr);
    // The shadow sits offset down by shadowOffset and right by half of it, stroked and filled in
    // one colour.
    cairo_move_to(cr, x + st.shadowOffset * 0.5, baseline + st.shadowOffset);
    cairo_text_path(cr, text.c_str());
    cairo_set_source_rgba(cr, 0, 0, 0, st.shadowAlpha);
    cairo_set_line_width(cr, st.outlineWidth * 2);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, text.c_str());
  if (st.outlineWidth > 0) {
    SetRgb(cr, st.outline);
    cairo_set_line_width(cr, st.outlineWidth * 2);
    // The stroke is twice the outline width because the fill drawn next covers its inner half.
    cairo_stroke_preserve(cr);
  }
  if (st.gradient) {
    // The gradient runs from about 0.75 of the size above the baseline, roughly the top of the
    // capitals, down to the baseline.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline - st.size * 0.75, 0, baseline);
    cairo_pattern_add_color_stop_rgb(g, 0, ((st.fill >> 16) & 255) / 255.0, ((st.fill >> 8) & 255) / 255.0,
                                     (st.fill & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, ((st.fillBottom >> 16) & 255) / 255.0,
                                     ((st.fillBottom >> 8) & 255) / 255.0, (st.fillBottom & 255) / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  } else {
    SetRgb(cr, st.fill);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

uint32_t Rng::Next() {
  // xorshift32: small, fast and the same everywhere.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

// Next() / 2^32 lies in [0, 1), so the result lies in [lo, hi).
double Rng::Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() / 4294967296.0); }

}  // namespace content
