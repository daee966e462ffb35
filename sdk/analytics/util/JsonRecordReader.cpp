/*
 * Fills a record's fields straight from JSON text, without building a tree. The record's
 * reflection asks for a field by name; Take finds the value, a typed reader converts it, and
 * Consumed moves the cursor past it. A stack of levels holds the position in each open object or
 * list, so EndRecord and EndList pop what BeginRecord and BeginList pushed, all between BeginRoot
 * and EndRoot. The first malformed spot ends the reading, while a well-formed value of the wrong
 * type is noted by its path, skipped, and leaves its field as it was.
 */
#include "sdk/analytics/util/JsonRecordReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blush {

namespace {

// Bounds the recursion of Skip, counted from the value being skipped. Records and lists opened by
// reflection are not included.
constexpr int kMaxDepth = 128;

// Bytes that end a plain run inside a JSON string: the quote, the backslash, control bytes.
constexpr std::array<bool, 256> kStringStop = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}();

// The first byte from `p` on that is a quote, a backslash or a control byte, or `end`; eight
// bytes at a time where it can.
const char* FindStringStop(const char* p, const char* end) {
    // Only in little-endian order is the word's lowest byte the first byte of the text, which the
    // trailing-zero count relies on; otherwise the table loop does all the work.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        while (end - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, sizeof word);
            // A byte flags when it is zero after the XOR, or below 0x20; the lowest flag is exact.
            const std::uint64_t quote = word ^ (kOnes * '"');
            const std::uint64_t backslash = word ^ (kOnes * '\\');
            // Subtraction borrows from the next byte, so flags above the first real one may be
            // false. The `& ~` terms drop bytes of 0x80 and above, letting UTF-8 pass.
            const std::uint64_t flags = (((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) |
                                         ((word - kOnes * 0x20) & ~word)) &
                                        kHighs;
            // A flag is bit 7 of its byte: in `abc"defg` the quote is byte 3, its flag is bit 31,
            // and 31 >> 3 gives 3.
            if (flags != 0) return p + (std::countr_zero(flags) >> 3);
            p += 8;
        }
    }
    while (p < end && !kStringStop[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

#if defined(__SSE2__)
// The bits of a 64-byte block whose byte is escaped by the backslash run before it (a run of
// odd length). `carry` says whether the block's first byte is escaped, and on return whether
// the next block's is. Adding a run's start bit to the mask carries to the bit just past the
// run; the run's length is odd when that bit's parity differs from the start's.
std::uint64_t EscapedBits(std::uint64_t backslashes, bool& carry) {
    // Marks the even positions. One backslash at bit 2 makes the sum set bit 3, an odd position,
    // so byte 3 is escaped; two at bits 2 and 3 make it set bit 4, an even one, so byte 4 is not.
    constexpr std::uint64_t kEven = 0x5555555555555555ULL;
    const std::uint64_t carried = carry ? 1 : 0;
    // A backslash that is itself escaped from the previous block starts no run.
    backslashes &= ~carried;
    const std::uint64_t starts = backslashes & ~(backslashes << 1);
    const std::uint64_t afterEven = (backslashes + (starts & kEven)) & ~backslashes;
    std::uint64_t sumOdd = 0;
    // A run from an odd position that reaches bit 63 has odd length, so this overflow is exactly
    // the carry. One from an even position has even length there and needs none.
    carry = __builtin_add_overflow(backslashes, starts & ~kEven, &sumOdd);
    const std::uint64_t afterOdd = sumOdd & ~backslashes;
    return (afterEven & ~kEven) | (afterOdd & kEven) | carried;
}

// Bit i of the result is set when p[i] equals `wanted`. The caller must make sure that 64 bytes
// are readable; the loads are unaligned, so p may sit anywhere in the text.
std::uint64_t ByteMask(const char* p, char wanted) {
    const __m128i needle = _mm_set1_epi8(wanted);
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, needle)));
        mask |= static_cast<std::uint64_t>(bits) << (16 * i);
    }
    return mask;
}
#endif

