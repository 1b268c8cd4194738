// Configuration loading on arbitrary bytes.
//
// Any bytes load without a fault. The loaded Config is then checked against
// an ordinary DOM parse of the same text (nlohmann/json, members kept in
// document order): a text that parse rejects, or accepts as anything but an
// object, or that starts with a byte-order mark, sets nothing; an object
// without repeated keys sets each field to the string value of its last
// member whose key names the field (exactly, or else ignoring ASCII letter
// case), and leaves it empty when no such member has a string value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "asset_store.h"
#include "config.h"
#include "property.h"

namespace {

using installer::Config;
using Dom = nlohmann::ordered_json;

// A store holding only "app.json", as the launcher's own would.
class OneFileStore final : public installer::AssetStore {
 public:
  explicit OneFileStore(std::string_view text) : text_(text) {}
  installer::Outcome<std::string_view> readAsset(std::string_view name) override {
    if (name != installer::kConfigAsset) return installer::Failure{"no such file"};
    return text_;
  }

 private:
  std::string_view text_;
};

std::string lowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return text;
}

// The field a key names: an exact match first, else one ignoring case.
std::string* fieldNamedBy(Config& config, const std::string& key) {
  const std::array<std::pair<std::string_view, std::string*>, 4> fields = {{{"app", &config.App},
                                                                            {"entry", &config.Entry},
                                                                            {"title", &config.Title},
                                                                            {"shortcut", &config.Shortcut}}};
  for (const auto& [name, field] : fields)
    if (key == name) return field;
  for (const auto& [name, field] : fields)
    if (lowerAscii(key) == name) return field;
  return nullptr;
}

struct Expectation {
  bool known = false;  // false: the text repeats a key, the parse says nothing
  Config config;
};

Expectation expectedConfig(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) return {true, {}};

  std::set<std::string> topLevelKeys;
  bool repeated = false;
  const Dom::parser_callback_t noteKeys = [&](int depth, Dom::parse_event_t event, Dom& parsed) {
    if (depth == 1 && event == Dom::parse_event_t::key && !topLevelKeys.insert(parsed.get<std::string>()).second)
      repeated = true;
    return true;
  };
  const Dom dom = Dom::parse(text, noteKeys, /*allow_exceptions=*/false, /*ignore_comments=*/false);
  if (dom.is_discarded() || !dom.is_object()) return {true, {}};
  if (repeated) return {false, {}};

  Expectation expected{true, {}};
  for (const auto& [key, value] : dom.items()) {
    std::string* field = fieldNamedBy(expected.config, key);
    if (field != nullptr && value.is_string()) *field = value.get<std::string>();
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  OneFileStore store(text);
  const Config loaded = installer::loadConfig(store);

  const Expectation expected = expectedConfig(text);
  if (expected.known) {
    FUZZ_CHECK(loaded.App == expected.config.App, "App as the DOM parse says");
    FUZZ_CHECK(loaded.Entry == expected.config.Entry, "Entry as the DOM parse says");
    FUZZ_CHECK(loaded.Title == expected.config.Title, "Title as the DOM parse says");
    FUZZ_CHECK(loaded.Shortcut == expected.config.Shortcut, "Shortcut as the DOM parse says");
  }
  return 0;
}
