// Text conversion on arbitrary bytes.
//
// The input is read twice: as UTF-8 bytes and as UTF-16 units (byte pairs,
// low byte first). Any bytes convert without a fault; UTF-16 to UTF-8 and
// back gives the very same units, lone surrogates included; bytes that are
// well-formed UTF-8 come back unchanged through UTF-16; a text holding a zero
// character gives no notice text, any other text the plain conversion.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "property.h"
#include "utf.h"

namespace {

// Well-formed UTF-8 as the Unicode standard's table of byte sequences gives
// it: each row is a first-byte range and the ranges of the bytes after it.
struct SequenceForm {
  unsigned char first[2];
  unsigned char next[3][2];
  std::size_t length;
};

constexpr SequenceForm kForms[] = {
    {{0x00, 0x7F}, {}, 1},
    {{0xC2, 0xDF}, {{0x80, 0xBF}}, 2},
    {{0xE0, 0xE0}, {{0xA0, 0xBF}, {0x80, 0xBF}}, 3},
    {{0xE1, 0xEC}, {{0x80, 0xBF}, {0x80, 0xBF}}, 3},
    {{0xED, 0xED}, {{0x80, 0x9F}, {0x80, 0xBF}}, 3},
    {{0xEE, 0xEF}, {{0x80, 0xBF}, {0x80, 0xBF}}, 3},
    {{0xF0, 0xF0}, {{0x90, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
    {{0xF1, 0xF3}, {{0x80, 0xBF}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
    {{0xF4, 0xF4}, {{0x80, 0x8F}, {0x80, 0xBF}, {0x80, 0xBF}}, 4},
};

bool isWellFormedUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const SequenceForm* form = nullptr;
    for (const SequenceForm& f : kForms)
      if (byte(i) >= f.first[0] && byte(i) <= f.first[1]) form = &f;
    if (form == nullptr || text.size() - i < form->length) return false;
    for (std::size_t k = 1; k < form->length; ++k)
      if (byte(i + k) < form->next[k - 1][0] || byte(i + k) > form->next[k - 1][1]) return false;
    i += form->length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string converted = installer::toUtf16(bytes);

  const std::optional<std::u16string> notice = installer::toNoticeText(bytes);
  if (bytes.find('\0') != std::string_view::npos)
    FUZZ_CHECK(!notice, "a text holding a zero character gives no notice text");
  else
    FUZZ_CHECK(notice && *notice == converted, "a notice text is the plain conversion");

  if (isWellFormedUtf8(bytes)) FUZZ_CHECK(installer::toUtf8(converted) == bytes, "valid UTF-8 round-trips");

  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  FUZZ_CHECK(installer::toUtf16(installer::toUtf8(units)) == units, "UTF-16 to UTF-8 and back is exact");
  return 0;
}
