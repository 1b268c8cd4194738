#include "asset_staging.h"

#include <gtest/gtest.h>

#include <numeric>

#include "fake_platform.h"
#include "xz_fixtures.h"
#include "xz_stream.h"

namespace installer {
namespace {

namespace places = fixtures::one_block;

const std::string kPath = R"(C:\T\setup_7\payload.zip)";
const std::string kDamaged = "payload.zip: 安装程序已损坏，请重新下载（数据校验失败）";
const std::string kCutShort = "payload.zip: 安装程序已损坏，请重新下载（数据不完整）";
const std::string kUnsupported = "payload.zip: 安装程序已损坏，请重新下载（不支持的压缩格式）";

std::optional<StagingFailure> stage(FakePlatform& platform, std::string carried) {
  platform.assets["payload.zip"] = std::move(carried);
  return stageAsset(platform, platform, "payload.zip", kPath);
}

std::string flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

// ---- what is staged --------------------------------------------------------

// Streams the decoder takes, each giving back exactly the bytes it was made
// from: one block as Python's lzma writes it, joined blocks with and without
// sizes in their headers, with and without the x86 filter, each check kind,
// the largest dictionary allowed, an empty ZIP and no bytes at all; ARM64
// code in a block of the ARM64 filter as the packer makes it and as XZ
// Utils makes it with a start offset.
class XzStagingTest : public testing::TestWithParam<const char*> {};

TEST_P(XzStagingTest, GivesTheExactBytesInBoundedPieces) {
  FakePlatform platform;
  ASSERT_EQ(stage(platform, fixtures::stream(GetParam())), std::nullopt);

  const std::string expected = fixtures::decoded(GetParam());
  EXPECT_TRUE(platform.written[kPath] == expected) << "staged bytes differ from the stored archive";
  const std::vector<std::size_t>& pieces = platform.pieces[kPath];
  for (std::size_t piece : pieces) EXPECT_LE(piece, kXzPieceSize);
  EXPECT_GE(pieces.size(), (expected.size() + kXzPieceSize - 1) / kXzPieceSize);
  EXPECT_EQ(platform.log, std::vector<std::string>{"write " + kPath});
}

std::string testName(const testing::TestParamInfo<const char*>& row) {
  std::string name = row.param;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Streams, XzStagingTest,
                         testing::Values("one-block-crc64", "three-blocks-crc32-sizes", "three-blocks-crc64", "sha256",
                                         "small-joined", "dictionary-96mib", "empty-zip", "no-blocks",
                                         "arm64-packer", "arm64-xz-start-offset"),
                         testName);

// Streams with blocks of the x86 split: alone, two in a row (the block
// decoder keeps the split's coder from one block to the next), between
// blocks of .xz's own filters.
INSTANTIATE_TEST_SUITE_P(X86Split, XzStagingTest,
                         testing::Values("split-code", "split-two-blocks", "split-between-others"), testName);

// The packer's own stream of one archive with each layout it may choose:
// every filter chain and LZMA2 setting a real installer can carry.
INSTANTIATE_TEST_SUITE_P(PackerLayouts, XzStagingTest, testing::ValuesIn(fixtures::kPackerLayouts), testName);

struct PlainCase {
  const char* label;
  std::string start;
  std::size_t filler = 0;  // bytes after `start`

