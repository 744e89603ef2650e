#include "catalogue/checksums_file.h"

#include "platform/sha256.h"
#include "text/hex_digit.h"

#include <QStringDecoder>

#include <algorithm>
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
    const QByteArrayView hex = line.sliced(i).first(std::min(hexDigits, line.size() - i));
    const bool allHex = std::ranges::all_of(
        hex, [](char c) { return hexDigitValue(static_cast<unsigned char>(c)).has_value(); });
    if (hex.size() < hexDigits || !allHex || line.size() - i < hexDigits + 2 ||
        !isBlank(line[i + hexDigits]) ||
        (line[i + hexDigits + 1] != ' ' && line[i + hexDigits + 1] != '*')) {
        return QStringLiteral("not \"<64 hexadecimal digits>  <path>\"");
    }
    // Every byte after the mode is the path's, blanks included, as sha256sum reads it.
    const QByteArrayView written = line.sliced(i + hexDigits + 2);
    std::optional<QByteArray> bytes =
        escaped ? unescaped(written) : std::optional<QByteArray>(written.toByteArray());
    if (!bytes) {
        return QStringLiteral("an escape other than \\\\, \\n or \\r in its path");
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString path = utf8.decode(*bytes);
    if (utf8.hasError()) {
        return QStringLiteral("its path is not UTF-8");
    }
    QStringList parts = path.split(u'/');
    parts.removeIf([](const QString& part) { return part == u"."; });
    if (path.startsWith(u'/') || parts.contains(QStringLiteral(".."))) {
        return QStringLiteral("its path leads out of the index");
    }
    path = parts.join(u'/');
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
    QHash<QString, qsizetype> lineOfPath;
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
        const auto listed = lineOfPath.constFind(entry.path);
        if (listed == lineOfPath.cend()) {
            lineOfPath.insert(entry.path, number);
            file.digests.insert(entry.path, entry.digest);
        } else if (file.digests.value(entry.path) != entry.digest) {
            file.problems << QStringLiteral("line %1: %2 has another checksum on line %3, which is "
                                            "kept")
                                 .arg(number)
                                 .arg(entry.path)
                                 .arg(*listed);
        }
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
