#include "text/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace torvane {

namespace {

// Text that JSON takes as it is holds no quote, backslash, control character or surrogate.
bool isPlain(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u != u'"' && u != u'\\' && !(u >= 0x7f && u <= 0x9f) && !c.isSurrogate();
}

static_assert(std::endian::native == std::endian::little,
              "four characters are read as one 64-bit word, the first in its low bits");

// True when each of the four UTF-16 units in `units` is printable ASCII other than the quote and
// the backslash. Once every unit is below 0x80, a unit's subtraction borrows from the unit above
// it only when it fails itself, so no test misses a failure.
bool arePlainAscii(std::uint64_t units) {
    constexpr std::uint64_t ones = 0x0001'0001'0001'0001;
    constexpr std::uint64_t tops = 0x8000'8000'8000'8000;
    const auto anyBelow = [](std::uint64_t word, std::uint64_t value) {
        return (word - value * ones) & tops;
    };
    const std::uint64_t failed = (units & 0xff80'ff80'ff80'ff80) |          // 0x80 and above
                                 ((units + ones) & 0x0080'0080'0080'0080) | // 0x7f
                                 anyBelow(units, 0x20) |                    // controls
                                 anyBelow(units ^ (u'"' * ones), 1) |       // the quote
                                 anyBelow(units ^ (u'\\' * ones), 1);       // the backslash
    return failed == 0;
}

std::string_view bytesOf(QByteArrayView bytes) {
    return {bytes.data(), static_cast<size_t>(bytes.size())};
}

} // namespace

void JsonWriter::grow(size_t count) {
    m_buffer.resize(std::max(2 * m_buffer.size(), m_written + count));
}

void JsonWriter::quoted(QStringView text) {
    // Most names are plain ASCII: written a byte per character in one pass, four characters at a
    // time while they are plain, then one at a time; given up at the first character that is not
    // (nothing is kept before the closing quote).
    const auto size = static_cast<size_t>(text.size());
    const char16_t* in = text.utf16();
    char* out = room(size + 2);
    *out++ = '"';
    size_t i = 0;
    for (std::uint64_t units = 0; i + 4 <= size; i += 4, out += 4) {
        std::memcpy(&units, in + i, sizeof units);
        if (!arePlainAscii(units)) {
            break;
        }
        out[0] = static_cast<char>(units);
        out[1] = static_cast<char>(units >> 16);
        out[2] = static_cast<char>(units >> 32);
        out[3] = static_cast<char>(units >> 48);
    }
    bool ascii = true;
    for (; i < size; ++i) {
        const QChar c(in[i]);
        if (c.unicode() >= 0x7f || !isPlain(c)) {
            ascii = false;
            break;
        }
        *out++ = static_cast<char>(c.unicode());
    }
    if (ascii) {
        *out++ = '"';
        commit(out);
        return;
    }
    if (std::all_of(text.begin(), text.end(), isPlain)) {
        write("\"");
        write(bytesOf(text.toUtf8()));
        write("\"");
        return;
    }
    // Anything else is escaped by Qt's own writer, so that the bytes stay those of QJsonDocument:
    // ["..."] written compactly, the quoted string is all but the brackets.
    const QByteArray array =
        QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
    write(bytesOf(QByteArrayView(array).sliced(1, array.size() - 2)));
}

void JsonWriter::beginValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_levels.empty()) {
        if (!m_levels.back().empty) {
            write(",\n");
        }
        m_levels.back().empty = false;
        indent();
    }
}

void JsonWriter::indent() {
    const size_t count = 4 * m_levels.size();
    char* out = room(count);
    std::memset(out, ' ', count);
    commit(out + count);
}

void JsonWriter::beginObject() {
    beginValue();
    write("{\n");
    m_levels.push_back({});
}

void JsonWriter::beginArray() {
    beginValue();
    write("[\n");
    m_levels.push_back({});
}

void JsonWriter::end(char closing) {
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty) {
        write("\n");
    }
    indent();
    write({&closing, 1});
}

void JsonWriter::endObject() {
    end('}');
}

void JsonWriter::endArray() {
    end(']');
}

void JsonWriter::key(QStringView name) {
    beginValue();
    quoted(name);
    write(": ");
    m_afterKey = true;
}

void JsonWriter::string(QStringView text) {
    beginValue();
    quoted(text);
}

void JsonWriter::null() {
    beginValue();
    write("null");
}

QByteArray JsonWriter::take() {
    write("\n");
    const QByteArray json(m_buffer.data(), static_cast<qsizetype>(m_written));
    m_buffer.clear();
    m_written = 0;
    return json;
}

} // namespace torvane