// The closing quote of a text whose content starts at `p`, judged by quotes and backslashes
// alone (the strict reader checks the rest); nullptr when there is none.
const char* FindClosingQuote(const char* p, const char* end) {
    // Starts false, so `p` must not itself be an escaped byte. The flag passes from block to block
    // and on into the byte loop, keeping a backslash at a block's end in force for the next byte.
    bool escaped = false;
#if defined(__SSE2__)
    while (end - p >= 64) {
        const std::uint64_t quotes = ByteMask(p, '"') & ~EscapedBits(ByteMask(p, '\\'), escaped);
        if (quotes != 0) return p + std::countr_zero(quotes);
        p += 64;
    }
#endif
    for (; p < end; ++p) {
        if (escaped) {
            escaped = false;
        } else if (*p == '\\') {
            escaped = true;
        } else if (*p == '"') {
            return p;
        }
    }
    return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes the code point as UTF-8 at `w`; returns the end.
char* EncodeUtf8(char* w, std::uint32_t code) {
    // The caller provides the room, up to four bytes. 0xE9 takes the second form: 0xC0 | 0x03 and
    // 0x80 | 0x29, the bytes C3 A9.
    if (code < 0x80) {
        *w++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *w++ = static_cast<char>(0xC0 | (code >> 6));
        *w++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (code >> 12));
        *w++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (code >> 18));
        *w++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return w;
}

// The JSON kind of the value starting with `c`, for error lines.
const char* KindOf(char c) {
    switch (c) {
        case '"': return "a text";
        case '{': return "an object";
        case '[': return "a list";
        case 't':
        case 'f': return "a boolean";
        case 'n': return "null";
        default: return "a number";
    }
}

bool StartsWith(const char* p, const char* end, std::string_view word) {
    // The length comes first so that memcmp stays inside the text. A longer word such as `trueish`
    // also matches; the separator check after the value rejects it.
    return static_cast<std::size_t>(end - p) >= word.size() && std::memcmp(p, word.data(), word.size()) == 0;
}

}  // namespace

// Keeps pointers into `text`, not a copy, so its bytes must outlive the reader.
JsonRecordReader::JsonRecordReader(std::string_view text)
    : Fields(Mode::Read), _begin(text.data()), _end(text.data() + text.size()) {
    _levels.reserve(8);
}

// With a wrapper name the root must be a list, which the record then sees as its field of that
// name; an empty name gives the same reader as above.
JsonRecordReader::JsonRecordReader(std::string_view text, std::string_view wrapperMember)
    : JsonRecordReader(text) {
    _wrapperMember = wrapperMember;
}

// ---- Scanning -----------------------------------------------------------------------------

const char* JsonRecordReader::Fail(const char* at, std::string_view what) {
    // The first error is kept, so callers may add a broader message on the way back without hiding
    // the precise one. The null result lets them write `return Fail(...)`.
    if (_error.empty()) {
        _error = "malformed JSON at offset " + std::to_string(at - _begin) + ": " + std::string(what);
    }
    return nullptr;
}

const char* JsonRecordReader::Ws(const char* p) const {
    while (p < _end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    return p;
}

// Takes `p` at the opening quote and returns the position just past the closing one. With Store
// false the escapes are checked but nothing is written, and `out` may be null.
template <bool Store>
const char* JsonRecordReader::String(const char* p, std::string* out) {
    const char* start = p + 1;  // after the opening quote
    p = FindStringStop(start, _end);
    if (p < _end && *p == '"') {
        if constexpr (Store) out->assign(start, p);
        return p + 1;
    }
    if (p >= _end) return Fail(p, "a text without its closing quote");
    if (*p != '\\') return Fail(p, "a control character inside a text");
    // Escapes: decode into room for the whole (undecoded) text, then trim.
    const char* close = FindClosingQuote(p, _end);
    if (!close) return Fail(p, "a text without its closing quote");
    char* w = nullptr;
    if constexpr (Store) {
        out->resize(static_cast<std::size_t>(close - start));
        w = out->data() + (p - start);
        std::memcpy(out->data(), start, static_cast<std::size_t>(p - start));
    }
    while (p < close) {
        const char c = *p;
        if (c != '\\') {
            // The fast scan stopped at the first escape, so the bytes after it have not been
            // checked for control characters yet.
            if (static_cast<unsigned char>(c) < 0x20) return Fail(p, "a control character inside a text");
            if constexpr (Store) *w++ = c;
            ++p;
            continue;
        }
        // p[1] lies before `close`: a quote right after this backslash would be escaped and so
        // would not be the closing one.
        const char escape = p[1];
        p += 2;
        char plain = 0;
        switch (escape) {
            case '"': plain = '"'; break;
            case '\\': plain = '\\'; break;
            case '/': plain = '/'; break;
            case 'b': plain = '\b'; break;
            case 'f': plain = '\f'; break;
            case 'n': plain = '\n'; break;
            case 'r': plain = '\r'; break;
            case 't': plain = '\t'; break;
            case 'u': {
                std::uint32_t code = 0;
                // Measured against `close`, not _end, so digits cannot be taken from beyond the
                // closing quote. p - 2 reports the backslash.
                if (close - p < 4 || !Hex4(p, code)) return Fail(p - 2, "a \\u escape without four hex digits");
                p += 4;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (close - p >= 6 && p[0] == '\\' && p[1] == 'u' && Hex4(p + 2, low) && low >= 0xDC00 &&
                        low <= 0xDFFF) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        p += 6;
                    } else {
                        code = 0xFFFD;
                    }
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    code = 0xFFFD;
                }
                // UTF-8 is never longer than the escape it replaces.
                if constexpr (Store) w = EncodeUtf8(w, code);
                // The bytes are already written; going on would add the zero in `plain`.
                continue;
            }
            default: return Fail(p - 2, "an unknown escape in a text");
        }
        if constexpr (Store) *w++ = plain;
    }
    // Cuts the unused tail: `a\nb` takes four bytes in the text and three here.
    if constexpr (Store) out->resize(static_cast<std::size_t>(w - out->data()));
    return close + 1;
}

