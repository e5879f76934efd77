#include "host/cli/runtime_locale.h"

#include <locale.h>

#include "platform/win32/user_locale.h"

namespace PendrelHost {

namespace {

// Asked of the C library, which the runtime library asks in turn: a locale it cannot load
// comes back as no locale, where the runtime library's would throw, and a throw at every start
// costs more than the probe.
bool Installed(const char* name) {
  const locale_t probe = newlocale(LC_ALL_MASK, name, locale_t{});
  if (!probe) return false;
  freelocale(probe);
  return true;
}

}  // namespace

void UseInstalledRuntimeLocale() {
  win32::LocaleDescription locale = win32::UserLocale();
  for (const char* name : {"en_US.UTF-8", "C.UTF-8", "C"}) {
    if (Installed(name)) {
      locale.runtimeName = name;
      break;
    }
  }
  win32::SetUserLocale(locale);
}

}  // namespace PendrelHost
