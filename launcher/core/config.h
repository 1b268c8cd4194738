#pragma once

#include <string>
#include <string_view>

namespace installer {

class AssetStore;

// The application an installer is built for, as named by the carried
// "app.json". Every field is UTF-8 and stays empty unless the file sets it.
struct Config {
  std::string App;       // default install folder's last part, autostart name
  std::string Entry;     // the application's executable, relative to its folder
  std::string Title;     // caption of the wizard window
  std::string Shortcut;  // Start-menu folder and shortcut file name

  bool operator==(const Config&) const = default;
};

// Reads the configuration from the text of "app.json". Never fails: a text
// that is not one well-formed JSON value (a byte-order mark included) sets
// nothing; in a top-level object each member whose key names a field (exactly,
// or else ignoring letter case) and whose value is a string sets that field,
// later members winning; other members and values are passed over.
Config parseConfig(std::string_view text);

// Loads "app.json" from the store; an unreadable file gives an empty Config.
Config loadConfig(AssetStore& assets);

}  // namespace installer