bool JsonRecordReader::Hex4(const char* at, std::uint32_t& code) const {
    if (_end - at < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(at[i]);
        if (digit < 0) return false;
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Finds the extent of a number by JSON's grammar, without converting it. False comes with an error
// when a number breaks off, as in `-` or `1.`, and without one when none starts here; callers ask
// Failed() to tell them apart.
bool JsonRecordReader::Number(const char* p, NumberToken& token) {
    const char* q = p;
    if (q < _end && *q == '-') ++q;
    if (q >= _end || !IsDigit(*q)) {
        if (q != p) Fail(p, "a '-' without digits");
        return false;
    }
    // A leading zero stands alone. In `012` the token ends after the 0, and the separator check
    // after the value refuses the 1.
    if (*q == '0') {
        ++q;
    } else {
        while (q < _end && IsDigit(*q)) ++q;
    }
    token.integral = true;
    if (q < _end && *q == '.') {
        ++q;
        if (q >= _end || !IsDigit(*q)) return Fail(q, "a number without digits after its '.'"), false;
        while (q < _end && IsDigit(*q)) ++q;
        token.integral = false;
    }
    if (q < _end && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < _end && (*q == '+' || *q == '-')) ++q;
        if (q >= _end || !IsDigit(*q)) return Fail(q, "a number without digits in its exponent"), false;
        while (q < _end && IsDigit(*q)) ++q;
        // An exponent clears the flag even for a whole value such as `1e3`; Integer handles that
        // form apart.
        token.integral = false;
    }
    token.end = q;
    return true;
}

// Checks one complete value strictly and returns the position after it. Nested values add one to
// `depth`, and a failure inside returns null all the way up.
const char* JsonRecordReader::Skip(const char* p, int depth) {
    if (p >= _end) return Fail(p, "the text ends where a value was expected");
    if (depth > kMaxDepth) return Fail(p, "values nested too deeply");
    switch (*p) {
        case '"': return String<false>(p, nullptr);
        case '{': {
            p = Ws(p + 1);
            if (p < _end && *p == '}') return p + 1;
            for (;;) {
                if (p >= _end || *p != '"') return Fail(p, "expected a member name");
                p = String<false>(p, nullptr);
                if (!p) return nullptr;
                p = Ws(p);
                if (p >= _end || *p != ':') return Fail(p, "expected ':' after a member name");
                p = Skip(Ws(p + 1), depth + 1);
                if (!p) return nullptr;
                p = Ws(p);
                if (p < _end && *p == ',') {
                    // A '}' here fails at the top of the loop, which wants a quote, so a trailing
                    // comma is refused.
                    p = Ws(p + 1);
                    continue;
                }
                if (p < _end && *p == '}') return p + 1;
                return Fail(p, "expected ',' or '}' in an object");
            }
        }
        case '[': {
            p = Ws(p + 1);
            if (p < _end && *p == ']') return p + 1;
            for (;;) {
                p = Skip(p, depth + 1);
                if (!p) return nullptr;
                p = Ws(p);
                if (p < _end && *p == ',') {
                    p = Ws(p + 1);
                    continue;
                }
                if (p < _end && *p == ']') return p + 1;
                return Fail(p, "expected ',' or ']' in a list");
            }
        }
        case 't': return StartsWith(p, _end, "true") ? p + 4 : Fail(p, "an unknown word");
        case 'f': return StartsWith(p, _end, "false") ? p + 5 : Fail(p, "an unknown word");
        case 'n': return StartsWith(p, _end, "null") ? p + 4 : Fail(p, "an unknown word");
        default: {
            NumberToken token;
            if (Number(p, token)) return token.end;
            // Kept only when Number recorded nothing itself, since the first message wins.
            return Fail(p, "an unexpected character");
        }
    }
}

// Finds the end of a value by its brackets and quotes alone; the elements it passes are read
// strictly afterwards.
const char* JsonRecordReader::FastSkip(const char* p) {
    auto skipString = [&](const char* q) -> const char* {
        const char* quote = FindClosingQuote(q + 1, _end);
        return quote ? quote + 1 : nullptr;
    };
    if (p >= _end) return Fail(p, "the text ends where a value was expected");
    if (*p == '"') {
        const char* after = skipString(p);
        return after ? after : Fail(p, "a text without its closing quote");
    }
    if (*p == '{' || *p == '[') {
        // One counter serves both bracket kinds, so `[}` passes here and is left to the strict
        // reading.
        int depth = 0;
        for (const char* q = p; q < _end;) {
            const char c = *q;
            if (c == '"') {
                q = skipString(q);
                if (!q) break;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0) return q + 1;
            }
            ++q;
        }
        return Fail(p, "an object or list without its closing bracket");
    }
    // If a separator already stands at p, as in `[,1]`, the result is p itself and the empty place
    // counts as an element; the strict reading refuses it.
    const char* q = p;
    while (q < _end && *q != ',' && *q != ']' && *q != '}' && *q != ' ' && *q != '\n' && *q != '\r' && *q != '\t') ++q;
    return q;
}

