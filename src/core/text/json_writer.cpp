#include "text/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

namespace torvane {

namespace {

enum class Text { Ascii, Unicode, Escaped };

// Text that JSON takes as it is holds no quote, backslash, control character or surrogate.
// Anything else is escaped by Qt's own writer, so that the bytes stay those of QJsonDocument.
Text classify(QStringView text) {
    Text kind = Text::Ascii;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'"' || u == u'\\' || (u >= 0x7f && u <= 0x9f) || c.isSurrogate()) {
            return Text::Escaped;
        }
        if (u > 0x7f) {
            kind = Text::Unicode;
        }
    }
    return kind;
}

void appendQuoted(QByteArray& json, QStringView text) {
    switch (classify(text)) {
    case Text::Ascii: {
        // Most names: one byte per character, written in place.
        const qsizetype start = json.size();
        json.resize(start + text.size() + 2);
        char* out = json.data() + start;
        *out++ = '"';
        for (const QChar c : text) {
            *out++ = static_cast<char>(c.unicode());
        }
        *out = '"';
        return;
    }
    case Text::Unicode:
        json += '"';
        json += text.toUtf8();
        json += '"';
        return;
    case Text::Escaped: {
        // ["..."] written compactly: the quoted string is all but the brackets.
        const QByteArray array =
            QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
        json += QByteArrayView(array).sliced(1, array.size() - 2);
        return;
    }
    }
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
    m_json.append(4 * qsizetype(m_levels.size()), ' ');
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
    return std::exchange(m_json, {});
}

} // namespace torvane
