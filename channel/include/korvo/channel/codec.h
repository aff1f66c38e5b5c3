/*
 * Turns Value trees into bytes and back, and frames method calls and their answers with the same
 * pieces. Writer appends to one buffer, Reader moves a position forward over borrowed memory, and
 * writeValue and readValue recurse through them for nested lists and maps. The two must agree on
 * type bytes, sizes and padding. A whole message goes through a single Writer or Reader, because
 * padding is counted from its first byte, envelope tag included. Malformed input raises
 * DecodeError, and leftover bytes are refused too.
 */
#pragma once
// The standard binary message codec and the method codec built on it.
//
// Wire form of a value: one type byte, then the payload. Sizes below 254 take
// one byte; up to 0xFFFF the byte 254 and two bytes; beyond, 255 and four
// bytes (little-endian). Fixed-width numbers and typed lists are aligned to
// their element size, counted from the start of the message.

#include "korvo/channel/value.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace korvo::channel {

using Bytes = std::vector<std::uint8_t>;

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {
// These numbers are the wire bytes themselves, so renumbering one breaks the exchange with a side
// built earlier. The enum is unscoped so that its values pass directly to Writer::byte and serve
// as case labels for Reader::byte.
enum Type : std::uint8_t {
    Null = 0, True = 1, False = 2, Int32 = 3, Int64 = 4, Float64 = 6, String = 7,
    Uint8List = 8, Int32List = 9, Int64List = 10, Float64List = 11, List = 12, Map = 13,
};

class Writer {
public:
    explicit Writer(Bytes &out) : m_out(out) {}
    void byte(std::uint8_t b) { m_out.push_back(b); }
    void raw(const void *p, std::size_t n)
    {
        const auto *b = static_cast<const std::uint8_t *>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    template<class T>
    void fixed(T v) { raw(&v, sizeof v); } // the targets are little-endian
    void align(std::size_t a)
    {
        // Pads with zeros up to the next multiple of a. A lone double has its type byte at offset
        // 0, seven zeros, then the number at 8 to 15; inside a success envelope the tag shifts the
        // type byte to 1 and six zeros are enough.
        while (m_out.size() % a)
            m_out.push_back(0);
    }
    void size(std::size_t n)
    {
        // The bytes 254 and 255 are markers, so a size of 253 is the last to fit in one byte. A
        // size of 254 is written as 254, 254, 0, and 300 as 254, 44, 1.
        if (n < 254) {
            byte(static_cast<std::uint8_t>(n));
        } else if (n <= 0xFFFF) {
            byte(254);
            fixed(static_cast<std::uint16_t>(n));
        } else {
            byte(255);
            fixed(static_cast<std::uint32_t>(n));
        }
    }

private:
    Bytes &m_out;
};

// Reads borrowed memory, so the bytes must stay alive as long as the reader. m_pos never passes
// m_size, because need() is checked before each advance.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}
    [[nodiscard]] bool atEnd() const { return m_pos == m_size; }
    std::uint8_t byte()
    {
        need(1);
        return m_data[m_pos++];
    }
    void raw(void *p, std::size_t n)
    {
        need(n);
        if (n == 0)
            return; // an empty list's data() may be null, which memcpy must not get
        std::memcpy(p, m_data + m_pos, n);
        m_pos += n;
    }
    template<class T>
    T fixed()
    {
        // Copied out with memcpy, so the input buffer itself may start at any address.
        T v;
        raw(&v, sizeof v);
        return v;
    }
    void align(std::size_t a)
    {
        // The outer modulo turns a full step into none: with a = 8, position 9 gives 7 and moves
        // to 16, while position 16 gives 8 % 8 = 0 and stays. The padding bytes are skipped
        // without looking at their content.
        const std::size_t pad = (a - m_pos % a) % a;
        need(pad);
        m_pos += pad;
    }
    std::size_t size()
    {
        const std::uint8_t b = byte();
        if (b < 254)
            return b;
        if (b == 254)
            return fixed<std::uint16_t>();
        return fixed<std::uint32_t>();
    }
    void need(std::size_t n) const
    {
        // Compared by subtraction, which cannot wrap because m_pos is at most m_size; m_pos + n
        // could overflow for a huge n.
        if (n > m_size - m_pos)
            throw DecodeError("message ends early");
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

template<class T>
void writeTyped(Writer &w, Type t, const std::vector<T> &v)
{
    w.byte(t);
    w.size(v.size());
    // Padding comes after the size and is written for empty lists too, as readTyped expects. Two
    // int32 values at the start of a message give type at 0, size at 1, zeros at 2 and 3, and
    // elements from 4 to 11.
    if constexpr (sizeof(T) > 1)
        w.align(sizeof(T));
    w.raw(v.data(), v.size() * sizeof(T));
}

template<class T>
std::vector<T> readTyped(Reader &r)
{
    const std::size_t n = r.size();
    if constexpr (sizeof(T) > 1)
        r.align(sizeof(T));
    // Checked before the vector is created, so a wrong size raises DecodeError instead of a large
    // allocation.
    r.need(n * sizeof(T));
    std::vector<T> v(n);
    r.raw(v.data(), n * sizeof(T));
    return v;
}

inline void writeValue(Writer &w, const Value &value)
{
    std::visit(
        [&w](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            // The chain has no final else: an alternative added to Value::Storage without a branch
            // here would write nothing at all, not even a type byte, and put the reader out of
            // step.
            if constexpr (std::is_same_v<T, std::monostate>) {
                w.byte(Null);
            } else if constexpr (std::is_same_v<T, bool>) {
                w.byte(v ? True : False);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                // Int32 and Int64 follow their type byte without padding; among the single numbers
                // only Float64 is aligned. readValue relies on the same difference.
                w.byte(Int32);
                w.fixed(v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                w.byte(Int64);
                w.fixed(v);
            } else if constexpr (std::is_same_v<T, double>) {
                w.byte(Float64);
                w.align(8);
                w.fixed(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                w.byte(String);
                w.size(v.size());
                w.raw(v.data(), v.size());
            } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
                writeTyped(w, Uint8List, v);
            } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
                writeTyped(w, Int32List, v);
            } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
                writeTyped(w, Int64List, v);
            } else if constexpr (std::is_same_v<T, std::vector<double>>) {
                writeTyped(w, Float64List, v);
            } else if constexpr (std::is_same_v<T, ValueList>) {
                w.byte(List);
                w.size(v.size());
                for (const auto &item : v)
                    writeValue(w, item);
            } else if constexpr (std::is_same_v<T, ValueMap>) {
                w.byte(Map);
                w.size(v.size());
                // Entries go out in stored order as key then value, and duplicate keys are kept.
                for (const auto &[key, item] : v) {
                    writeValue(w, key);
                    writeValue(w, item);
                }
            }
        },
        value.storage());
}

inline Value readValue(Reader &r, int depth = 0)
{
    // The outermost value has depth 0, so a value inside 64 nested lists is still read and one
    // more level throws. This bounds the recursion, and with it the stack use, on deeply nested
    // input.
    if (depth > 64)
        throw DecodeError("nesting too deep");
    switch (r.byte()) {
    case Null: return {};
    case True: return Value(true);
    case False: return Value(false);
    case Int32: return Value(r.fixed<std::int32_t>());
    case Int64: return Value(r.fixed<std::int64_t>());
    case Float64:
        r.align(8);
        return Value(r.fixed<double>());
    case String: {
        // The size counts bytes, not characters, and is checked before the string is allocated.
        const std::size_t n = r.size();
        r.need(n);
        std::string s(n, '\0');
        r.raw(s.data(), n);
        return Value(std::move(s));
    }
    case Uint8List: return Value(readTyped<std::uint8_t>(r));
    case Int32List: return Value(readTyped<std::int32_t>(r));
    case Int64List: return Value(readTyped<std::int64_t>(r));
    case Float64List: return Value(readTyped<double>(r));
    case List: {
        const std::size_t n = r.size();
        r.need(n); // each item takes at least one byte
        ValueList list;
        list.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            list.push_back(readValue(r, depth + 1));
        return Value(std::move(list));
    }
    case Map: {
        const std::size_t n = r.size();
        // A key and a value take at least one byte each, so a map claiming 3 entries with 5 bytes
        // left is refused before anything is reserved.
        r.need(n * 2);
        ValueMap map;
        map.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Key and value are read in separate statements because their order on the wire
            // matters, and the evaluation order of function arguments is not fixed.
            Value k = readValue(r, depth + 1);
            Value v = readValue(r, depth + 1);
            map.emplace_back(std::move(k), std::move(v));
        }
        return Value(std::move(map));
    }
    // The gap in the enum lands here as well: a type byte of 5 is refused.
    default: throw DecodeError("unknown type byte");
    }
}
} // namespace detail