// Gives BeginList its count before the elements are read, at the price of a second pass. `p` must
// be at the '['. A failure returns 0 like an empty list, so the caller has to ask Failed().
std::size_t JsonRecordReader::CountElements(const char* p) {
    p = Ws(p + 1);
    if (p < _end && *p == ']') return 0;
    std::size_t count = 0;
    for (;;) {
        p = FastSkip(p);
        if (!p) return 0;
        ++count;
        p = Ws(p);
        if (p < _end && *p == ',') {
            p = Ws(p + 1);
            continue;
        }
        if (p < _end && *p == ']') return count;
        Fail(p, "expected ',' or ']' in a list");
        return 0;
    }
}

// ---- Members ------------------------------------------------------------------------------

const char* JsonRecordReader::MemberHead(const char* p, std::string_view& key) {
    // On success the returned position holds the first byte of the value and lies inside the text,
    // so callers may dereference a non-null result.
    if (p >= _end || *p != '"') return Fail(p, "expected a member name");
    const char* start = p + 1;
    const char* q = FindStringStop(start, _end);
    if (q < _end && *q == '"') {
        key = std::string_view(start, static_cast<std::size_t>(q - start));
        p = q + 1;
    } else {
        // An escaped or broken name goes through the full reader. `key` then views _key and holds
        // only until the next such name.
        _key.clear();
        p = String<true>(p, &_key);
        if (!p) return nullptr;
        key = _key;
    }
    p = Ws(p);
    if (p >= _end || *p != ':') return Fail(p, "expected ':' after a member name");
    p = Ws(p + 1);
    if (p >= _end) return Fail(p, "the text ends where a value was expected");
    return p;
}

