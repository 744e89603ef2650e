#pragma once

#include <QByteArray>
#include <QStringView>

#include <vector>

namespace torvane {

// Writes one JSON document byte for byte as QJsonDocument::toJson(Indented) would, without
// building the document first: a large catalogue is written straight from its records.
// QJsonObject orders keys by their text, so the caller gives an object's keys in that order.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QStringView name);
    void string(QStringView text);
    void null();

    // The document, ended with a line break as QJsonDocument ends it.
    QByteArray take();

private:
    struct Level {
        bool empty = true;
    };

    // Separates the value about to be written from the one before, unless it follows a key.
    void beginValue();
    void indent();
    void end(char closing);

    QByteArray m_json;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

} // namespace torvane
