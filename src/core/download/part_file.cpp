#include "download/part_file.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace torvane {

PartFile::PartFile(QString targetPath)
    : m_targetPath(std::move(targetPath))
    , m_file(m_targetPath + QStringLiteral(".XXXXXX.part")) {}

bool PartFile::open() {
    return m_file.open();
}

bool PartFile::write(const QByteArray& bytes) {
    return m_file.write(bytes) == bytes.size();
}

bool PartFile::commit() {
    if (!m_file.flush()) {
        return false;
    }
    m_file.close();
    if (m_file.error() != QFileDevice::NoError) {
        return false;
    }
    // The temporary file is private to its owner; a setup is an ordinary file.
    m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code error;
    // Replaces an existing target in one step, on Windows as elsewhere.
    std::filesystem::rename(std::filesystem::path(m_file.fileName().toStdU16String()),
                            std::filesystem::path(m_targetPath.toStdU16String()), error);
    if (error) {
        m_error = QString::fromStdString(error.message());
        return false;
    }
    m_file.setAutoRemove(false);
    return true;
}

} // namespace torvane
