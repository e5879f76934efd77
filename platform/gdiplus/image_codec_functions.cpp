// The image codecs' functions that the image encoders and decoders call, each forwarding to its
// library's own, bound the first time it is called (platform/win32/deferred_library.h): a run
// that writes no image never opens the codecs. Hidden, like the drawing forwarders. The names are
// the libraries' sonames on the systems we build for; a system with other ones fails the first
// encoding with a message that names the library.
#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstdio>

#include "platform/win32/deferred_library.h"

// The library's own truth macros would stand for the platform's constants of the same names.
#include <jpeglib.h>
#undef TRUE
#undef FALSE

// The headers the forwarders were written against name the libraries below.
static_assert(GIFLIB_MAJOR == 5, "libgif.so.7 holds giflib 5");
// These asserts stop the build when the included headers declare a different interface from the
// one in the library each forwarder names. A mismatched signature therefore cannot pass unnoticed
// into a call through the bound library.
static_assert(JPEG_LIB_VERSION == 62, "libjpeg.so.62 holds the JPEG 6b interface");
static_assert(PNG_LIBPNG_VER_SONUM == 16, "libpng16.so.16 holds libpng 1.6");

// Each macro fixes one library's name, so the forwarders below pass only the function and its
// arguments.
#define RHYTH_FORWARD_GIF(name, ...) RHYTH_FORWARD_TO("libgif.so.7", name, __VA_ARGS__)
#define RHYTH_FORWARD_JPEG(name, ...) RHYTH_FORWARD_TO("libjpeg.so.62", name, __VA_ARGS__)
#define RHYTH_FORWARD_PNG(name, ...) RHYTH_FORWARD_TO("libpng16.so.16", name, __VA_ARGS__)
#define RHYTH_FORWARD_TIFF(name, ...) RHYTH_FORWARD_TO("libtiff.so.6", name, __VA_ARGS__)

