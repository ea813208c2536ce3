#pragma once

// The one thing the application and its root helper share: names, limits and the wire
// form of their messages over the helper's Unix-domain stream socket. Plain C++, so the
// helper links nothing of the application's.
//
// A frame is a 4-byte big-endian body length followed by the body. The body is a 4-byte
// big-endian field count and that many fields, each a 4-byte big-endian length and its
// bytes. Field 0 is the message name, field 1 the request number in decimal; the rest
// are the message's arguments, integers written in decimal.
//
//   application -> helper        arguments            reply arguments
//   "run:id:withReply:"          command, run id      status, out, err
//   "cancelAllWithReply:"        -                    count
//   "cancel:withReply:"          run id               count
//   "versionWithReply:"          -                    version
//   helper -> application
//   "output:id:"                 chunk, run id        (one-way; request = the run's)
//   "reply"                      as above             (request = the request's)
//   "error"                      message              (request 0: the connection is
//                                                      closed after it)
//
// The helper writes every chunk of a run before its reply on the same stream, so no
// chunk of a run ever arrives after its result.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace HelperProtocol {

inline constexpr char serviceName[] = "com.brisvale.Plumora.Helper";
inline constexpr char installedSocketDirectory[] = "/run/com.brisvale.Plumora.Helper";
inline constexpr char installedSocketPath[] = "/run/com.brisvale.Plumora.Helper/helper.sock";
inline constexpr char adminGroup[] = "tessellon-admin";

inline constexpr char runMessage[] = "run:id:withReply:";
inline constexpr char cancelAllMessage[] = "cancelAllWithReply:";
// Stops only the command of one run, so one page never stops another page's root job.
inline constexpr char cancelMessage[] = "cancel:withReply:";
inline constexpr char versionMessage[] = "versionWithReply:";
inline constexpr char outputMessage[] = "output:id:";
inline constexpr char replyMessage[] = "reply";
inline constexpr char errorMessage[] = "error";

// Collected output of one stream of one command; beyond it the helper keeps the head and
// the tail and notes what it left out.
inline constexpr std::uint32_t maxCollectedOutput = 32u << 20;
// Largest frame the helper accepts (a command line and its run identifier).
inline constexpr std::uint32_t maxRequestFrame = 1u << 20;
// Largest frame the application accepts: a reply with both streams at their cap.
inline constexpr std::uint32_t maxReplyFrame = 2 * maxCollectedOutput + (1u << 20);
inline constexpr std::uint32_t maxFields = 16;

struct Message {
    std::string name;
    std::uint64_t request = 0;
    std::vector<std::string> args;
};

namespace detail {

inline void putU32(std::string& out, std::uint32_t v) {
    out.push_back(char((v >> 24) & 0xff));
    out.push_back(char((v >> 16) & 0xff));
    out.push_back(char((v >> 8) & 0xff));
    out.push_back(char(v & 0xff));
}

inline std::uint32_t getU32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t(u[0]) << 24) | (std::uint32_t(u[1]) << 16) | (std::uint32_t(u[2]) << 8) |
           std::uint32_t(u[3]);
}

inline void putField(std::string& out, std::string_view field) {
    putU32(out, std::uint32_t(field.size()));
    out.append(field);
}

} // namespace detail

// The whole frame, length prefix included.
inline std::string encode(const Message& m) {
    std::string body;
    detail::putU32(body, std::uint32_t(2 + m.args.size()));
    detail::putField(body, m.name);
    detail::putField(body, std::to_string(m.request));
    for (const std::string& a : m.args)
        detail::putField(body, a);
    std::string frame;
    frame.reserve(4 + body.size());
    detail::putU32(frame, std::uint32_t(body.size()));
    frame += body;
    return frame;
}

// Decimal text of a signed 32-bit integer, or false.
inline bool parseInt32(std::string_view text, std::int32_t& value) {
    if (text.empty() || text.size() > 11)
        return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative && ++i == text.size())
        return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = std::int32_t(v);
    return true;
}

enum class Take { incomplete, message, tooLarge, malformed };

// Takes the first frame out of `buffer`. `incomplete` leaves the buffer as it is;
// `tooLarge` and `malformed` mean the stream cannot be trusted any further.
inline Take take(std::string& buffer, std::uint32_t limit, Message& out) {
    if (buffer.size() < 4)
        return Take::incomplete;
    const std::uint32_t length = detail::getU32(buffer.data());
    if (length > limit)
        return Take::tooLarge;
    if (buffer.size() < 4 + std::size_t(length))
        return Take::incomplete;
    const char* p = buffer.data() + 4;
    const char* end = p + length;
    if (end - p < 4)
        return Take::malformed;
    const std::uint32_t count = detail::getU32(p);
    p += 4;
    if (count < 2 || count > maxFields)
        return Take::malformed;
    std::vector<std::string> fields;
    fields.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (end - p < 4)
            return Take::malformed;
        const std::uint32_t size = detail::getU32(p);
        p += 4;
        if (std::uint64_t(end - p) < size)
            return Take::malformed;
        fields.emplace_back(p, size);
        p += size;
    }
    if (p != end || fields[0].empty() || fields[1].empty() || fields[1].size() > 19)
        return Take::malformed;
    std::uint64_t request = 0;
    for (char c : fields[1]) {
        if (c < '0' || c > '9')
            return Take::malformed;
        request = request * 10 + std::uint64_t(c - '0');
    }
    out.name = std::move(fields[0]);
    out.request = request;
    out.args.assign(std::make_move_iterator(fields.begin() + 2), std::make_move_iterator(fields.end()));
    buffer.erase(0, 4 + std::size_t(length));
    return Take::message;
}

} // namespace HelperProtocol
