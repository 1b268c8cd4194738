#include "xz_stream.h"

#include <cstdlib>

#include "7zCrc.h"
#include "Xz.h"
#include "XzCrc64.h"

namespace installer {
namespace {

// Allocation through the C allocator, refusing any one block larger than the
// dictionary limit: the dictionary is by far the largest block the decoder
// asks for, so this bounds its memory and refuses a stream that asks for
// more before any of it is committed.
struct BoundedAllocator {
  ISzAlloc calls{&allocate, &release};  // first, so the decoder's pointer is ours
  mutable bool refusedLarge = false;

  static void* allocate(ISzAllocPtr self, size_t size) {
    if (size > kXzDictionaryLimit) {
      reinterpret_cast<const BoundedAllocator*>(self)->refusedLarge = true;
      return nullptr;
    }
    return std::malloc(size);
  }
  static void release(ISzAllocPtr, void* address) { std::free(address); }
};

// The decoder's state and output buffer, released on every way out.
class Unpacker {
 public:
  explicit Unpacker(const BoundedAllocator& allocator) : output_(static_cast<Byte*>(std::malloc(kXzPieceSize))) {
    XzUnpacker_Construct(&state_, &allocator.calls);
    XzUnpacker_Init(&state_);
  }
  ~Unpacker() {
    XzUnpacker_Free(&state_);
    std::free(output_);
  }
  Unpacker(const Unpacker&) = delete;
  Unpacker& operator=(const Unpacker&) = delete;

  CXzUnpacker& state() { return state_; }
  Byte* output() { return output_; }

 private:
  CXzUnpacker state_;
  Byte* output_;
};

XzEnd endOfFailure(SRes result, const BoundedAllocator& allocator) {
  switch (result) {
    case SZ_ERROR_MEM:
      return allocator.refusedLarge ? XzEnd::kUnsupported : XzEnd::kOutOfMemory;
    case SZ_ERROR_UNSUPPORTED:
      return XzEnd::kUnsupported;
    case SZ_ERROR_INPUT_EOF:
      return XzEnd::kCutShort;
    default:  // data, check, header and index errors
      return XzEnd::kDamaged;
  }
}

// A stream without a check, or with one of the reserved kinds that the
// decoder would pass without comparing anything, could stage damaged bytes
// unnoticed; the archive's reader trusts them as they are.
bool hasUsableCheck(std::string_view stream) {
  CXzStreamFlags flags = 0;
  if (stream.size() < XZ_STREAM_HEADER_SIZE ||
      Xz_ParseHeader(&flags, reinterpret_cast<const Byte*>(stream.data())) != SZ_OK)
    return true;  // the decoder reports the header's own fault
  const unsigned check = XzFlags_GetCheckType(flags);
  return check == XZ_CHECK_CRC32 || check == XZ_CHECK_CRC64 || check == XZ_CHECK_SHA256;
}

}  // namespace

bool startsAsXzStream(std::string_view bytes) { return bytes.substr(0, kXzMagic.size()) == kXzMagic; }

XzDecoded decodeXzStream(std::string_view stream, FileSink& sink) {
  // The tables are filled once per process; filling them again is harmless.
  CrcGenerateTable();
  Crc64GenerateTable();
  if (!hasUsableCheck(stream)) return {XzEnd::kUnsupported, {}};

  BoundedAllocator allocator;
  Unpacker unpacker(allocator);
  if (!unpacker.output()) return {XzEnd::kOutOfMemory, {}};
  CXzUnpacker& state = unpacker.state();

  const Byte* input = reinterpret_cast<const Byte*>(stream.data());
  std::size_t left = stream.size();
  for (;;) {
    SizeT produced = kXzPieceSize;
    SizeT consumed = left;
    ECoderStatus status = CODER_STATUS_NOT_SPECIFIED;
    // All of the stream is at hand, so the input is finished from the start.
    const SRes result =
        XzUnpacker_Code(&state, unpacker.output(), &produced, input, &consumed, 1, CODER_FINISH_ANY, &status);
    input += consumed;
    left -= consumed;
    if (result != SZ_OK) return {endOfFailure(result, allocator), {}};
    // The decoder goes on into padding or a next stream by itself; either
    // is foreign to a carried file, and nothing of it may be written.
    if (state.numStartedStreams > 1 || (state.numFinishedStreams > 0 && state.padSize != 0))
      return {XzEnd::kDamaged, {}};

    if (produced > 0) {
      Outcome<void> written = sink.write(std::string_view(reinterpret_cast<const char*>(unpacker.output()), produced));
      if (!written) return {XzEnd::kWriteFailed, written.failure()};
    }
    if (XzUnpacker_IsStreamWasFinished(&state)) return {left == 0 ? XzEnd::kDone : XzEnd::kDamaged, {}};
    if (consumed == 0 && produced == 0) return {left == 0 ? XzEnd::kCutShort : XzEnd::kDamaged, {}};
  }
}

}  // namespace installer
