#pragma once

#include <QByteArray>

namespace torvane {

struct HttpResponseHead;

// What names the file of an answer well enough to ask for its rest later only if it is still that
// file (If-Range), by the rules HTTP sets for a strong validator: its ETag when that is strong
// and well formed; otherwise, when the answer gives no ETag at all, its Last-Modified date when
// that is at least one second before the answer's Date (a file changed within the second it was
// served keeps its date). Empty when the answer allows no safe resumption: a weak or malformed
// ETag, a date too recent, missing or unreadable, or "Accept-Ranges: none".
QByteArray resumeValidator(const HttpResponseHead& head);

// Whether the answer names its file by `validator`: it is the same file as the one named so.
bool namesFileBy(const HttpResponseHead& head, const QByteArray& validator);

} // namespace torvane
