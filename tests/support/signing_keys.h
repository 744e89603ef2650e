#pragma once

#include "can_start.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Runs the real minisign tool; its standard input is closed so it never waits for a password.
inline bool minisign(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral("minisign"), arguments);
    return process.waitForFinished(30'000) && process.exitCode() == 0;
}

// minisign is part of the test machine on Linux; Windows has none unless one was installed.
#ifdef Q_OS_WIN
#define skipWithoutMinisign()                                                                      \
    if (!canStart(QStringLiteral("minisign"), {QStringLiteral("-v")}))                             \
    QSKIP("minisign is not installed on this system")
#else
#define skipWithoutMinisign()
#endif

// A key pair made by minisign, and files signed with it.
struct SigningKeys {
    QTemporaryDir folder;
    // The whole .pub file, its comment line included.
    QString publicKey;

    explicit SigningKeys(const QString& name) {
        minisign({"-G", "-W", "-p", name + ".pub", "-s", name + ".key"}, folder.path());
        publicKey = QString::fromUtf8(readAll(folder.filePath(name + ".pub")));
        m_name = name;
    }

    // The key line alone, as a setting or an option takes it.
    QString keyLine() const { return publicKey.trimmed().section(u'\n', -1); }

    // Signs the content as minisign -S does, under `name`, with `trustedComment` instead of its
    // own ("timestamp:... file:NAME") when one is given.
    QByteArray sign(const QByteArray& content, const QString& name, bool legacy,
                    const QString& trustedComment = {}) {
        const QString file = folder.filePath(name);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(content);
        out.close();
        QStringList arguments{"-S", "-s", m_name + ".key", "-m", name};
        if (!trustedComment.isEmpty()) {
            arguments << "-t" << trustedComment;
        }
        if (legacy) {
            arguments << "-l";
        }
        minisign(arguments, folder.path());
        return readAll(file + QStringLiteral(".minisig"));
    }

private:
    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_name;
};
