#include "download/part_file.h"

#include "platform/file_lock.h"
#include "platform/replace_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace torvane {

namespace {

// Tries a few names, in case another download (or an earlier, killed one) holds one.
constexpr int nameAttempts = 16;

const QString partFilePattern = QStringLiteral("torvane-????????.part");

QString partFileName(const QString& folder) {
    return folder + QStringLiteral("/torvane-%1.part")
                        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

PartFile::PartFile(QString targetPath)
    : m_targetPath(std::move(targetPath)) {}

PartFile::~PartFile() {
    if (m_created && !m_committed) {
        m_file.close();
        m_file.remove();
    }
}

void PartFile::removeAbandoned(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({partFilePattern}, QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        // A download under way holds the lock of its part file until it ends.
        if (file.open(QIODevice::ReadWrite) && tryLockOpenFile(file)) {
            file.remove();
        }
    }
}

bool PartFile::open() {
    const QString folder = QFileInfo(m_targetPath).path();
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        m_file.setFileName(partFileName(folder));
        // Unbuffered: the chunks are large already, and a write that fails reports its own errno.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_created = true;
            // Tells a later batch into this folder that the file is in use.
            tryLockOpenFile(m_file);
            return true;
        }
        if (!QFileInfo::exists(m_file.fileName())) {
            return failWriting(0);
        }
    }
    return fail(m_file.errorString());
}

bool PartFile::write(QByteArrayView bytes) {
    for (qint64 written = 0; written < bytes.size();) {
        // A write cut short by a full disk reports no error; the next one fails with the
        // system's reason.
        const qint64 n = m_file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            return failWriting(bytes.size() - written);
        }
        written += n;
    }
    return true;
}

bool PartFile::restart() {
    if (!m_file.resize(0) || !m_file.seek(0)) {
        return fail(m_file.errorString());
    }
    return true;
}

bool PartFile::commit() {
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        return fail(m_file.errorString());
    }
    if (const std::optional<QString> refusal = replaceFile(m_file.fileName(), m_targetPath)) {
        return fail(*refusal);
    }
    m_committed = true;
    return true;
}

bool PartFile::fail(const QString& reason) {
    m_error = reason;
    m_folderProblem.reset();
    return false;
}

bool PartFile::failWriting(qint64 wanted) {
    fail(m_file.errorString());
    m_folderProblem =
        folderProblemAfter(m_file.error(), QFileInfo(m_targetPath).absolutePath(), wanted);
    return false;
}

} // namespace torvane
