#pragma once

#include "download/single_download.h"
#include "net/http_client.h"
#include "task_outcome.h"
#include "test_http_server.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <vector>

// The bytes TestHttpServer serves for a generated file of `size` bytes.
inline QByteArray generatedBytes(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        bytes[i] = TestHttpServer::generatedByte(i);
    }
    return bytes;
}

// `content` after the first bytes every file of that name's kind begins with (.exe and .dll: "MZ",
// .msi: the compound file signature, .zip: "PK"), so that it passes for such a file.
inline QByteArray fileOfKind(const QString& name, const QByteArray& content) {
    const QString suffix = name.section(u'.', -1).toLower();
    if (suffix == u"exe" || suffix == u"dll") {
        return "MZ" + content;
    }
    if (suffix == u"msi") {
        return "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + content;
    }
    if (suffix == u"zip") {
        return "PK" + content;
    }
    return content;
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every entry of a folder, temporary files included.
inline QStringList folderEntries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

// A download of `path` on `server` into `target`, recording every progress fraction.
inline std::shared_ptr<torvane::SingleDownload>
makeDownload(torvane::HttpClient& network, const TestHttpServer& server, const QString& path,
             const QString& target, std::vector<double>* fractions = nullptr,
             torvane::NetworkSettings settings = {}) {
    torvane::SingleDownload::ProgressCallback onProgress;
    if (fractions) {
        onProgress = [fractions](double fraction) {
            fractions->push_back(fraction);
        };
    }
    return std::make_shared<torvane::SingleDownload>(
        network, std::move(onProgress), target, server.baseUrl().resolved(QUrl(path)), settings);
}

// The outcome of the job's completion; a completion that never ends fails the test instead of
// hanging it.
inline TaskOutcome<void> outcomeOf(torvane::SingleDownload& job) {
    if (!QTest::qWaitFor([&] { return job.hasEnded(); }, 15'000)) {
        TaskOutcome<void> never;
        never.error = std::make_exception_ptr(std::runtime_error("the job never ended"));
        return never;
    }
    return runTask(job.completion());
}
