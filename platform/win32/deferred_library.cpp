#include "platform/win32/deferred_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace win32 {

namespace {

// Opening a library that is already open hands back the same handle: each forwarder opens it
// once, when it binds, and nothing ever closes it.
void* OpenLibrary(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    throw std::runtime_error(std::string("the library ") + library +
                             " cannot be loaded: " + (reason ? reason : "unknown reason"));
  }
  return handle;
}

}  // namespace

void* DeferredFunction(const char* library, const char* name) {
  void* function = dlsym(OpenLibrary(library), name);
  if (!function) throw std::runtime_error(std::string("the library ") + library + " lacks " + name);
  return function;
}

}  // namespace win32
