#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace installer {

struct Variable {
  std::string name;
  std::string value;

  bool operator==(const Variable&) const = default;
};

// A process environment in the order the system keeps it.
using Environment = std::vector<Variable>;

// Splits "NAME=value" entries. The name ends at the first "=" after its
// first character, so the system's hidden per-drive entries ("=C:=C:\x")
// keep their leading "=". An entry without "=" is a name with no value.
Environment parseEnvironment(const std::vector<std::string>& entries);

// The value of the variable whose name equals `name` ignoring letter case,
// the last one when several do; nothing when none does.
std::optional<std::string> lookupVariable(const Environment& environment, std::string_view name);

// The environment a child is given: of names that differ only in letter case
// only the last entry stays (in its place), and SYSTEMROOT is added with
// `systemRoot` when no entry names it, since many programs fail without it.
Environment childEnvironment(const Environment& environment, std::string_view systemRoot);

}  // namespace installer
