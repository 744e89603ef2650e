#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace torvane {

// SHA-256 computed by the system's own library (OpenSSL's libcrypto; CNG on Windows), which uses
// the processor's SHA instructions where it has them: hashing then costs a download less than its
// copy to the disk does.
class Sha256 {
public:
    static constexpr qsizetype digestSize = 32;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void addData(QByteArrayView bytes);
    // The digest (digestSize bytes) of what was added since the last reset; the hash then starts
    // over.
    QByteArray result();
    // Forgets what was added.
    void reset();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The SHA-256 of the file at `path`, read piece by piece; none when it cannot be read whole.
std::optional<QByteArray> sha256OfFile(const QString& path);

} // namespace torvane
