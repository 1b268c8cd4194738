#include "config.h"

#include <array>
#include <cmath>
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

// The library's own tokens, read from the text in place.
using Lexer = nlohmann::detail::lexer<Json, nlohmann::detail::iterator_input_adapter<const char*>>;
using Token = Lexer::token_type;

// Walks the tokens of the text by the grammar the library's parser applies
// (one value, nothing after it but white space; a non-finite number is
// refused as it refuses it) and collects the string members of the
// top-level object in document order. Nothing reaches the Config until the
// whole text is accepted, so a truncated file sets no field at all. The
// library's parser would do the same walk, but each refusal builds an
// exception object its SAX interface hands over, which brings the standard
// library's exception classes and their copy-on-write strings into the
// launcher (see launcher/win/lean.cmake); the lexer, which does the work of
// reading strings and numbers, builds none. A DOM would not do either: it keeps one value per key and
// loses the order in which duplicates came.
class MemberWalk {
 public:
  explicit MemberWalk(std::string_view text)
      : lexer_(nlohmann::detail::input_adapter(text.data(), text.data() + text.size()), /*ignore_comments=*/false) {}

  // False when the text is not one well-formed JSON value.
  bool run() {
    Token token = lexer_.scan();
    for (;;) {
      // A value starts with `token`; one right inside the top-level object
      // is the value of the member whose key came last.
      const std::optional<std::size_t> field = inTopLevelObject() ? std::exchange(pending_, std::nullopt) : std::nullopt;
      switch (token) {
        case Token::begin_object:
        case Token::begin_array:
          open_.push_back(token == Token::begin_object);
          token = lexer_.scan();
          if (token == closing()) {
            open_.pop_back();
            break;
          }
          if (open_.back() && !readKey(token)) return false;
          continue;  // the container's first value
        case Token::value_string:
          if (field) assignments.emplace_back(*field, std::move(lexer_.get_string()));
          break;
        case Token::value_float:
          if (!std::isfinite(lexer_.get_number_float())) return false;
          break;
        case Token::literal_true:
        case Token::literal_false:
        case Token::literal_null:
        case Token::value_unsigned:
        case Token::value_integer:
          break;
        default:
          return false;
      }
      // The value has ended: a separator and the next value, or the ends of
      // the containers it closes, or the end of the text.
      for (;;) {
        token = lexer_.scan();
        if (open_.empty()) return token == Token::end_of_input;
        if (token == Token::value_separator) {
          token = lexer_.scan();
          if (open_.back() && !readKey(token)) return false;
          break;
        }
        if (token != closing()) return false;
        open_.pop_back();
      }
    }
  }

  std::vector<std::pair<std::size_t, std::string>> assignments;

 private:
  bool inTopLevelObject() const { return open_.size() == 1 && open_.front(); }
  Token closing() const { return open_.back() ? Token::end_object : Token::end_array; }

  // A member's key and its colon, `token` being the key; leaves `token` at
  // the member's value.
  bool readKey(Token& token) {
    if (token != Token::value_string) return false;
    if (inTopLevelObject()) pending_ = fieldFor(lexer_.get_string());
    if (lexer_.scan() != Token::name_separator) return false;
    token = lexer_.scan();
    return true;
  }

  Lexer lexer_;
  std::vector<bool> open_;  // the containers open, innermost last; true for an object
  std::optional<std::size_t> pending_;
};

}  // namespace

Config parseConfig(std::string_view text) {
  Config config;
  // The parser would skip a byte-order mark; the file format has none.
  if (text.starts_with("\xEF\xBB\xBF")) return config;

  MemberWalk walk(text);
  if (!walk.run()) return config;
  for (auto& [index, value] : walk.assignments) field(config, index) = std::move(value);
  return config;
}

Config loadConfig(AssetStore& assets) {
  Outcome<std::string_view> text = assets.readAsset(kConfigAsset);
  if (!text) return Config{};
  return parseConfig(*text);
}

}  // namespace installer
