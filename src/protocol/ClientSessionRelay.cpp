// Passing an origin's answer back to the browser: a game page held whole for the page handler,
// anything else streamed as it arrives (and copied into the image cache when it is a picture).
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "protocol/BodyDecoder.h"
#include "protocol/ClientSessionState.h"
#include "protocol/HttpHeads.h"
#include "protocol/Library.h"
#include "protocol/SpareBlocks.h"

namespace qv::wire {

namespace {

// Removes every NUL byte of data[0, size) and answers the new size; pages rarely hold one, so
// the common case is a single scan.
size_t StripNul(char* data, size_t size) {
    char* first = static_cast<char*>(std::memchr(data, '\0', size));
    if (!first) return size;
    char* out = first;
    const char* end = data + size;
    for (const char* in = first; in < end;) {
        const char* nul = static_cast<const char*>(std::memchr(in, '\0', static_cast<size_t>(end - in)));
        const char* stop = nul ? nul : end;
        std::memmove(out, in, static_cast<size_t>(stop - in));
        out += stop - in;
        in = nul ? nul + 1 : end;
    }
    return static_cast<size_t>(out - data);
}

// Starts head afresh with "HTTP/1.1 <status> <reason>": the origin's reason, or the usual one
// when it gave none.
void AppendStatusLine(std::string& head, const http::response<http::buffer_body>& res) {
    char digits[8];
    const auto end = std::to_chars(digits, digits + sizeof digits, res.result_int()).ptr;
    head.assign("HTTP/1.1 ").append(digits, end).append(" ");
    head.append(res.reason().empty() ? std::string_view(http::obsolete_reason(res.result())) : res.reason());
    head.append("\r\n");
}

}  // namespace

asio::awaitable<bool> ClientSession::State::RelayHeld(http::response_parser<http::buffer_body>& rp, int kind,
                                                      bool keepAlive) {
    const size_t maxBytes = static_cast<size_t>(std::max<int64_t>(library.maxPageBytes.load(), 1));
    // The whole page must arrive within its time, however slowly each piece trickles in.
    holding = true;
    holdDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(library.maxPageSeconds.load());
    // The watchdog sleeps until the deadline it last saw: wake it to see the earlier one, unless
    // it wakes before that anyway (the usual case: the hold time is no shorter than a read's).
    ExpiresAfter(kIoTimeout);
    if (watchdog.expiry() > holdDeadline) watchdog.cancel();
    struct HoldEnd {
        State& s;
        ~HoldEnd() { s.holding = false; }
    } holdEnd{*this};
    auto incomplete = [&]() -> asio::awaitable<bool> {
        // Nothing has reached the browser yet: it gets an error, never half a page.
        DropUpstream();
        holding = false;
        co_return co_await SendRaw(PlainAnswer(502, "Bad Gateway", "The page arrived incomplete.\n", false), false);
    };

    // The connection keeps its page storage between requests: no fresh large block per page.
    page.size = 0;
    const auto length = rp.content_length();
    if (length) page.Prepare(static_cast<size_t>(std::min<uint64_t>(*length, maxBytes)) + 1);
    beast::error_code ec;
    const bool direct = length && !rp.chunked() && *length < page.capacity;
    if (direct) {
        // A body of known length goes straight from the socket into the page: no pass through
        // the parser's buffer, and each read takes all that has arrived.
        const size_t total = static_cast<size_t>(*length);
        const size_t buffered = std::min(total, upstreamBuffer.size());
        asio::buffer_copy(asio::buffer(page.bytes.get(), buffered), upstreamBuffer.data());
        upstreamBuffer.consume(buffered);
        page.size = buffered;
        while (page.size < total) {
            const auto room = asio::buffer(page.bytes.get() + page.size, total - page.size);
            size_t n = upstream->read_some(room, ec);
            if (WouldBlock(ec)) {
                ExpiresAfter(kIoTimeout);
                ec = {};
                n = co_await upstream->async_read_some(room, Tok(ec));
            }
            if (ec) co_return co_await incomplete();
            page.size += n;
        }
    }
    while (!direct && !rp.is_done()) {
        // A body of unknown length that outgrows the limit cannot be passed on any more.
        if (page.size >= maxBytes) co_return co_await incomplete();
        // Whatever room is left (the whole announced length was reserved), else a new chunk.
        if (page.capacity - page.size < 4096) page.Prepare(std::min(kRelayChunk, maxBytes + 1 - page.size), maxBytes + 1);
        const size_t room = std::min(page.capacity - page.size, maxBytes + 1 - page.size);
        rp.get().body().data = page.bytes.get() + page.size;
        rp.get().body().size = room;
        ExpiresAfter(kIoTimeout);
        co_await http::async_read(*upstream, upstreamBuffer, rp, Tok(ec));
        if (ec == http::error::need_buffer) ec = {};
        if (ec) co_return co_await incomplete();
        page.size += room - rp.get().body().size;
    }
    holding = false;
    library.NotePageBytes(static_cast<int64_t>(page.capacity));
    const bool upstreamKeep = rp.keep_alive();
    auto& res = rp.get();

    bool decoded = true;
    const std::string coding(res[http::field::content_encoding]);
    if (!BodyDecoder::IsIdentity(coding)) {
        // Unpacked no further than the limit: a page that unpacks to more is served as received.
        if (auto plain = BodyDecoder::Decode(coding, page.View(), maxBytes)) {
            page.Assign(*plain);
            library.NotePageBytes(static_cast<int64_t>(page.capacity + plain->capacity()));
            res.erase(http::field::content_encoding);
        } else {
            decoded = false;  // served as received; the handler cannot read it
        }
    }
    // The handler's block is served as it is and, once written, kept for the next page.
    std::unique_ptr<char, decltype(&SpareBlocks::GiveBack)> block(nullptr, &SpareBlocks::GiveBack);
    std::string_view text = page.View();
    if (PageHandler handler = library.pageHandler.load(); handler && decoded) {
        page.size = StripNul(page.bytes.get(), page.size);
        text = page.View();
        char* result = nullptr;
        int32_t size = static_cast<int32_t>(page.size);
        try {
            handler(kind, page.CString(), &result, &size);
        } catch (...) {
            library.LogSwallowed("the page handler");
            size = 0;
        }
        if (size > 0 && result) {
            block.reset(result);
            text = std::string_view(result, static_cast<size_t>(size));
        }
    }

    std::string& head = answerHead;
    AppendStatusLine(head, res);
    const auto tokens = ConnectionTokens(res.base());
    for (const auto& f : res.base()) {
        if (IsHopByHop(f.name_string(), tokens) || f.name() == http::field::transfer_encoding ||
            f.name() == http::field::content_length)
            continue;
        AppendField(head, f.name_string(), f.value());
    }
    AppendField(head, "Content-Length", std::to_string(text.size()));
    if (!keepAlive) head += "Connection: close\r\n";
    head += "\r\n";
    if (!upstreamKeep) DropUpstream();
    ExpiresAfter(kIoTimeout);
    const std::array<asio::const_buffer, 2> buffers = {asio::buffer(head), asio::buffer(text.data(), text.size())};
    ec = co_await WriteNow(client, buffers);
    page.Trim(kKeptPageCapacity);
    co_return !ec && keepAlive;
}

asio::awaitable<bool> ClientSession::State::RelayStream(http::response_parser<http::buffer_body>& rp,
                                                        bool bodyless, const std::string& cacheKey,
                                                        int requestVersion, bool keepAlive) {
    auto& res = rp.get();
    const unsigned status = res.result_int();
    // Names first: erasing invalidates the views into the Connection field.
    std::vector<std::string> drop;
    const auto tokens = ConnectionTokens(res.base());
    for (const auto& f : res.base())
        if (IsHopByHop(f.name_string(), tokens)) drop.emplace_back(f.name_string());
    for (const auto& name : drop) res.erase(name);
    if (!bodyless && !rp.is_done() && !rp.chunked() && !rp.content_length()) {
        // The body ends when the origin closes: re-frame it so the browser connection can stay.
        if (requestVersion >= 11)
            res.chunked(true);
        else
            keepAlive = false;
    }
    res.version(11);
    res.keep_alive(keepAlive);

    beast::error_code ec;
    http::serializer<false, http::buffer_body> sr{res};
    if (bodyless) {
        ExpiresAfter(kIoTimeout);
        co_await http::async_write_header(client, sr, Tok(ec));
        if (ec || !rp.is_done() || !rp.keep_alive()) DropUpstream();
        co_return !ec && keepAlive;
    }
    // The header goes out together with the first piece of the body: one send, and one
    // wake-up of the browser, for a small answer.
    // A body that goes on as it comes (not re-chunked) needs no serializer: the header is
    // written out once, the same bytes the serializer would give, and the pieces follow it.
    const bool plain = !res.chunked();
    std::string& head = answerHead;
    if (plain) {
        AppendStatusLine(head, res);
        for (const auto& f : res.base()) AppendField(head, f.name_string(), f.value());
        head.append("\r\n");
    }

    bool copying = !cacheKey.empty() && status == 200;
    std::string copy;
    bool sentAnything = false;
    do {
        if (!rp.is_done()) {
            res.body().data = relay.data();
            res.body().size = relay.size();
            ExpiresAfter(kIoTimeout);
            // Whatever has arrived goes on at once: the browser gets the answer at the origin's pace.
            ec = co_await ReadSomeNow(*upstream, upstreamBuffer, rp);
            if (ec == http::error::need_buffer) ec = {};
            if (ec) {
                DropUpstream();
                if (!sentAnything)
                    co_return co_await SendRaw(
                        PlainAnswer(502, "Bad Gateway", "The answer arrived incomplete.\n", false), false);
                co_return false;  // the browser has part of the answer: only closing tells it
            }
            const size_t got = relay.size() - res.body().size;
            // Nothing of the body yet (only framing was parsed): an empty piece would end a
            // chunked answer early, so read on.
            if (got == 0 && !rp.is_done()) continue;
            res.body().size = got;
            res.body().data = got ? relay.data() : nullptr;  // an empty piece would be framed as a chunk
            res.body().more = !rp.is_done();
            if (copying) {
                if (copy.size() + got > kMaxImageCopy) {
                    copying = false;
                    copy.clear();
                } else {
                    copy.append(relay.data(), got);
                }
                // Stored before the last bytes go out, so the image is cached once the
                // browser has it.
                if (copying && rp.is_done()) library.Cache().Store(cacheKey, copy);
            }
        } else {
            res.body().data = nullptr;
            res.body().size = 0;
            res.body().more = false;
        }
        ExpiresAfter(kIoTimeout);
        if (plain) {
            const std::array<asio::const_buffer, 2> buffers = {
                sentAnything ? asio::const_buffer() : asio::buffer(head),
                asio::buffer(res.body().data, res.body().data ? res.body().size : 0)};
            ec = co_await WriteNow(client, buffers);
            sentAnything = true;
        } else {
            ec = co_await WriteMessageNow(client, sr);
            if (ec == http::error::need_buffer) ec = {};
            sentAnything = sentAnything || sr.is_header_done();
        }
        if (ec) {
            DropUpstream();
            co_return false;
        }
    } while (!rp.is_done() && (plain || !sr.is_done()));
    if (!plain && !sr.is_done()) {
        // The last read finished the message; let the serializer write its end.
        res.body().data = nullptr;
        res.body().size = 0;
        res.body().more = false;
        ec = co_await WriteMessageNow(client, sr);
        if (ec == http::error::need_buffer) ec = {};
        if (ec) {
            DropUpstream();
            co_return false;
        }
    }
    if (!rp.keep_alive()) DropUpstream();
    co_return keepAlive;
}

}  // namespace qv::wire