const char* JsonRecordReader::Take(std::string_view name) {
    // Null means absent, used up or failed, and the field keeps what it has. `advance` tells
    // Consumed whether to move the cursor past the value found. A list ignores `name` and hands
    // out its elements in turn.
    if (Failed() || _levels.empty()) return nullptr;
    Level& level = _levels.back();
    switch (level.kind) {
        case Kind::Dead: return nullptr;
        case Kind::Wrapper:
            // The wrapper's list can be taken once: Consumed then moves the cursor off `first`.
            if (name != _wrapperMember || level.cursor != level.first) return nullptr;
            level.advance = true;
            return level.first;
        case Kind::Array:
            if (level.cursor >= _end || *level.cursor == ']') return nullptr;
            ++level.index;
            level.advance = true;
            return level.cursor;
        case Kind::Object: break;
    }
    std::string_view key;
    // The member at the cursor (members in declared order), then the ones after it.
    for (const char* member = level.cursor; member < _end && *member != '}';) {
        const char* value = MemberHead(member, key);
        if (!value) return nullptr;
        if (key == name) {
            // Members passed on the way were checked by Skip and stay reachable through the second
            // search.
            level.cursor = member;
            level.advance = true;
            return value;
        }
        const char* after = Skip(value, 0);
        if (!after) return nullptr;
        after = Ws(after);
        if (after < _end && *after == ',') {
            member = Ws(after + 1);
        } else if (after < _end && *after == '}') {
            break;
        } else {
            return Fail(after, "expected ',' or '}' in an object");
        }
    }
    // The members before the cursor (declared order differs from the text's).
    for (const char* member = level.first; member < level.cursor;) {
        const char* value = MemberHead(member, key);
        if (!value) return nullptr;
        if (key == name) {
            // The cursor is already beyond this member, so Consumed must not move it back.
            level.advance = false;
            return value;
        }
        const char* after = Skip(value, 0);
        if (!after) return nullptr;
        after = Ws(after);
        member = (after < _end && *after == ',') ? Ws(after + 1) : after;
    }
    return nullptr;
}

// Moves the cursor from a value to the next member or element, or to the closing bracket, checking
// the separator between. Null is accepted, so the results of String and Skip can be passed
// unchecked.
void JsonRecordReader::Consumed(const char* valueEnd) {
    if (!valueEnd || Failed() || _levels.empty() || !_levels.back().advance) return;
    Level& level = _levels.back();
    level.advance = false;
    if (level.kind == Kind::Wrapper) {
        level.cursor = valueEnd;
        return;
    }
    const char close = level.kind == Kind::Object ? '}' : ']';
    const char* p = Ws(valueEnd);
    if (p < _end && *p == ',') {
        p = Ws(p + 1);
        // After a comma another entry has to follow, so `[1,]` fails here.
        if (p >= _end || *p == close || (level.kind == Kind::Object && *p != '"')) {
            Fail(p, level.kind == Kind::Object ? "expected a member name after ','" : "expected a value after ','");
            return;
        }
        level.cursor = p;
    } else if (p < _end && *p == close) {
        level.cursor = p;
    } else {
        Fail(p, level.kind == Kind::Object ? "expected ',' or '}' in an object" : "expected ',' or ']' in a list");
    }
}

// Passes over the members that were not asked for, so unknown names are accepted but must still be
// well formed. Returns the position after the '}'.
const char* JsonRecordReader::CloseObject(Level& level) {
    const char* p = level.cursor;
    while (p < _end && *p != '}') {
        std::string_view key;
        const char* value = MemberHead(p, key);
        if (!value) return nullptr;
        p = Skip(value, 0);
        if (!p) return nullptr;
        p = Ws(p);
        if (p < _end && *p == ',') {
            p = Ws(p + 1);
            if (p < _end && *p == '}') return Fail(p, "expected a member name after ','");
        } else if (p >= _end || *p != '}') {
            return Fail(p, "expected ',' or '}' in an object");
        }
    }
    if (p >= _end) return Fail(p, "an object without its closing '}'");
    return p + 1;
}

// Does the same for elements left unread, when the caller took fewer than the list holds.
const char* JsonRecordReader::CloseArray(Level& level) {
    const char* p = level.cursor;
    while (p < _end && *p != ']') {
        p = Skip(p, 0);
        if (!p) return nullptr;
        p = Ws(p);
        if (p < _end && *p == ',') {
            p = Ws(p + 1);
            if (p < _end && *p == ']') return Fail(p, "expected a value after ','");
        } else if (p >= _end || *p != ']') {
            return Fail(p, "expected ',' or ']' in a list");
        }
    }
    if (p >= _end) return Fail(p, "a list without its closing ']'");
    return p + 1;
}

