#include "setup_rule/case_folding.h"

#include <cstdint>

namespace torvane::setup_rule {

namespace {

bool isEven(char32_t c) {
    return c % 2 == 0;
}

// In the blocks where upper and lower case alternate, the upper case letter of each pair is the
// even one (or the odd one, where `upperOdd`).
char32_t pairedLower(char32_t c, bool upperOdd = false) {
    return isEven(c) != upperOdd ? c + 1 : c;
}

char32_t folded(char32_t c) {
    if (c < 0x80) {
        return c >= U'A' && c <= U'Z' ? c + 0x20 : c;
    }
    if (c < 0x100) {
        if (c == 0xB5) {
            return 0x3BC;
        }
        return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
    }
    if (c < 0x180) {
        // İ (U+0130) and ŉ (U+0149) have no simple folding.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149) {
            return c;
        }
        if (c == 0x178) {
            return 0xFF;
        }
        if (c == 0x17F) {
            return U's';
        }
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
            return pairedLower(c, true);
        }
        return pairedLower(c);
    }
    if (c >= 0x370 && c < 0x400) {
        if (c == 0x386) {
            return 0x3AC;
        }
        if (c >= 0x388 && c <= 0x38A) {
            return c + 0x25;
        }
        if (c == 0x38C) {
            return 0x3CC;
        }
        if (c == 0x38E || c == 0x38F) {
            return c + 0x3F;
        }
        if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) {
            return c + 0x20;
        }
        if (c == 0x3C2) {
            return 0x3C3;
        }
        return c;
    }
    if (c >= 0x400 && c < 0x530) {
        if (c < 0x410) {
            return c + 0x50;
        }
        if (c < 0x430) {
            return c + 0x20;
        }
        if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || c >= 0x4D0) {
            return pairedLower(c);
        }
        if (c == 0x4C0) {
            return 0x4CF;
        }
        if (c >= 0x4C1 && c <= 0x4CE) {
            return pairedLower(c, true);
        }
        return c;
    }
    if (c >= 0x531 && c <= 0x556) {
        return c + 0x30;
    }
    if (c >= 0x1E00 && c <= 0x1EFF) {
        if (c == 0x1E9E) {
            return 0xDF;
        }
        if (c == 0x1E9B) {
            return 0x1E61;
        }
        return c <= 0x1E95 || c >= 0x1EA0 ? pairedLower(c) : c;
    }
    switch (c) {
    case 0x2126:
        return 0x3C9;
    case 0x212A:
        return U'k';
    case 0x212B:
        return 0xE5;
    default:
        break;
    }
    return c >= 0xFF21 && c <= 0xFF3A ? c + 0x20 : c;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The character starting at `text[i]` and its length in bytes; a length of 0 when the bytes there
// are no UTF-8.
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t at) {
        return static_cast<unsigned char>(text[at]);
    };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (i + length > text.size()) {
        return {0, 0};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(byte(i + k))) {
            return {0, 0};
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms and surrogates are no characters.
    const char32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        return {0, 0};
    }
    return {c, length};
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char byte = text[i];
        if (static_cast<unsigned char>(byte) < 0x80) {
            out += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 0x20) : byte;
            ++i;
            continue;
        }
        const auto [c, length] = decode(text, i);
        if (length == 0) {
            out += byte;
            ++i;
            continue;
        }
        encode(folded(c), out);
        i += length;
    }
    return out;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += isContinuation(static_cast<unsigned char>(byte)) ? 0 : 1;
    }
    return count;
}

} // namespace torvane::setup_rule