#pragma GCC visibility push(hidden)
extern "C" {

// Each forwarder is an extern "C" definition with the same signature as the header's declaration,
// so any drift in a signature shows up as a compile error. The body has no return statement of its
// own: whatever the function returns comes from the macro's expansion.
int EGifCloseFile(GifFileType* GifFile, int* ErrorCode) {
  RHYTH_FORWARD_GIF(EGifCloseFile, GifFile, ErrorCode);
}
size_t EGifGCBToExtension(const GraphicsControlBlock* GCB, GifByteType* GifExtension) {
  RHYTH_FORWARD_GIF(EGifGCBToExtension, GCB, GifExtension);
}
// writeFunc and userPtr are passed through as they are, so the library calls the encoder's own
// output callback directly.
GifFileType* EGifOpen(void* userPtr, OutputFunc writeFunc, int* Error) {
  RHYTH_FORWARD_GIF(EGifOpen, userPtr, writeFunc, Error);
}
int EGifPutExtension(GifFileType* GifFile, const int GifExtCode, const int GifExtLen,
                     const void* GifExtension) {
  RHYTH_FORWARD_GIF(EGifPutExtension, GifFile, GifExtCode, GifExtLen, GifExtension);
}
// The bool parameter follows giflib 5's declaration, which the major-version assert above pins
// down.
int EGifPutImageDesc(GifFileType* GifFile, const int GifLeft, const int GifTop, const int GifWidth,
                     const int GifHeight, const bool GifInterlace,
                     const ColorMapObject* GifColorMap) {
  RHYTH_FORWARD_GIF(EGifPutImageDesc, GifFile, GifLeft, GifTop, GifWidth, GifHeight, GifInterlace,
                    GifColorMap);
}
int EGifPutLine(GifFileType* GifFile, GifPixelType* GifLine, int GifLineLen) {
  RHYTH_FORWARD_GIF(EGifPutLine, GifFile, GifLine, GifLineLen);
}
int EGifPutScreenDesc(GifFileType* GifFile, const int GifWidth, const int GifHeight,
                      const int GifColorRes, const int GifBackGround,
                      const ColorMapObject* GifColorMap) {
  RHYTH_FORWARD_GIF(EGifPutScreenDesc, GifFile, GifWidth, GifHeight, GifColorRes, GifBackGround,
                    GifColorMap);
}
// The returned string is whatever the library returns; the forwarder neither copies nor frees it.
const char* GifErrorString(int ErrorCode) { RHYTH_FORWARD_GIF(GifErrorString, ErrorCode); }
void GifFreeMapObject(ColorMapObject* Object) { RHYTH_FORWARD_GIF(GifFreeMapObject, Object); }
ColorMapObject* GifMakeMapObject(int ColorCount, const GifColorType* ColorMap) {
  RHYTH_FORWARD_GIF(GifMakeMapObject, ColorCount, ColorMap);
}

// This is the entry point that libjpeg's jpeg_create_compress macro expands to. version and
// structsize are passed through unchanged, so the library checks them against its own build.
void jpeg_CreateCompress(j_compress_ptr cinfo, int version, size_t structsize) {
  RHYTH_FORWARD_JPEG(jpeg_CreateCompress, cinfo, version, structsize);
}
void jpeg_destroy_compress(j_compress_ptr cinfo) {
  RHYTH_FORWARD_JPEG(jpeg_destroy_compress, cinfo);
}
void jpeg_finish_compress(j_compress_ptr cinfo) { RHYTH_FORWARD_JPEG(jpeg_finish_compress, cinfo); }
void jpeg_mem_dest(j_compress_ptr cinfo, unsigned char** outbuffer, unsigned long* outsize) {
  RHYTH_FORWARD_JPEG(jpeg_mem_dest, cinfo, outbuffer, outsize);
}
void jpeg_set_defaults(j_compress_ptr cinfo) { RHYTH_FORWARD_JPEG(jpeg_set_defaults, cinfo); }
// force_baseline uses libjpeg's own boolean type, which is why the TRUE and FALSE macros were
// undefined after jpeglib.h.
void jpeg_set_quality(j_compress_ptr cinfo, int quality, boolean force_baseline) {
  RHYTH_FORWARD_JPEG(jpeg_set_quality, cinfo, quality, force_baseline);
}
void jpeg_start_compress(j_compress_ptr cinfo, boolean write_all_tables) {
  RHYTH_FORWARD_JPEG(jpeg_start_compress, cinfo, write_all_tables);
}
struct jpeg_error_mgr* jpeg_std_error(struct jpeg_error_mgr* err) {
  RHYTH_FORWARD_JPEG(jpeg_std_error, err);
}
JDIMENSION jpeg_write_scanlines(j_compress_ptr cinfo, JSAMPARRAY scanlines, JDIMENSION num_lines) {
  RHYTH_FORWARD_JPEG(jpeg_write_scanlines, cinfo, scanlines, num_lines);
}

// Only the simplified png_image interface is forwarded, both for reading and for writing.
int png_image_begin_read_from_memory(png_imagep image, png_const_voidp memory, size_t size) {
  RHYTH_FORWARD_PNG(png_image_begin_read_from_memory, image, memory, size);
}
int png_image_finish_read(png_imagep image, png_const_colorp background, void* buffer,
                          png_int_32 row_stride, void* colormap) {
  RHYTH_FORWARD_PNG(png_image_finish_read, image, background, buffer, row_stride, colormap);
}
void png_image_free(png_imagep image) { RHYTH_FORWARD_PNG(png_image_free, image); }
int png_image_write_to_memory(png_imagep image, void* memory,
                              png_alloc_size_t* PNG_RESTRICT memory_bytes, int convert_to_8_bit,
                              const void* buffer, png_int_32 row_stride, const void* colormap) {
  RHYTH_FORWARD_PNG(png_image_write_to_memory, image, memory, memory_bytes, convert_to_8_bit,
                    buffer, row_stride, colormap);
}

void TIFFClose(TIFF* tif) { RHYTH_FORWARD_TIFF(TIFFClose, tif); }
TIFF* TIFFClientOpen(const char* name, const char* mode, thandle_t handle, TIFFReadWriteProc read,
                     TIFFReadWriteProc write, TIFFSeekProc seek, TIFFCloseProc close,
                     TIFFSizeProc size, TIFFMapFileProc map, TIFFUnmapFileProc unmap) {
  RHYTH_FORWARD_TIFF(TIFFClientOpen, name, mode, handle, read, write, seek, close, size, map,
                     unmap);
}
// The va_list is passed on as it is; the caller keeps ownership of it, and reads of it happen
// inside the library.
int TIFFVSetField(TIFF* tif, uint32_t tag, va_list arguments) {
  RHYTH_FORWARD_TIFF(TIFFVSetField, tif, tag, arguments);
}
// A variadic function cannot pass its arguments on: it hands them over as a list.
int TIFFSetField(TIFF* tif, uint32_t tag, ...) {
  // The list is started here from the last named argument, tag.
  va_list arguments;
  va_start(arguments, tag);
  // This call goes to the forwarder above rather than to the library directly, so only
  // TIFFVSetField is ever bound. va_end has to wait until the call returns, because the library
  // reads the list during the call.
  const int result = TIFFVSetField(tif, tag, arguments);
  va_end(arguments);
  return result;
}
int TIFFWriteScanline(TIFF* tif, void* buf, uint32_t row, uint16_t sample) {
  RHYTH_FORWARD_TIFF(TIFFWriteScanline, tif, buf, row, sample);
}

}  // extern "C"
#pragma GCC visibility pop

#undef RHYTH_FORWARD_GIF
#undef RHYTH_FORWARD_JPEG
#undef RHYTH_FORWARD_PNG
#undef RHYTH_FORWARD_TIFF
