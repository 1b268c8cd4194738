#include "config.h"

#include <gtest/gtest.h>

#include <map>

#include "asset_store.h"

namespace installer {
namespace {

struct ConfigCase {
  const char* name;
  std::string text;
  Config expected;
};

void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

class ParseConfigTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(ParseConfigTest, SetsExactlyTheExpectedFields) {
  const Config got = parseConfig(GetParam().text);
  EXPECT_EQ(got.App, GetParam().expected.App);
  EXPECT_EQ(got.Entry, GetParam().expected.Entry);
  EXPECT_EQ(got.Title, GetParam().expected.Title);
  EXPECT_EQ(got.Shortcut, GetParam().expected.Shortcut);
}

const std::string kDelivered =
    "{\"app\":\"Tilo\",\"entry\":\"Tilo.exe\",\"title\":\"Tilo 安装向导\",\"shortcut\":\"Tilo 启动面板\"}\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseConfigTest,
    testing::Values(
        ConfigCase{"delivered file", kDelivered, {"Tilo", "Tilo.exe", "Tilo 安装向导", "Tilo 启动面板"}},
        ConfigCase{"extra member ignored",
                   R"({"app":"A","entry":"E","title":"T","shortcut":"S","icon":"x.ico"})",
                   {"A", "E", "T", "S"}},
        ConfigCase{"key in capitals", R"({"APP":"Loud"})", {"Loud", "", "", ""}},
        ConfigCase{"mixed case key", R"({"ShortCut":"S"})", {"", "", "", "S"}},
        ConfigCase{"number leaves field, others still apply", R"({"app":42,"entry":"E.exe"})",
                   {"", "E.exe", "", ""}},
        ConfigCase{"null leaves field", R"({"app":"A","app":null})", {"A", "", "", ""}},
        ConfigCase{"nested values leave fields", R"({"app":{"app":"inner"},"entry":["E"],"title":true})",
                   {"", "", "", ""}},
        ConfigCase{"later member wins", R"({"app":"first","app":"second"})", {"second", "", "", ""}},
        ConfigCase{"later member wins across letter case", R"({"app":"a","APP":"b","app":"c"})",
                   {"c", "", "", ""}},
        ConfigCase{"truncated inside a member", R"({"app":"Tilo","entry":"Ti)", {}},
        ConfigCase{"truncated after a member", R"({"app":"Tilo",)", {}},
        ConfigCase{"byte-order mark", "\xEF\xBB\xBF" + kDelivered, {}},
        ConfigCase{"trailing garbage", R"({"app":"A"} x)", {}},
        ConfigCase{"two values", R"({"app":"A"}{"app":"B"})", {}},
        ConfigCase{"trailing white space", "{\"app\":\"A\"}\r\n\t ", {"A", "", "", ""}},
        ConfigCase{"top-level array", R"([{"app":"A"}])", {}},
        ConfigCase{"top-level string", R"("app")", {}},
        ConfigCase{"empty text", "", {}},
        ConfigCase{"escapes decoded", R"({"title":"a\"b\\c\u5b89\n"})", {"", "", "a\"b\\c安\n", ""}},
        ConfigCase{"zero character kept", R"({"app":"A\u0000B"})", {std::string("A\0B", 3), "", "", ""}},
        ConfigCase{"spaces and non-ASCII kept", R"({"shortcut":"  Tilo 启动面板 "})",
                   {"", "", "", "  Tilo 启动面板 "}},
        ConfigCase{"invalid UTF-8 is malformed", "{\"app\":\"\xFF\"}", {}},
        ConfigCase{"comments are malformed", "{\"app\":\"A\" /* c */}", {}},
        // The grammar the walk applies, as the library's parser does.
        ConfigCase{"deep nesting passed over", R"({"x":[[{"a":[{}]},[]],{"b":{"c":[1,2]}}],"app":"A"})",
                   {"A", "", "", ""}},
        ConfigCase{"empty object", "{}", {}},
        ConfigCase{"every kind of value", R"({"a":-1.5e3,"b":18446744073709551615,"c":-9,"d":false,"app":"A"})",
                   {"A", "", "", ""}},
        ConfigCase{"overflowing integer read as a float", R"({"n":123456789012345678901234567890,"app":"A"})",
                   {"A", "", "", ""}},
        ConfigCase{"non-finite number is malformed", R"({"app":"A","n":1e999})", {}},
        ConfigCase{"trailing comma in an object", R"({"app":"A",})", {}},
        ConfigCase{"trailing comma in an array", R"({"x":[1,],"app":"A"})", {}},
        ConfigCase{"missing colon", R"({"app" "A"})", {}},
        ConfigCase{"key that is not a string", R"({app:"A"})", {}},
        ConfigCase{"mismatched closing bracket", R"({"x":[1},"app":"A"})", {}},
        ConfigCase{"unclosed nested array", R"({"app":"A","x":[1)", {}},
        ConfigCase{"key of a nested object names no field", R"({"x":{"app":"inner"},"entry":"E"})",
                   {"", "E", "", ""}},
        ConfigCase{"string in a top-level array sets nothing", R"(["app","A"])", {}}),
    [](const auto& row) {
      std::string name = row.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

class MapStore : public AssetStore {
 public:
  std::map<std::string, std::string, std::less<>> files;
  Outcome<std::string_view> readAsset(std::string_view name) override {
    auto it = files.find(name);
    if (it == files.end()) return Failure{"no " + std::string(name)};
    return std::string_view(it->second);
  }
};

TEST(LoadConfigTest, MissingFileGivesEmptyConfig) {
  MapStore store;
  store.files["payload.zip"] = "PK";
  EXPECT_EQ(loadConfig(store), Config{});
}

TEST(LoadConfigTest, ReadsAppJsonFromTheStore) {
  MapStore store;
  store.files["app.json"] = kDelivered;
  EXPECT_EQ(loadConfig(store), (Config{"Tilo", "Tilo.exe", "Tilo 安装向导", "Tilo 启动面板"}));
}

}  // namespace
}  // namespace installer