// ---- Errors -------------------------------------------------------------------------------

std::string JsonRecordReader::Path(std::string_view name) const {
    // Needs at least one level; level 0 is the root and adds no name. With a list `items` at index
    // 2 and an element record of empty name, the field `x` gives `items[2].x`.
    std::string path;
    for (std::size_t i = 1; i < _levels.size(); ++i) {
        const Level& level = _levels[i];
        if (!path.empty() && !level.name.empty()) path += '.';
        path += level.name;
        // The last level adds its index after the loop, so it is left out here to avoid writing it
        // twice.
        if (level.kind == Kind::Array && i + 1 < _levels.size()) {
            path += '[' + std::to_string(level.index) + ']';
        }
    }
    const Level& last = _levels.back();
    if (last.kind == Kind::Array) {
        path += '[' + std::to_string(last.index) + ']';
    } else if (!name.empty()) {
        if (!path.empty()) path += '.';
        path += name;
    }
    return path;
}

// Notes the problem in _mistyped, not _error, then passes over the value so that the fields after
// it can be read. The skip is strict: a value that is also malformed becomes an error.
void JsonRecordReader::Mistyped(std::string_view name, const char* expected, const char* v) {
    _mistyped.push_back(Path(name) + ": expected " + expected + ", got " + KindOf(*v));
    Consumed(Skip(v, 0));
}

// ---- Root ---------------------------------------------------------------------------------

bool JsonRecordReader::BeginRoot() {
    const char* p = Ws(_begin);
    const char open = _wrapperMember.empty() ? '{' : '[';
    if (p >= _end || *p != open) {
        Fail(p, open == '{' ? "expected a JSON object" : "expected a JSON list");
        return false;
    }
    if (open == '[') {
        // The cursor stays on the '[' itself, because Take hands out the whole list as a value; an
        // object starts at its first member.
        _levels.push_back({Kind::Wrapper, p, p, {}, -1, false});
    } else {
        const char* first = Ws(p + 1);
        _levels.push_back({Kind::Object, first, first, {}, -1, false});
    }
    return true;
}

bool JsonRecordReader::EndRoot() {
    if (Failed() || _levels.empty()) return false;
    Level& root = _levels.front();
    const char* end = nullptr;
    if (root.kind == Kind::Object) {
        end = CloseObject(root);
    } else {
        // A wrapper list that was never taken is checked here; one that was read has its cursor
        // just after the ']'.
        end = root.cursor == root.first ? Skip(root.first, 0) : root.cursor;
    }
    _levels.clear();
    if (!end) return false;
    end = Ws(end);
    if (end != _end) Fail(end, "more text after the end of the value");
    return !Failed();
}

// ---- Values -------------------------------------------------------------------------------

template <class T>
bool JsonRecordReader::Integer(std::string_view name, const char* v, T& value) {
    NumberToken token;
    if (!Number(v, token)) {
        if (!Failed()) Mistyped(name, "a whole number", v);
        return false;
    }
    if (token.integral) {
        T parsed{};
        // Digits are parsed directly as T, since a double cannot hold all 64-bit values above
        // 2^53.
        const auto result = std::from_chars(v, token.end, parsed);
        if (result.ec == std::errc() && result.ptr == token.end) {
            value = parsed;
            Consumed(token.end);
            return true;
        }
    } else {
        double parsed = 0.0;
        const auto result = std::from_chars(v, token.end, parsed);
        // The minimum is a power of two, so its negation is exact as a double, 2147483648 for 32
        // bits. The 64-bit maximum is not, hence the half-open range.
        constexpr double kLimit = -static_cast<double>(std::numeric_limits<T>::min());
        if (result.ec == std::errc() && std::floor(parsed) == parsed && parsed >= -kLimit && parsed < kLimit) {
            value = static_cast<T>(parsed);
            Consumed(token.end);
            return true;
        }
    }
    Mistyped(name, sizeof(T) == 4 ? "a whole number of 32 bits" : "a whole number of 64 bits", v);
    return false;
}