  std::string carried() const { return start + std::string(filler, 'z'); }
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.label; }

class PlainStagingTest : public testing::TestWithParam<PlainCase> {};

// Whatever is not an .xz stream is staged as it is carried, in one write;
// the wizard refuses what it cannot read.
TEST_P(PlainStagingTest, IsWrittenAsCarriedInOneWrite) {
  FakePlatform platform;
  const std::string carried = GetParam().carried();
  ASSERT_EQ(stage(platform, carried), std::nullopt);
  EXPECT_TRUE(platform.written[kPath] == carried);
  EXPECT_EQ(platform.pieces[kPath], std::vector<std::size_t>{carried.size()});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PlainStagingTest,
    testing::Values(PlainCase{"zip", "PK\x03\x04", 3 * kXzPieceSize},
                    PlainCase{"empty", ""},
                    PlainCase{"other bytes", "MZ\x90"},
                    PlainCase{"first five bytes of the magic", "\xFD" "7zXZ"},
                    PlainCase{"magic with its last byte changed", std::string("\xFD" "7zXZ\x01\x00\x04", 8)}),
    [](const auto& row) { return "row" + std::to_string(row.index); });

// ---- what is refused -------------------------------------------------------

struct RefusalCase {
  const char* label;
  std::function<std::string()> carried;
  std::string text;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class XzRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(XzRefusalTest, IsAReadFailureThatNamesTheFile) {
  FakePlatform platform;
  const std::optional<StagingFailure> failed = stage(platform, GetParam().carried());
  ASSERT_NE(failed, std::nullopt);
  EXPECT_EQ(failed->step, StagingStep::kRead);
  EXPECT_EQ(failed->text, GetParam().text);
}

RefusalCase flip(const char* label, std::size_t at) {
  return {label, [at] { return flipped(fixtures::stream("one-block-crc64"), at); }, kDamaged};
}

RefusalCase cut(const char* label, std::size_t size) {
  return {label, [size] { return fixtures::stream("one-block-crc64").substr(0, size); }, kCutShort};
}

RefusalCase stream(const char* name, const std::string& text) {
  return {name, [name] { return fixtures::stream(name); }, text};
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, XzRefusalTest,
    testing::Values(flip("stream flags", places::kStreamFlags), flip("stream header check", places::kStreamHeaderCheck),
                    flip("block header", places::kBlockHeader), flip("block header check", places::kBlockHeaderCheck),
                    flip("block data", places::kBlockData), flip("block check", places::kBlockCheck),
                    flip("index", places::kIndex), flip("index check", places::kIndexCheck),
                    flip("backward size", places::kBackwardSize), flip("footer flags", places::kFooterFlags),
                    flip("footer magic", places::kFooterMagic)),
    [](const auto& row) { return "row" + std::to_string(row.index); });

INSTANTIATE_TEST_SUITE_P(
    CutShort, XzRefusalTest,
    testing::Values(cut("magic only", 6), cut("in the stream header", 10), cut("after the stream header", 12),
                    cut("in the block header", 14), cut("in the block data", places::kBlockData),
                    cut("before the block check", places::kBlockCheckStart),
                    cut("in the block check", places::kBlockCheckStart + 4), cut("before the index", places::kIndexStart),
                    cut("in the index", places::kIndexStart + 3), cut("before the footer", places::kFooter),
                    cut("last byte missing", places::kSize - 1)),
    [](const auto& row) { return "row" + std::to_string(row.index); });

INSTANTIATE_TEST_SUITE_P(
    Foreign, XzRefusalTest,
    testing::Values(stream("dictionary-128mib", kUnsupported), stream("check-none", kUnsupported),
                    stream("arm64-start-offset-2", kUnsupported),
                    stream("two-streams", kDamaged), stream("stream-padding", kDamaged),
                    stream("trailing-byte", kDamaged)),
    [](const auto& row) { return "row" + std::to_string(row.index); });

// Split blocks whose check is the CRC64 of the code a lenient decoder would
// give: the coder's own checks refuse them (every stream used up, the
// range coder starting as one does, whole targets), and sizes no block can
// hold are refused before their memory is taken.
INSTANTIATE_TEST_SUITE_P(
    X86SplitDamaged, XzRefusalTest,
    testing::Values(stream("split-call-stream-with-a-target-more", kDamaged),
                    stream("split-coder-with-a-byte-more", kDamaged),
                    stream("split-coder-not-starting-with-zero", kDamaged),
                    stream("split-jump-stream-one-target-short", kDamaged),
                    stream("split-sizes-not-targets", kDamaged), stream("split-sizes-past-the-data", kDamaged),
                    stream("split-sizes-too-large", kUnsupported),
                    stream("split-properties-of-eleven-bytes", kUnsupported)),
    [](const auto& row) { return "row" + std::to_string(row.index); });

// A cut anywhere after the magic, in a stream of joined blocks that record
// their sizes, is told as a cut and not as damage.
TEST(XzCutTest, EveryCutIsToldAsCutShort) {
  const std::string whole = fixtures::stream("small-joined");
  ASSERT_GT(whole.size(), kXzMagic.size());
  for (std::size_t size = kXzMagic.size(); size < whole.size(); ++size) {
    FakePlatform platform;
    const std::optional<StagingFailure> failed = stage(platform, whole.substr(0, size));
    ASSERT_NE(failed, std::nullopt) << "cut to " << size << " bytes";
    EXPECT_EQ(failed->text, kCutShort) << "cut to " << size << " bytes";
  }
}

// ---- the other side: the file ----------------------------------------------

TEST(StagedFileTest, WriteFailingMidwayIsAWriteFailure) {
  FakePlatform platform;
  platform.writeFailures[kPath] = {"write file " + kPath + ": There is not enough space on the disk.",
                                   kXzPieceSize + kXzPieceSize / 2};
  const std::optional<StagingFailure> failed = stage(platform, fixtures::stream("one-block-crc64"));
  ASSERT_NE(failed, std::nullopt);
  EXPECT_EQ(failed->step, StagingStep::kWrite);
  EXPECT_EQ(failed->text, "write file " + kPath + ": There is not enough space on the disk.");
  EXPECT_EQ(platform.pieces[kPath], std::vector<std::size_t>{kXzPieceSize}) << "decoding goes on after the failure";
}

TEST(StagedFileTest, FileThatCannotBeCreatedIsAWriteFailure) {
  FakePlatform platform;
  platform.writeFailures[kPath] = {"create file " + kPath + ": Access is denied."};
  const std::optional<StagingFailure> failed = stage(platform, fixtures::stream("small-joined"));
  ASSERT_NE(failed, std::nullopt);
  EXPECT_EQ(failed->step, StagingStep::kWrite);
  EXPECT_EQ(failed->text, "create file " + kPath + ": Access is denied.");
}

TEST(StagedFileTest, MissingFileIsTheStoresReadFailure) {
  FakePlatform platform;
  platform.assets.erase("payload.zip");
  const std::optional<StagingFailure> failed = stageAsset(platform, platform, "payload.zip", kPath);
  ASSERT_NE(failed, std::nullopt);
  EXPECT_EQ(failed->step, StagingStep::kRead);
  EXPECT_EQ(failed->text, "find resource payload.zip: not found");
  EXPECT_TRUE(platform.log.empty()) << "no file is created for a file that is not carried";
}

}  // namespace
}  // namespace installer
