// Both directions decode one code point at a time and re-encode it; anything that does not
// decode is replaced by U+FFFD and the reader moves on by one byte.
#include "engine/host/jni/modified_utf8.h"

#include <cstdint>

namespace lv::jni {
namespace {

// Text is converted by walking an index over the input: decode turns the bytes there into a code
// point and a length, and putUtf8 or put3 appends the new form. The directions differ in the
// limits they give decode and in surrogates, which are split into pairs on the way to the VM and
// joined on the way back. No state is kept between calls.
constexpr char32_t kReplacement = 0xFFFD;

// Surrogates are encoded like any other value, which toModifiedUtf8 needs for each half of a pair:
// U+D83D becomes ED A0 BD.
void put3(std::string& out, char32_t c) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
}

// Standard UTF-8 encoding of one code point (no surrogates arrive here).
void putUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put3(out, c);
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool continuation(std::string_view s, size_t i) {
    // The bounds test comes first, so a sequence cut off by the end of the text counts as
    // malformed and is not read past.
    return i < s.size() && (std::uint8_t(s[i]) & 0xC0) == 0x80;
}

// One sequence of one to `maxLength` bytes at `i`; 0 when malformed. Overlong forms are
// malformed except the two-byte NUL, which `allowTwoByteNul` accepts.
size_t decode(std::string_view s, size_t i, size_t maxLength, bool allowTwoByteNul, char32_t& c) {
    // Needs i < s.size(). The cast keeps bytes from 0x80 up positive where char is signed.
    const std::uint8_t b = std::uint8_t(s[i]);
    if (b < 0x80) {
        c = b;
        return 1;
    }
    size_t length;
    char32_t min;
    if ((b & 0xE0) == 0xC0) {
        length = 2, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (length > maxLength) return 0;
    for (size_t k = 1; k < length; ++k) {
        if (!continuation(s, i + k)) return 0;
        c = (c << 6) | (std::uint8_t(s[i + k]) & 0x3F);
    }
    // C1 81 decodes to 0x41, below the two-byte minimum 0x80, and is refused; C0 80 decodes to 0
    // and passes only with the flag.
    if (c < min && !(allowTwoByteNul && length == 2 && c == 0)) return 0;
    if (c > 0x10FFFF) return 0;
    return length;
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        size_t n = decode(utf8, i, 4, false, c);
        // An encoded surrogate has a length of 3, so all three bytes give one U+FFFD.
        if (n == 0 || isSurrogate(c)) {
            c = kReplacement;
            n = n == 0 ? 1 : n;
        }
        i += n;
        if (c == 0) {
            out += "\xC0\x80";
        } else if (c >= 0x10000) {
            // U+1F600 leaves v = 0xF600, giving the halves D83D and DE00.
            const char32_t v = c - 0x10000;
            put3(out, 0xD800 + (v >> 10));
            put3(out, 0xDC00 + (v & 0x3FF));
        } else {
            putUtf8(out, c);
        }
    }
    return out;
}

std::string fromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t i = 0; i < modified.size();) {
        char32_t c = 0;
        size_t n = decode(modified, i, 3, true, c);
        if (n == 0) {
            putUtf8(out, kReplacement);
            ++i;
            continue;
        }
        i += n;
        if (c >= 0xD800 && c <= 0xDBFF) {
            char32_t low = 0;
            const size_t m = i < modified.size() ? decode(modified, i, 3, true, low) : 0;
            // The index moves past the second sequence only when it is a low half; otherwise the
            // next pass decodes it on its own and no character is lost.
            if (m == 3 && low >= 0xDC00 && low <= 0xDFFF) {
                i += m;
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            } else {
                c = kReplacement;
            }
        } else if (isSurrogate(c)) {
            c = kReplacement;
        }
        putUtf8(out, c);
    }
    return out;
}

}  // namespace lv::jni
