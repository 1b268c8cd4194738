#include "asset_staging.h"

#include "xz_stream.h"

namespace installer {
namespace {

// What the user is told about a carried stream that could not be decoded:
// the one remedy is the same for every cause, the cause in brackets is for
// whoever the user reports it to.
std::string_view reasonFor(XzEnd end) {
  switch (end) {
    case XzEnd::kCutShort:
      return "安装程序已损坏，请重新下载（数据不完整）";
    case XzEnd::kUnsupported:
      return "安装程序已损坏，请重新下载（不支持的压缩格式）";
    case XzEnd::kOutOfMemory:
      return "内存不足，无法解压安装数据";
    default:
      return "安装程序已损坏，请重新下载（数据校验失败）";
  }
}

}  // namespace

std::optional<StagingFailure> stageAsset(AssetStore& assets, FileCreator& files, std::string_view name,
                                         const std::string& path) {
  Outcome<std::string_view> carried = assets.readAsset(name);
  if (!carried) return StagingFailure{StagingStep::kRead, carried.failure()};

  Outcome<std::unique_ptr<FileSink>> file = files.createFile(path);
  if (!file) return StagingFailure{StagingStep::kWrite, file.failure()};
  FileSink& sink = **file;

  if (!startsAsXzStream(*carried)) {
    Outcome<void> written = sink.write(*carried);
    if (!written) return StagingFailure{StagingStep::kWrite, written.failure()};
    return std::nullopt;
  }

  const XzDecoded decoded = decodeXzStream(*carried, sink);
  switch (decoded.end) {
    case XzEnd::kDone:
      return std::nullopt;
    case XzEnd::kWriteFailed:
      return StagingFailure{StagingStep::kWrite, decoded.writeFailure};
    default:
      return StagingFailure{StagingStep::kRead, std::string(name) + ": " + std::string(reasonFor(decoded.end))};
  }
}

}  // namespace installer