inline Bytes encodeMessage(const Value &value)
{
    Bytes out;
    detail::Writer w(out);
    detail::writeValue(w, value);
    return out;
}

inline Value decodeMessage(const std::uint8_t *data, std::size_t size)
{
    // An empty message decodes to null, the same result as a single Null type byte.
    if (size == 0)
        return {};
    detail::Reader r(data, size);
    Value v = detail::readValue(r);
    if (!r.atEnd())
        throw DecodeError("trailing bytes");
    return v;
}

inline Value decodeMessage(const Bytes &bytes) { return decodeMessage(bytes.data(), bytes.size()); }

// ---- Method codec -------------------------------------------------------

struct MethodCall {
    std::string method;
    Value arguments;
};

struct MethodError {
    std::string code;
    std::string message;
    Value details;
};

// The answer to a method call: success with a value, or an error.
struct MethodResult {
    // Tells which of the other two members counts: value when true, error when false. The
    // factories leave the other one empty.
    bool ok = true;
    Value value;
    MethodError error;

    static MethodResult success(Value v = {}) { return {true, std::move(v), {}}; }
    static MethodResult failure(std::string code, std::string message, Value details = {})
    {
        return {false, {}, {std::move(code), std::move(message), std::move(details)}};
    }
};

// Name and arguments follow each other without a frame, through one Writer, so padding in the
// arguments depends on the length of the name.
inline Bytes encodeMethodCall(const MethodCall &call)
{
    Bytes out;
    detail::Writer w(out);
    detail::writeValue(w, Value(call.method));
    detail::writeValue(w, call.arguments);
    return out;
}

