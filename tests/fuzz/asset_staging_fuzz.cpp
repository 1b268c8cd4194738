// Staging a carried archive from arbitrary bytes.
//
// Any bytes stage without a fault and within the decoder's memory bound.
// Bytes that do not begin as an .xz stream are written as they are, in one
// write. An .xz stream is written in pieces of at most kXzPieceSize, and a
// failure is always a read failure with one of the fixed texts, never a
// write failure (this sink never fails). A stream that stages whole ends
// with the footer's magic, and the same bytes cut short, by one byte or at
// their middle, are refused as cut short.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "asset_staging.h"
#include "property.h"
#include "xz_stream.h"

namespace {

using installer::Outcome;

constexpr std::string_view kCutShort = "payload.zip: 安装程序已损坏，请重新下载（数据不完整）";
constexpr std::string_view kReasons[] = {
    "payload.zip: 安装程序已损坏，请重新下载（数据校验失败）",
    kCutShort,
    "payload.zip: 安装程序已损坏，请重新下载（不支持的压缩格式）",
    "payload.zip: 内存不足，无法解压安装数据",
};

// One carried file and the one file it is staged to, kept in memory.
class Staging final : public installer::AssetStore, public installer::FileCreator {
 public:
  explicit Staging(std::string_view carried) : carried_(carried) {}

  Outcome<std::string_view> readAsset(std::string_view) override { return carried_; }

  Outcome<std::unique_ptr<installer::FileSink>> createFile(const std::string&) override {
    content.clear();
    pieces.clear();
    return std::unique_ptr<installer::FileSink>(std::make_unique<Sink>(*this));
  }

  std::string content;
  std::vector<std::size_t> pieces;

 private:
  class Sink final : public installer::FileSink {
   public:
    explicit Sink(Staging& staging) : staging_(staging) {}
    Outcome<void> write(std::string_view bytes) override {
      staging_.content += bytes;
      staging_.pieces.push_back(bytes.size());
      return {};
    }

   private:
    Staging& staging_;
  };

  std::string_view carried_;
};

std::optional<installer::StagingFailure> stage(Staging& staging) {
  return installer::stageAsset(staging, staging, "payload.zip", "payload.zip");
}

bool isFixedReason(const std::string& text) {
  for (std::string_view reason : kReasons)
    if (text == reason) return true;
  return false;
}

void checkCutShort(std::string_view whole, std::size_t size) {
  Staging cut(whole.substr(0, size));
  const std::optional<installer::StagingFailure> failed = stage(cut);
  FUZZ_CHECK(failed && failed->step == installer::StagingStep::kRead && failed->text == kCutShort,
             "a stream that staged whole, cut short, is refused as cut short");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view carried(reinterpret_cast<const char*>(data), size);
  Staging staging(carried);
  const std::optional<installer::StagingFailure> failed = stage(staging);

  if (!installer::startsAsXzStream(carried)) {
    FUZZ_CHECK(!failed, "a file in any other form stages");
    FUZZ_CHECK(staging.content == carried, "a file in any other form is staged as it is carried");
    FUZZ_CHECK(staging.pieces.size() == 1, "a file in any other form is staged in one write");
    return 0;
  }

  for (std::size_t piece : staging.pieces) FUZZ_CHECK(piece <= installer::kXzPieceSize, "pieces are bounded");
  if (failed) {
    FUZZ_CHECK(failed->step == installer::StagingStep::kRead, "a stream that does not decode is a read failure");
    FUZZ_CHECK(isFixedReason(failed->text), "a refused stream is told with one of the fixed texts");
    return 0;
  }
  FUZZ_CHECK(carried.size() >= 12 && carried.substr(carried.size() - 2) == "YZ",
             "a stream that stages whole ends with its footer");
  checkCutShort(carried, carried.size() - 1);
  checkCutShort(carried, installer::kXzMagic.size() + (carried.size() - installer::kXzMagic.size()) / 2);
  return 0;
}
