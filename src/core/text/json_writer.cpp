#include "text/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace torvane {

namespace {

// Text that JSON takes as it is holds no quote, backslash, control character or surrogate.
bool isPlain(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u != u'"' && u != u'\\' && !(u >= 0x7f && u <= 0x9f) && !c.isSurrogate();
}

std::string_view bytesOf(QByteArrayView bytes) {
    return {bytes.data(), static_cast<size_t>(bytes.size())};
}

} // namespace

void JsonWriter::grow(size_t count) {
    m_buffer.resize(std::max(2 * m_buffer.size(), static_cast<qsizetype>(m_written + count)));
    m_data = m_buffer.data();
}

void JsonWriter::quoted(QStringView text) {
    // Most names are plain ASCII: written a byte per character in one pass, eight characters at a
    // time while they are plain, then one at a time; given up at the first character that is not
    // (nothing is kept before the closing quote).
    const auto size = static_cast<size_t>(text.size());
    const char16_t* in = text.utf16();
    char* out = room(size + 2);
    *out++ = '"';
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i tilde = _mm_set1_epi16(0x7e);
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    for (; i + 8 <= size; i += 8, out += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // The comparisons are signed: units from 0x8000 up read as negative, below the space.
        const __m128i failed = _mm_or_si128(
            _mm_or_si128(_mm_cmplt_epi16(units, space), _mm_cmpgt_epi16(units, tilde)),
            _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)));
        if (_mm_movemask_epi8(failed) != 0) {
            break;
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    }
#endif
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
    m_buffer.truncate(static_cast<qsizetype>(m_written));
    QByteArray json = std::exchange(m_buffer, {});
    m_data = nullptr;
    m_written = 0;
    return json;
}

} // namespace torvane
