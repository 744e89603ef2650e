#include "catalogue/checksums_file.h"

#include "platform/sha256.h"
#include "text/hex_digit.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>
#include <variant>

namespace torvane {

namespace {

constexpr qsizetype hexDigits = 2 * Sha256::digestSize;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The path with its escapes undone ("\\", "\n", "\r": those sha256sum writes); nothing for any
// other escape.
std::optional<QByteArray> unescaped(QByteArrayView escaped) {
    QByteArray path;
    path.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            path += escaped[i];
            continue;
        }
        const char next = i + 1 < escaped.size() ? escaped[++i] : '\0';
        if (next == '\\') {
            path += '\\';
        } else if (next == 'n') {
            path += '\n';
        } else if (next == 'r') {
            path += '\r';
        } else {
            return std::nullopt;
        }
    }
    return path;
}

struct Line {
    QByteArray digest;
    QString path;
};

bool isHex(QByteArrayView text) {
    return text.size() == hexDigits && std::ranges::all_of(text, [](char c) {
               return hexDigitValue(static_cast<unsigned char>(c)).has_value();
           });
}

// The digest and the path as written, in either form sha256sum reads: "<hex>  <path>" (or with
// one blank, or "*" for binary mode), or the tagged "SHA256 (<path>) = <hex>".
std::optional<std::pair<QByteArrayView, QByteArrayView>> split(QByteArrayView line) {
    constexpr QByteArrayView tag("SHA256 (");
    constexpr QByteArrayView tagEnd(") = ");
    if (line.startsWith(tag)) {
        const qsizetype pathEnd = line.size() - hexDigits - tagEnd.size();
        if (pathEnd < tag.size() || line.sliced(pathEnd, tagEnd.size()) != tagEnd ||
            !isHex(line.sliced(pathEnd + tagEnd.size()))) {
            return std::nullopt;
        }
        return std::pair(line.sliced(pathEnd + tagEnd.size()),
                         line.sliced(tag.size(), pathEnd - tag.size()));
    }
    if (line.size() < hexDigits + 1 || !isHex(line.first(hexDigits)) || !isBlank(line[hexDigits])) {
        return std::nullopt;
    }
    qsizetype pathStart = hexDigits + 1;
    if (pathStart < line.size() && (line[pathStart] == ' ' || line[pathStart] == '*')) {
        ++pathStart;
    }
    return std::pair(line.first(hexDigits), line.sliced(pathStart));
}

// One line's digest and path, or why it has none.
std::variant<Line, QString> readLine(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i])) {
        ++i;
    }
    const bool escaped = i < line.size() && line[i] == '\\';
    if (escaped) {
        ++i;
    }
    const auto parts = split(line.sliced(i));
    if (!parts) {
        return QStringLiteral("not \"<64 hexadecimal digits>  <path>\" nor "
                              "\"SHA256 (<path>) = <64 hexadecimal digits>\"");
    }
    const auto [hex, written] = *parts;
    // Every byte of the path is the path's, blanks included, as sha256sum reads it.
    std::optional<QByteArray> bytes =
        escaped ? unescaped(written) : std::optional<QByteArray>(written.toByteArray());
    if (!bytes) {
        return QStringLiteral("an escape other than \\\\, \\n or \\r in its path");
    }
    // A byte order mark inside a line is part of the path, as it is of the file's name.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString path = utf8.decode(*bytes);
    if (utf8.hasError()) {
        return QStringLiteral("its path is not UTF-8");
    }
    if (path.startsWith(u'/')) {
        return QStringLiteral("its path leads out of the index");
    }
    // The file sha256sum -c opens: "a//b" and "./a" are "a/b" and "a".
    QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    names.removeIf([](const QString& name) { return name == u"."; });
    if (names.contains(QStringLiteral(".."))) {
        return QStringLiteral("its path leads out of the index");
    }
    path = names.join(u'/');
    if (path.isEmpty()) {
        return QStringLiteral("no path");
    }
    return Line{QByteArray::fromHex(hex.toByteArray()), path};
}

} // namespace

std::optional<QByteArray> ChecksumsFile::digestOf(const QString& path) const {
    const auto found = digests.constFind(path);
    return found == digests.cend() ? std::nullopt : std::optional<QByteArray>(*found);
}

ChecksumsFile readChecksumsFile(QByteArrayView bytes) {
    ChecksumsFile file;
    // A byte order mark, as some Windows editors write, is no part of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    qsizetype number = 0;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        ++number;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.trimmed().isEmpty() || line.startsWith('#')) {
            continue;
        }
        const std::variant<Line, QString> read = readLine(line);
        if (const QString* problem = std::get_if<QString>(&read)) {
            file.problems << QStringLiteral("line %1: %2").arg(number).arg(*problem);
            continue;
        }
        const Line& entry = std::get<Line>(read);
        const auto listed = file.lines.constFind(entry.path);
        if (listed == file.lines.cend()) {
            file.lines.insert(entry.path, number);
            file.digests.insert(entry.path, entry.digest);
        } else if (file.digests.value(entry.path) != entry.digest &&
                   !file.twoDigests.contains(entry.path)) {
            file.twoDigests.insert(entry.path);
            file.problems << QStringLiteral("line %1: %2 has another checksum on line %3")
                                 .arg(number)
                                 .arg(entry.path)
                                 .arg(*listed);
        }
    }
    // Which of two digests is the right one nobody can tell: the file is checked against neither.
    for (const QString& path : std::as_const(file.twoDigests)) {
        file.digests.remove(path);
    }
    return file;
}

QByteArray checksumLine(const QByteArray& digest, const QString& path) {
    QByteArray name = path.toUtf8();
    const bool escaped = name.contains('\\') || name.contains('\n') || name.contains('\r');
    if (escaped) {
        name.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r");
    }
    return (escaped ? "\\" : "") + digest.toHex() + "  " + name + '\n';
}

} // namespace torvane
