#include "download/resume_validator.h"

#include "net/http_date.h"
#include "net/http_response_parser.h"

#include <algorithm>

namespace torvane {

namespace {

// A quoted opaque tag without a weakness prefix: visible characters but the quote, or bytes of
// 0x80 and above.
bool isStrongEntityTag(const QByteArray& etag) {
    if (etag.size() < 2 || !etag.startsWith('"') || !etag.endsWith('"')) {
        return false;
    }
    return std::all_of(etag.begin() + 1, etag.end() - 1, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == 0x21 || (u >= 0x23 && u <= 0x7e) || u >= 0x80;
    });
}

} // namespace

QByteArray resumeValidator(const HttpResponseHead& head) {
    if (head.field("Accept-Ranges").trimmed().compare("none", Qt::CaseInsensitive) == 0) {
        return {};
    }
    const QByteArray etag = head.field("ETag");
    if (!etag.isNull()) {
        return isStrongEntityTag(etag) ? etag : QByteArray();
    }
    const QByteArray lastModified = head.field("Last-Modified");
    const std::optional<QDateTime> modified = parseHttpDate(lastModified);
    const std::optional<QDateTime> served = parseHttpDate(head.field("Date"));
    if (!modified || !served || modified->secsTo(*served) < 1) {
        return {};
    }
    return lastModified;
}

bool namesFileBy(const HttpResponseHead& head, const QByteArray& validator) {
    return !validator.isEmpty() &&
           (head.field("ETag") == validator || head.field("Last-Modified") == validator);
}

} // namespace torvane