// Besides numbers, takes the texts NaN, Infinity and -Infinity, which JSON numbers cannot express;
// another text is mistyped.
template <class T>
bool JsonRecordReader::Floating(std::string_view name, const char* v, T& value) {
    if (*v == '"') {
        std::string text;
        const char* end = String<true>(v, &text);
        if (!end) return false;
        if (text == "NaN" || text == "Infinity" || text == "-Infinity") {
            value = text == "NaN" ? std::numeric_limits<T>::quiet_NaN()
                                  : (text[0] == '-' ? -std::numeric_limits<T>::infinity()
                                                    : std::numeric_limits<T>::infinity());
            Consumed(end);
            return true;
        }
        Mistyped(name, "a number", v);
        return false;
    }
    NumberToken token;
    if (!Number(v, token)) {
        if (!Failed()) Mistyped(name, "a number", v);
        return false;
    }
    T parsed{};
    const auto result = std::from_chars(v, token.end, parsed);
    // A magnitude beyond T fails here: `1e39` fits a double but not a float, and leaves `value`
    // alone.
    if (result.ec == std::errc() && result.ptr == token.end) {
        value = parsed;
        Consumed(token.end);
        return true;
    }
    Mistyped(name, "a number within range", v);
    return false;
}

void JsonRecordReader::Field(std::string_view name, bool& value) {
    const char* v = Take(name);
    if (!v) return;
    if (StartsWith(v, _end, "true")) {
        value = true;
        Consumed(v + 4);
    } else if (StartsWith(v, _end, "false")) {
        value = false;
        Consumed(v + 5);
    } else {
        Mistyped(name, "true or false", v);
    }
}

void JsonRecordReader::Field(std::string_view name, std::int32_t& value) {
    if (const char* v = Take(name)) Integer(name, v, value);
}

void JsonRecordReader::Field(std::string_view name, std::int64_t& value) {
    if (const char* v = Take(name)) Integer(name, v, value);
}

void JsonRecordReader::Field(std::string_view name, float& value) {
    if (const char* v = Take(name)) Floating(name, v, value);
}

void JsonRecordReader::Field(std::string_view name, double& value) {
    if (const char* v = Take(name)) Floating(name, v, value);
}

// A JSON null empties the string, whereas an absent member keeps the old content, such as
// InitResponse's "NOT_TAGGED".
void JsonRecordReader::Field(std::string_view name, std::string& value) {
    const char* v = Take(name);
    if (!v) return;
    if (*v == '"') {
        value.clear();
        Consumed(String<true>(v, &value));
    } else if (StartsWith(v, _end, "null")) {
        value.clear();
        Consumed(v + 4);
    } else {
        Mistyped(name, "a text", v);
    }
}

// Reads exactly `count` numbers into a local array and copies them out at the end, so `out` is
// untouched unless the result is true. The array has room for four.
bool JsonRecordReader::NumberList(std::string_view name, float* out, int count) {
    const char* v = Take(name);
    if (!v) return false;
    const char* p = v;
    float values[4] = {};
    bool fits = *p == '[';
    p = Ws(p + 1);
    for (int i = 0; fits && i < count; ++i) {
        if (i > 0) {
            if (p >= _end || *p != ',') {
                fits = false;
                break;
            }
            p = Ws(p + 1);
        }
        NumberToken token;
        if (p >= _end || !Number(p, token)) {
            fits = false;
            break;
        }
        fits = std::from_chars(p, token.end, values[i]).ec == std::errc();
        p = Ws(token.end);
    }
    // A broken number such as `1.` is already an error; only a well-formed mismatch goes on to be
    // reported as mistyped.
    if (Failed()) return false;
    // Another number here means the list is too long: `[1,2,3]` read with count 2 stops at the
    // second comma.
    if (!fits || p >= _end || *p != ']') {
        const std::string expected = "a list of " + std::to_string(count) + " numbers";
        Mistyped(name, expected.c_str(), v);
        return false;
    }
    std::copy(values, values + count, out);
    Consumed(p + 1);
    return true;
}

void JsonRecordReader::Field(std::string_view name, Vector2& value) { NumberList(name, &value.x, 2); }

void JsonRecordReader::Field(std::string_view name, Vector3& value) { NumberList(name, &value.x, 3); }

void JsonRecordReader::Field(std::string_view name, Vector4& value) { NumberList(name, &value.x, 4); }

