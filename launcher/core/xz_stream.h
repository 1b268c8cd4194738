#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "file_sink.h"

namespace installer {

// The first bytes of every .xz stream.
inline constexpr std::string_view kXzMagic{"\xFD" "7zXZ\0", 6};

// Decoded bytes go out in pieces of at most this size: the decoder's memory
// is its dictionary and this buffer, whatever the size of the file.
inline constexpr std::size_t kXzPieceSize = std::size_t{1} << 20;

// The largest LZMA2 dictionary a stream may ask for. The packer never uses
// more, and sizes each block's dictionary to the block, so only a block of
// more than 64 MiB asks for this much; a larger one is refused before it is
// allocated.
inline constexpr std::size_t kXzDictionaryLimit = std::size_t{96} << 20;

// True when `bytes` begins as a .xz stream does.
bool startsAsXzStream(std::string_view bytes);

enum class XzEnd {
  kDone,         // the whole stream decoded, every check matched
  kDamaged,      // a check failed, the data cannot be decoded, or more follows the stream
  kCutShort,     // the bytes end before the stream does
  kUnsupported,  // a filter, check or dictionary size this decoder does not take
  kOutOfMemory,  // the dictionary could not be allocated
  kWriteFailed,  // the sink refused a piece; `writeFailure` says why
};

struct XzDecoded {
  XzEnd end = XzEnd::kDone;
  std::string writeFailure;
};

// Decodes `stream`, which must be exactly one .xz stream (CRC32, CRC64 or
// SHA-256 check; no padding or other bytes after it), into `sink`, in order
// and in pieces of at most kXzPieceSize bytes. Each block's check is
// compared once the block is decoded, and the index against the blocks at
// the end, so bytes already handed to the sink may belong to a stream that
// turns out damaged: the caller discards what it wrote unless kDone.
// Single-threaded; allocates through the C allocator.
XzDecoded decodeXzStream(std::string_view stream, FileSink& sink);

}  // namespace installer
