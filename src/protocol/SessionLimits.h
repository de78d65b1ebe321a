#pragma once
// The limits and timings of one browser connection, shared by its parts.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace qv::wire {

// Limits that keep one misbehaving peer from holding memory or a connection for ever.
inline constexpr size_t kMaxRequestHeader = 32 * 1024;
inline constexpr uint64_t kMaxRequestBody = 16 * 1024 * 1024;
inline constexpr size_t kMaxResponseHeader = 64 * 1024;
inline constexpr std::chrono::seconds kClientIdle{60};       // waiting for (the rest of) the browser's next request
inline constexpr std::chrono::seconds kConnectTimeout{10};   // resolving and connecting upstream
inline constexpr std::chrono::seconds kIoTimeout{120};       // one read or write that makes no progress
inline constexpr std::chrono::seconds kTunnelIdle{300};      // a CONNECT tunnel with no traffic either way
inline constexpr size_t kRelayChunk = 64 * 1024;
// An answer's header comes with what fits of the body; a held page reads the rest straight into
// its own storage, so the part that passes through the parser's buffer is kept small.
inline constexpr size_t kAnswerHeaderRead = 8 * 1024;
inline constexpr size_t kMaxImageCopy = 16 * 1024 * 1024;
inline constexpr size_t kKeptPageCapacity = 4 * 1024 * 1024;  // larger page storage is given back
// Answers have no size limit (boost::none misbehaves as a limit in this Beast version).
inline constexpr uint64_t kNoBodyLimit = std::numeric_limits<uint64_t>::max();

}  // namespace qv::wire
