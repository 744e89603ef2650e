#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Whether `program` can be started here: the tests that compare with a tool of the system
// (python3, minisign) are skipped on a system without it, such as Windows.
inline bool canStart(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForStarted() && process.waitForFinished(30'000);
}
