#pragma once

#include <string>
#include <string_view>

namespace installer {

// True for a path that names the same place whatever the current drive and
// folder: a drive letter, colon and separator ("C:\x"), or two leading
// separators (a UNC or device path). "C:x" and "\x" are relative.
bool isAbsolutePath(std::string_view path);

// `folder` and `name` with one separator between them; a folder that already
// ends in a separator or a drive colon gets none, an empty folder none.
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace installer
