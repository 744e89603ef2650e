#include "text/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace torvane {

namespace {

// Text that JSON takes as it is holds no quote, backslash, control character or surrogate.
bool isPlain(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u != u'"' && u != u'\\' && !(u >= 0x7f && u <= 0x9f) && !c.isSurrogate();
}

void append(std::string& json, QByteArrayView bytes) {
    json.append(bytes.data(), static_cast<size_t>(bytes.size()));
}

void appendQuoted(std::string& json, QStringView text) {
    // Most names are plain ASCII: written a byte per character in one pass, taken back at the
    // first character that is not.
    const size_t start = json.size();
    json.resize(start + static_cast<size_t>(text.size()) + 2);
    char* out = json.data() + start;
    *out++ = '"';
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x7f || !isPlain(c)) {
            ascii = false;
            break;
        }
        *out++ = static_cast<char>(c.unicode());
    }
    if (ascii) {
        *out = '"';
        return;
    }
    json.resize(start);
    if (std::all_of(text.begin(), text.end(), isPlain)) {
        json += '"';
        append(json, text.toUtf8());
        json += '"';
        return;
    }
    // Anything else is escaped by Qt's own writer, so that the bytes stay those of QJsonDocument:
    // ["..."] written compactly, the quoted string is all but the brackets.
    const QByteArray array =
        QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
    append(json, QByteArrayView(array).sliced(1, array.size() - 2));
}

} // namespace

void JsonWriter::beginValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_levels.empty()) {
        if (!m_levels.back().empty) {
            m_json += ",\n";
        }
        m_levels.back().empty = false;
        indent();
    }
}

void JsonWriter::indent() {
    m_json.append(4 * m_levels.size(), ' ');
}

void JsonWriter::beginObject() {
    beginValue();
    m_json += "{\n";
    m_levels.push_back({});
}

void JsonWriter::beginArray() {
    beginValue();
    m_json += "[\n";
    m_levels.push_back({});
}

void JsonWriter::end(char closing) {
    const bool empty = m_levels.back().empty;
    m_levels.pop_back();
    if (!empty) {
        m_json += '\n';
    }
    indent();
    m_json += closing;
}

void JsonWriter::endObject() {
    end('}');
}

void JsonWriter::endArray() {
    end(']');
}

void JsonWriter::key(QStringView name) {
    beginValue();
    appendQuoted(m_json, name);
    m_json += ": ";
    m_afterKey = true;
}

void JsonWriter::string(QStringView text) {
    beginValue();
    appendQuoted(m_json, text);
}

void JsonWriter::null() {
    beginValue();
    m_json += "null";
}

QByteArray JsonWriter::take() {
    m_json += '\n';
    const QByteArray json(m_json.data(), static_cast<qsizetype>(m_json.size()));
    m_json.clear();
    return json;
}

} // namespace torvane
