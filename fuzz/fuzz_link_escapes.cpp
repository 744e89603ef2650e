// Percent escapes of link targets: whatever a page writes, the request made from the decoded name
// asks for the file the page linked to, and decoding never gives a name a folder or a NUL.

#include "catalogue/link_escapes.h"
#include "fuzz_input.h"

#include <cctype>

using namespace torvane;

namespace {

// The bytes a server reads from a URL path: only "%" and two hex digits is an escape (Qt's own
// decoding also reads "%.e" as one).
QByteArray serverDecoding(const QByteArray& path) {
    const auto hex = [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
    };
    QByteArray bytes;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == '%' && i + 2 < path.size() && hex(path[i + 1]) && hex(path[i + 2])) {
            bytes.append(static_cast<char>(path.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            bytes.append(path[i]);
        }
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString link = fuzzText(data, size);
    const QString decoded = decodeLinkEscapes(link);
    const QByteArray requested = encodeIndexPath(decoded);

    FUZZ_CHECK(serverDecoding(requested) == serverDecoding(link.toUtf8()));
    FUZZ_CHECK(decoded.count(u'/') == link.count(u'/'));
    FUZZ_CHECK(decoded.count(QChar(0)) == link.count(QChar(0)));
    for (const char c : requested) {
        FUZZ_CHECK(c > 0x20 && c < 0x7f && c != '#' && c != '?');
    }
    return 0;
}
