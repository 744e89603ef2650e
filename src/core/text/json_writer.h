#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstring>
#include <string_view>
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
    void quoted(QStringView text);

    // Room for `count` more bytes after what is written, to be written through the pointer and
    // kept by commit(). A catalogue writes hundreds of thousands of short pieces: the check is
    // small enough to be inlined into each, and growing is apart.
    char* room(size_t count) {
        if (static_cast<size_t>(m_buffer.size()) - m_written < count) [[unlikely]] {
            grow(count);
        }
        return m_data + m_written;
    }
    void grow(size_t count);
    void commit(const char* end) { m_written = static_cast<size_t>(end - m_data); }
    void write(std::string_view bytes) {
        char* out = room(bytes.size());
        std::memcpy(out, bytes.data(), bytes.size());
        commit(out + bytes.size());
    }

    // Grown ahead of what is written; only the first m_written bytes are the document. A byte
    // array grows in place where the allocator can (a large one is remapped, not copied), leaves
    // the bytes it adds unset and is handed over whole by take(). m_data is its data() as of the
    // last growth, which spares every write the check for a shared copy.
    QByteArray m_buffer;
    char* m_data = nullptr;
    size_t m_written = 0;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

} // namespace torvane
