/*
 * Builds gzip streams in memory with zlib, so tests can feed the unpacker every header form: a
 * file name, a comment, an extra field and a header CRC, each optional.
 */
#pragma once
// gzip bodies for tests, made with zlib, with optional header fields.

#include <zlib.h>

#include <string>

namespace qvtest {

inline std::string GzipWithHeader(const std::string& data, const char* fileName = nullptr,
                                  const char* comment = nullptr, bool extra = false, bool headerCrc = false) {
    z_stream z{};
    // Adding 16 to the 15-bit window asks zlib for a gzip wrapper instead of a zlib one.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    gz_header h{};
    // 3 is the Unix value of the gzip OS field.
    h.os = 3;
    h.name = reinterpret_cast<Bytef*>(const_cast<char*>(fileName));
    h.comment = reinterpret_cast<Bytef*>(const_cast<char*>(comment));
    static unsigned char extraBytes[] = {'Q', 'V', 2, 0, 7, 9};
    if (extra) {
        h.extra = extraBytes;
        h.extra_len = sizeof extraBytes;
    }
    h.hcrc = headerCrc ? 1 : 0;
    deflateSetHeader(&z, &h);
    // deflateBound plus 256 spare bytes lets one deflate call with Z_FINISH write the whole
    // stream. The string is then cut to total_out.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 256, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace qvtest
