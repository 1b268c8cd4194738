#include "environment.h"

#include "ascii.h"

namespace installer {

Environment parseEnvironment(const std::vector<std::string>& entries) {
  Environment environment;
  environment.reserve(entries.size());
  for (const std::string& entry : entries) {
    const std::size_t equals = entry.find('=', 1);
    if (equals == std::string::npos)
      environment.push_back({entry, ""});
    else
      environment.push_back({entry.substr(0, equals), entry.substr(equals + 1)});
  }
  return environment;
}

std::optional<std::string> lookupVariable(const Environment& environment, std::string_view name) {
  for (auto it = environment.rbegin(); it != environment.rend(); ++it)
    if (equalsIgnoringAsciiCase(it->name, name)) return it->value;
  return std::nullopt;
}

Environment childEnvironment(const Environment& environment, std::string_view systemRoot) {
  Environment child;
  child.reserve(environment.size() + 1);
  for (std::size_t i = 0; i < environment.size(); ++i) {
    bool laterTwin = false;
    for (std::size_t j = i + 1; j < environment.size() && !laterTwin; ++j)
      laterTwin = equalsIgnoringAsciiCase(environment[i].name, environment[j].name);
    if (!laterTwin) child.push_back(environment[i]);
  }
  if (!lookupVariable(child, "SYSTEMROOT")) child.push_back({"SYSTEMROOT", std::string(systemRoot)});
  return child;
}

}  // namespace installer
