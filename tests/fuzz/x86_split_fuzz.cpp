// The x86 split filter's coder (launcher/core/x86_split_coder.c) against the
// LZMA SDK's own BCJ2 decoder (Bcj2.c), on arbitrary streams.
//
// The input is the filter's three stream sizes (reduced to what the input
// holds, the call and jump streams to whole 4-byte targets), a seed for how
// the input and the output are cut, then the call, jump and range coder
// streams and the main stream. The SDK's decoder takes all four at once; the
// coder takes them as the block decoder hands them over, the input and the
// room for output in pieces of every size. Both accept the same streams (a
// decoder that ends with every stream used up and its range coder at zero)
// and give the same bytes; the coder never gives more than the streams can
// hold, and never fails but with a data error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "property.h"

extern "C" {
#include "Bcj2.h"
#include "x86_split_coder.h"
}

namespace {

constexpr std::size_t kHead = 16;  // three sizes and the seed

void* allocate(ISzAllocPtr, size_t size) { return size > (std::size_t{64} << 20) ? nullptr : std::malloc(size); }
void release(ISzAllocPtr, void* address) { std::free(address); }
const ISzAlloc kAllocator{&allocate, &release};

std::uint32_t le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24; }

struct Decoded {
  bool accepted = false;
  std::string bytes;
};

Decoded bySdk(const std::uint8_t* small, std::uint32_t calls, std::uint32_t jumps, std::uint32_t coder,
              const std::uint8_t* main, std::size_t mainSize) {
  std::vector<Byte> out(mainSize + calls + jumps + 1);
  CBcj2Dec d;
  Bcj2Dec_Init(&d);
  d.bufs[BCJ2_STREAM_CALL] = small;
  d.lims[BCJ2_STREAM_CALL] = d.bufs[BCJ2_STREAM_JUMP] = small + calls;
  d.lims[BCJ2_STREAM_JUMP] = d.bufs[BCJ2_STREAM_RC] = small + calls + jumps;
  d.lims[BCJ2_STREAM_RC] = small + calls + jumps + coder;
  d.bufs[BCJ2_STREAM_MAIN] = main;
  d.lims[BCJ2_STREAM_MAIN] = main + mainSize;
  d.dest = out.data();
  d.destLim = out.data() + out.size();
  Decoded result;
  for (;;) {
    const Byte* before = d.dest;
    const Byte* rc = d.bufs[BCJ2_STREAM_RC];
    const Byte* code = d.bufs[BCJ2_STREAM_MAIN];
    if (Bcj2Dec_Decode(&d) != SZ_OK) return result;
    if (d.dest == before && d.bufs[BCJ2_STREAM_RC] == rc && d.bufs[BCJ2_STREAM_MAIN] == code) break;
  }
  result.accepted = d.state == BCJ2_STREAM_MAIN && Bcj2Dec_IsMaybeFinished_code(&d);
  for (int s = 0; s < BCJ2_NUM_STREAMS; ++s) result.accepted = result.accepted && d.bufs[s] == d.lims[s];
  result.bytes.assign(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(d.dest - out.data()));
  return result;
}

// Sizes of the pieces, from a seed: 1 to 64 KiB, small ones often.
class Pieces {
 public:
  explicit Pieces(std::uint32_t seed) : state_(seed | 1) {}
  std::size_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    const unsigned shift = state_ % 17;
    return 1 + (state_ >> 8) % (std::size_t{1} << shift);
  }

 private:
  std::uint32_t state_;
};

Decoded byCoder(const std::uint8_t* props, const std::uint8_t* in, std::size_t inSize, std::uint32_t seed,
                std::size_t most) {
  IStateCoder coder{};
  Decoded result;
  FUZZ_CHECK(XzX86Split_SetFromMethod(&coder, &kAllocator) == SZ_OK, "the coder is made");
  const SRes set = coder.SetProps(coder.p, props, 12, &kAllocator);
  if (set == SZ_OK) {
    coder.Init(coder.p);
    Pieces pieces(seed);
    std::size_t at = 0;
    std::vector<Byte> room(1 << 16);
    int idle = 0;
    for (;;) {
      const std::size_t offered = std::min(pieces.next(), inSize - at);
      SizeT taken = offered;
      SizeT given = std::min(pieces.next(), room.size());
      const int finished = at + offered == inSize;
      ECoderStatus status = CODER_STATUS_NOT_SPECIFIED;
      const SRes res = coder.Code2(coder.p, room.data(), &given, in + at, &taken, finished, CODER_FINISH_ANY, &status);
      if (res != SZ_OK) {
        FUZZ_CHECK(res == SZ_ERROR_DATA, "the coder fails with a data error only");
        break;
      }
      FUZZ_CHECK(taken <= offered, "the coder takes no more than it is offered");
      at += taken;
      result.bytes.append(reinterpret_cast<const char*>(room.data()), given);
      FUZZ_CHECK(result.bytes.size() <= most, "the coder gives no more than the streams hold");
      if (status == CODER_STATUS_FINISHED_WITH_MARK) {
        FUZZ_CHECK(at == inSize, "the coder finishes only once all is in");
        result.accepted = true;
        break;
      }
      idle = taken == 0 && given == 0 ? idle + 1 : 0;
      // Input and room offered over and over with nothing taken or given:
      // the coder would wait for what never comes.
      FUZZ_CHECK(idle < 64, "the coder ends once all is in");
    }
  } else {
    FUZZ_CHECK(set == SZ_ERROR_DATA || set == SZ_ERROR_MEM, "properties are refused as data or for memory");
  }
  coder.Free(coder.p, &kAllocator);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kHead) return 0;
  const std::size_t rest = size - kHead;
  const std::uint32_t calls = static_cast<std::uint32_t>(std::min<std::size_t>(le32(data), rest) & ~std::size_t{3});
  const std::uint32_t jumps =
      static_cast<std::uint32_t>(std::min<std::size_t>(le32(data + 4), rest - calls) & ~std::size_t{3});
  const std::uint32_t coderSize = static_cast<std::uint32_t>(std::min<std::size_t>(le32(data + 8), rest - calls - jumps));
  const std::uint32_t seed = le32(data + 12);
  const std::uint8_t* streams = data + kHead;
  const std::size_t small = std::size_t{calls} + jumps + coderSize;

  std::uint8_t props[12];
  for (int i = 0; i < 4; ++i) {
    props[i] = static_cast<std::uint8_t>(calls >> (8 * i));
    props[4 + i] = static_cast<std::uint8_t>(jumps >> (8 * i));
    props[8 + i] = static_cast<std::uint8_t>(coderSize >> (8 * i));
  }
  const Decoded sdk = bySdk(streams, calls, jumps, coderSize, streams + small, rest - small);
  const Decoded ours = byCoder(props, streams, rest, seed, rest);
  FUZZ_CHECK(sdk.accepted == ours.accepted, "the coder accepts what the SDK's decoder accepts");
  if (sdk.accepted) FUZZ_CHECK(sdk.bytes == ours.bytes, "the coder gives the SDK decoder's bytes");
  return 0;
}
