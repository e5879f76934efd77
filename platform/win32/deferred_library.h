// System libraries that the platform opens with dlopen the first time it calls one of their
// functions, instead of linking them. The drawing libraries (Cairo, Pango and the GLib they stand
// on) and the image codecs (PNG, JPEG, TIFF, GIF) pull in some forty shared libraries, which every
// run would otherwise pay to map, relocate and initialise at its start, and a run that only reads
// and analyses a recording never draws or encodes an image.
//
// Each platform library that calls them links hidden forwarders of its own (drawing_functions.cpp,
// gdiplus/image_codec_functions.cpp) under the functions' real names, so the code that draws is
// written against the libraries' own headers; being hidden, the forwarders leave the libraries'
// calls among themselves untouched. A forwarder binds its function on its first call. A library
// once opened stays open for the life of the process: GLib's type system cannot be unloaded.
#pragma once

namespace win32 {

// The address of the function `name` of the shared library `library` (its soname), opening the
// library on the first call. Throws std::runtime_error when the library cannot be opened or lacks
// the function.
void* DeferredFunction(const char* library, const char* name);

}  // namespace win32

// The body of a forwarder to `name` of `library`: binds the function on the first call, then
// passes the arguments on.
#define RHYTH_FORWARD_TO(library, name, ...)                                        \
  static const auto bound =                                                         \
      reinterpret_cast<decltype(&::name)>(win32::DeferredFunction(library, #name)); \
  return bound(__VA_ARGS__)
