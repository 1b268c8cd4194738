#include "config.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "asset_store.h"
#include "ascii.h"

namespace installer {
namespace {

using Json = nlohmann::json;

constexpr std::array<std::string_view, 4> kKeys = {"app", "entry", "title", "shortcut"};

std::string& field(Config& config, std::size_t index) {
  std::array<std::string*, 4> fields = {&config.App, &config.Entry, &config.Title, &config.Shortcut};
  return *fields[index];
}

// An exact key match wins over one that differs only in letter case. With
// four distinct lower-case keys at most one of either kind exists, so the
// rule only decides which comparison is tried first.
std::optional<std::size_t> fieldFor(std::string_view key) {
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    if (key == kKeys[i]) return i;
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    if (equalsIgnoringAsciiCase(key, kKeys[i])) return i;
  return std::nullopt;
}

// Collects the string members of the top-level object in document order.
// Nothing reaches the Config until the parser has accepted the whole text,
// so a truncated file sets no field at all. A DOM would not do: it keeps one
// value per key and loses the order in which duplicates came.
class MemberCollector final : public nlohmann::json_sax<Json> {
 public:
  std::vector<std::pair<std::size_t, std::string>> assignments;

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t) override { return scalar(); }
  bool number_unsigned(number_unsigned_t) override { return scalar(); }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }
  bool binary(binary_t&) override { return scalar(); }

  bool string(string_t& value) override {
    if (depth_ == 1 && pending_) assignments.emplace_back(*pending_, std::move(value));
    return scalar();
  }

  bool start_object(std::size_t) override {
    if (depth_ == 0) topLevelIsObject_ = true;
    return open();
  }
  bool start_array(std::size_t) override { return open(); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    if (depth_ == 1 && topLevelIsObject_) pending_ = fieldFor(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool scalar() {
    if (depth_ == 1) pending_.reset();
    return true;
  }
  bool open() {
    if (depth_ == 1) pending_.reset();
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  int depth_ = 0;
  bool topLevelIsObject_ = false;
  std::optional<std::size_t> pending_;
};

}  // namespace

Config parseConfig(std::string_view text) {
  Config config;
  // The parser would skip a byte-order mark; the file format has none.
  if (text.starts_with("\xEF\xBB\xBF")) return config;

  MemberCollector collector;
  const bool wellFormed = Json::sax_parse(text, &collector, nlohmann::json::input_format_t::json,
                                          /*strict=*/true, /*ignore_comments=*/false);
  if (!wellFormed) return config;
  for (auto& [index, value] : collector.assignments) field(config, index) = std::move(value);
  return config;
}

Config loadConfig(AssetStore& assets) {
  Outcome<std::string_view> text = assets.readAsset(kConfigAsset);
  if (!text) return Config{};
  return parseConfig(*text);
}

}  // namespace installer