inline MethodCall decodeMethodCall(const std::uint8_t *data, std::size_t size)
{
    detail::Reader r(data, size);
    Value name = detail::readValue(r);
    // Points into name, which therefore has to live until the string is copied in the return
    // statement.
    const auto *s = name.get<std::string>();
    if (!s)
        throw DecodeError("method name is not a string");
    // A call that ends after the name is accepted and gets null arguments.
    Value args = r.atEnd() ? Value() : detail::readValue(r);
    if (!r.atEnd())
        throw DecodeError("trailing bytes");
    return {*s, std::move(args)};
}

inline Bytes encodeSuccessEnvelope(const Value &value)
{
    Bytes out;
    detail::Writer w(out);
    w.byte(0);
    detail::writeValue(w, value);
    return out;
}

inline Bytes encodeErrorEnvelope(const MethodError &error)
{
    Bytes out;
    detail::Writer w(out);
    w.byte(1);
    detail::writeValue(w, Value(error.code));
    detail::writeValue(w, Value(error.message));
    detail::writeValue(w, error.details);
    return out;
}

inline Bytes encodeEnvelope(const MethodResult &result)
{
    return result.ok ? encodeSuccessEnvelope(result.value) : encodeErrorEnvelope(result.error);
}

inline MethodResult decodeEnvelope(const std::uint8_t *data, std::size_t size)
{
    detail::Reader r(data, size);
    // Throws on empty input, so callers for whom an empty message has a meaning must test for it
    // first.
    const std::uint8_t tag = r.byte();
    if (tag == 0) {
        Value v = detail::readValue(r);
        if (!r.atEnd())
            throw DecodeError("trailing bytes");
        return MethodResult::success(std::move(v));
    }
    if (tag != 1)
        throw DecodeError("bad envelope");
    // All three parts must be present, even when the details are null. An error with code "x", an
    // empty message and no details is 1, 7, 1, 'x', 7, 0, 0.
    Value code = detail::readValue(r);
    Value message = detail::readValue(r);
    Value details = detail::readValue(r);
    if (!r.atEnd())
        throw DecodeError("trailing bytes");
    const auto *c = code.get<std::string>();
    if (!c)
        throw DecodeError("error code is not a string");
    const auto *m = message.get<std::string>();
    // Only the code must be a string; a message of another type, such as null, becomes an empty
    // string.
    return MethodResult::failure(*c, m ? *m : std::string(), std::move(details));
}

} // namespace korvo::channel
