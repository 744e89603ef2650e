#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>

// This process's memory as /proc/self/status gives it, for the benchmarks that measure a peak.
namespace process_memory {

[[noreturn]] inline void fail(const QString& why) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

// A figure of /proc/self/status ("VmRSS", "VmHWM", "RssAnon"...), in bytes.
inline qint64 bytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read /proc/self/status"));
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    fail(QStringLiteral("no %1 in /proc/self/status").arg(QString::fromLatin1(field)));
}

// Makes VmHWM start again from the current resident size.
inline void resetPeak() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1) {
        fail(QStringLiteral("cannot reset the peak memory through /proc/self/clear_refs"));
    }
}

} // namespace process_memory
