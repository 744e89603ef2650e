#include "catalogue/link_escapes.h"

#include "text/hex_digit.h"

#include <optional>

namespace torvane {

namespace {

char16_t codeUnit(QChar c) {
    return c.unicode();
}

char16_t codeUnit(char c) {
    return static_cast<unsigned char>(c);
}

// The byte of the two hex digits at `at`, if there are two.
template <typename Text>
std::optional<int> hexPairAt(const Text& text, qsizetype at) {
    if (at + 1 >= text.size()) {
        return std::nullopt;
    }
    const std::optional<int> high = hexDigitValue(codeUnit(text[at]));
    const std::optional<int> low = hexDigitValue(codeUnit(text[at + 1]));
    if (!high || !low) {
        return std::nullopt;
    }
    return *high * 16 + *low;
}

// A byte whose escape the decoding keeps whatever surrounds it: a folder separator, a NUL, or a
// byte beyond ASCII (kept unless it belongs to a whole UTF-8 sequence, which the decoding reads).
bool isKeptByte(int byte) {
    return byte == 0x2f || byte == 0x00 || byte >= 0x80;
}

// The characters of a text from a place on. With `readEscapes`, an escape of an ASCII character
// reads as that character, as the decoding will write it.
template <typename Text>
class CharacterReader {
public:
    CharacterReader(const Text& text, qsizetype at, bool readEscapes)
        : m_text(text)
        , m_at(at)
        , m_readEscapes(readEscapes) {}

    std::optional<char16_t> next() {
        if (m_at >= m_text.size()) {
            return std::nullopt;
        }
        if (m_readEscapes && codeUnit(m_text[m_at]) == u'%') {
            if (const std::optional<int> byte = hexPairAt(m_text, m_at + 1); byte && *byte < 0x80) {
                m_at += 3;
                return char16_t(*byte);
            }
        }
        return codeUnit(m_text[m_at++]);
    }

private:
    const Text& m_text;
    qsizetype m_at;
    bool m_readEscapes;
};

// True when the reader's characters are "25" repeated any number of times then a kept byte in
// hex: a "%" just before them begins an escape kept as written.
template <typename Text>
bool startsKeptEscape(CharacterReader<Text> reader) {
    for (;;) {
        const std::optional<char16_t> high = reader.next();
        const std::optional<char16_t> low = reader.next();
        const std::optional<int> highValue = high ? hexDigitValue(*high) : std::nullopt;
        const std::optional<int> lowValue = low ? hexDigitValue(*low) : std::nullopt;
        if (!highValue || !lowValue) {
            return false;
        }
        const int byte = *highValue * 16 + *lowValue;
        if (isKeptByte(byte)) {
            return true;
        }
        if (byte != 0x25) {
            return false;
        }
    }
}

// The length of the well-formed UTF-8 sequence that `bytes` begins with, or 0.
qsizetype utf8SequenceLength(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) {
        return static_cast<unsigned char>(bytes[i]);
    };
    const unsigned char lead = byte(at);
    qsizetype length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        secondLow = lead == 0xe0 ? 0xa0 : 0x80;  // no overlong form
        secondHigh = lead == 0xed ? 0x9f : 0xbf; // no surrogate
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        secondLow = lead == 0xf0 ? 0x90 : 0x80;
        secondHigh = lead == 0xf4 ? 0x8f : 0xbf; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < secondLow || byte(at + 1) > secondHigh) {
        return 0;
    }
    for (qsizetype i = at + 2; i < at + length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

// Decodes one run of consecutive escapes starting at `start` of `text`, appending to `out`;
// returns where the run ends.
qsizetype decodeRun(const QString& text, qsizetype start, QString& out) {
    QByteArray bytes;
    qsizetype end = start;
    while (end < text.size() && text[end] == u'%') {
        const std::optional<int> byte = hexPairAt(text, end + 1);
        if (!byte) {
            break;
        }
        bytes.append(static_cast<char>(*byte));
        end += 3;
    }
    const auto keepAsWritten = [&](qsizetype index) {
        out.append(QStringView(text).sliced(start + 3 * index, 3));
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const int byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0x25) {
            if (startsKeptEscape(CharacterReader(text, start + 3 * i + 3, true))) {
                keepAsWritten(i);
            } else {
                out.append(u'%');
            }
            ++i;
        } else if (byte < 0x80) {
            if (isKeptByte(byte)) {
                keepAsWritten(i);
            } else {
                out.append(QChar(byte));
            }
            ++i;
        } else if (const qsizetype length = utf8SequenceLength(bytes, i); length > 0) {
            out.append(QString::fromUtf8(bytes.constData() + i, length));
            i += length;
        } else {
            keepAsWritten(i);
            ++i;
        }
    }
    return end;
}

// Characters a URL path holds as they are (RFC 3986's unreserved and sub-delims, ":", "@" and
// the "/" between segments).
bool isPathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("-._~!$&'()*+,;=:@/").contains(c);
}

} // namespace

QString decodeLinkEscapes(const QString& target) {
    if (!target.contains(u'%')) {
        return target;
    }
    QString decoded;
    decoded.reserve(target.size());
    for (qsizetype i = 0; i < target.size();) {
        if (target[i] == u'%' && hexPairAt(target, i + 1)) {
            i = decodeRun(target, i, decoded);
        } else if (target[i] == u'%' && startsKeptEscape(CharacterReader(target, i + 1, true))) {
            // A bare "%" that the escapes after it would join into a kept escape ("%E%39" is
            // the server's "%E9", three characters): written "%25", as a decoded "%25" there is.
            decoded.append(u"%25");
            ++i;
        } else {
            decoded.append(target[i]);
            ++i;
        }
    }
    return decoded;
}

QByteArray encodeIndexPath(QStringView path) {
    const QByteArray bytes = path.toUtf8();
    QByteArray encoded;
    encoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '%' ? startsKeptEscape(CharacterReader(bytes, i + 1, false))
                     : isPathCharacter(c)) {
            encoded.append(c);
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            encoded.append('%').append(digits[byte >> 4]).append(digits[byte & 0xf]);
        }
    }
    return encoded;
}

QUrl indexUrl(const QString& indexLink, QStringView path) {
    return QUrl(indexLink + QString::fromLatin1(encodeIndexPath(path)));
}

} // namespace torvane