void JsonRecordReader::Field(std::string_view name, Quaternion& value) {
    float numbers[4];
    // `numbers` is uninitialised until NumberList returns true, hence the test.
    if (NumberList(name, numbers, 4)) value = Quaternion{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void JsonRecordReader::Field(std::string_view name, Color& value) {
    float numbers[4];
    if (NumberList(name, numbers, 4)) value = Color{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void JsonRecordReader::Field(std::string_view name, Color32& value) {
    float numbers[4];
    if (!NumberList(name, numbers, 4)) return;
    std::uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) {
        // Clamped before the narrowing, which would turn 300 into 44: 300 becomes 255, -3 becomes
        // 0, and 127.5 rounds to 128.
        bytes[i] = static_cast<std::uint8_t>(std::clamp(std::lround(numbers[i]), 0L, 255L));
    }
    value = Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

void JsonRecordReader::Field(std::string_view name, Rect& value) {
    float numbers[4];
    if (NumberList(name, numbers, 4)) value = Rect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// A text is matched with the names, letter case included; a number is taken without checking that
// a name has it. With an empty table a text is mistyped.
void JsonRecordReader::EnumField(std::string_view name, int& value, std::span<const EnumName> names) {
    const char* v = Take(name);
    if (!v) return;
    if (*v == '"' && !names.empty()) {
        std::string text;
        const char* end = String<true>(v, &text);
        if (!end) return;
        for (const EnumName& entry : names) {
            if (entry.name == text) {
                value = entry.value;
                Consumed(end);
                return;
            }
        }
        Mistyped(name, "one of the enumeration's names", v);
        return;
    }
    std::int32_t number = value;
    if (Integer(name, v, number)) value = number;
}

void JsonRecordReader::ReferenceField(std::string_view name, Ref<Object>& /*value*/, const ReferenceTarget& /*target*/) {
    // The reference stays as it was, but its value must be passed over so that the cursor reaches
    // the next member.
    if (const char* v = Take(name)) Consumed(Skip(v, 0));
}

// True opens a level that EndRecord must close. For an absent, null or mistyped record the result
// is false and no level is pushed, so EndRecord must not be called: it could close the enclosing
// one.
bool JsonRecordReader::BeginRecord(std::string_view name) {
    const char* v = Take(name);
    if (!v) return false;
    if (StartsWith(v, _end, "null")) {
        Consumed(v + 4);
        return false;
    }
    if (*v != '{') {
        Mistyped(name, "an object", v);
        return false;
    }
    const char* first = Ws(v + 1);
    // The parent's `advance` flag stays as Take left it while this level is on top, and is used
    // when EndRecord calls Consumed.
    _levels.push_back({Kind::Object, first, first, name, -1, false});
    return true;
}

void JsonRecordReader::EndRecord() {
    if (_levels.size() <= 1) return;
    // Copied, since pop_back destroys the element; popped before the call below, since Consumed
    // has to work on the parent.
    Level level = _levels.back();
    _levels.pop_back();
    if (level.kind == Kind::Dead || Failed()) return;
    Consumed(CloseObject(level));
}

// Pushes a level in every case, a dead one for an absent, null or mistyped list, so EndList must
// follow. Inside a dead level Take finds nothing. An empty list gives 0, a missing one
// kMissingList.
std::size_t JsonRecordReader::BeginList(std::string_view name, std::size_t /*currentSize*/) {
    const char* v = Take(name);
    if (v && StartsWith(v, _end, "null")) {
        // This must come before the push, because Consumed acts on the top level.
        Consumed(v + 4);
        v = nullptr;
    } else if (v && *v != '[') {
        Mistyped(name, "a list", v);
        v = nullptr;
    }
    std::size_t count = v ? CountElements(v) : kMissingList;
    // A list that cannot be counted is treated as missing.
    if (Failed()) {
        v = nullptr;
        count = kMissingList;
    }
    const char* first = v ? Ws(v + 1) : nullptr;
    _levels.push_back({v ? Kind::Array : Kind::Dead, first, first, name, -1, false});
    return count;
}

void JsonRecordReader::EndList() {
    if (_levels.size() <= 1) return;
    Level level = _levels.back();
    _levels.pop_back();
    if (level.kind == Kind::Dead || Failed()) return;
    // Elements the caller left unread are checked first, then the parent's cursor moves past the
    // list.
    Consumed(CloseArray(level));
}

}  // namespace blush
