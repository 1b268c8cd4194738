// The carried files are RCDATA resources of the executable, named by file.

#include "system_error.h"
#include "wide.h"
#include "windows_platform.h"

namespace installer::win {

Outcome<std::string_view> WindowsPlatform::readAsset(std::string_view name) {
  const std::string label(name);
  HRSRC resource = FindResourceW(nullptr, wide(name).c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!resource) return lastFailure("find resource", label);
  HGLOBAL loaded = LoadResource(nullptr, resource);
  if (!loaded) return lastFailure("load resource", label);
  const void* bytes = LockResource(loaded);
  const DWORD size = SizeofResource(nullptr, resource);
  if (!bytes && size != 0) return lastFailure("lock resource", label);
  // Resources stay mapped for the life of the process: no copy is needed.
  return std::string_view(static_cast<const char*>(bytes), size);
}

}  // namespace installer::win
