#include "platform/sha256.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, whose types it uses.
#include <bcrypt.h>
#else
#include <openssl/evp.h>
#endif

namespace torvane {

// The library fails only when it cannot allocate its state or is broken: no caller can go on.
namespace {

[[noreturn]] void libraryFailed(const char* what) {
    throw std::runtime_error(std::string("SHA-256: ") + what);
}

} // namespace

#ifdef Q_OS_WIN

struct Sha256::State {
    struct CloseAlgorithm {
        void operator()(void* algorithm) const { BCryptCloseAlgorithmProvider(algorithm, 0); }
    };
    struct DestroyHash {
        void operator()(void* hash) const { BCryptDestroyHash(hash); }
    };
    std::unique_ptr<void, CloseAlgorithm> algorithm;
    std::unique_ptr<void, DestroyHash> hash;

    State() {
        BCRYPT_ALG_HANDLE opened = nullptr;
        if (!BCRYPT_SUCCESS(
                BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
            libraryFailed("CNG has no SHA-256 provider");
        }
        algorithm.reset(opened);
        start();
    }
    void start() {
        hash.reset();
        // CNG allocates the hash object itself when given no buffer.
        BCRYPT_HASH_HANDLE created = nullptr;
        if (!BCRYPT_SUCCESS(
                BCryptCreateHash(algorithm.get(), &created, nullptr, 0, nullptr, 0, 0))) {
            libraryFailed("CNG cannot create a hash");
        }
        hash.reset(created);
    }
};

void Sha256::addData(QByteArrayView bytes) {
    auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
    for (qsizetype left = bytes.size(); left > 0;) {
        const auto n = static_cast<ULONG>(std::min<qsizetype>(left, 1 << 30));
        if (!BCRYPT_SUCCESS(BCryptHashData(m_state->hash.get(), data, n, 0))) {
            libraryFailed("CNG cannot hash");
        }
        data += n;
        left -= n;
    }
}

QByteArray Sha256::result() {
    QByteArray digest(digestSize, Qt::Uninitialized);
    if (!BCRYPT_SUCCESS(BCryptFinishHash(m_state->hash.get(),
                                         reinterpret_cast<PUCHAR>(digest.data()),
                                         static_cast<ULONG>(digest.size()), 0))) {
        libraryFailed("CNG cannot finish a hash");
    }
    m_state->start();
    return digest;
}

void Sha256::reset() {
    m_state->start();
}

#else

struct Sha256::State {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free};

    State() {
        if (!context) {
            libraryFailed("libcrypto cannot allocate a context");
        }
        start();
    }
    void start() {
        if (EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
            libraryFailed("libcrypto has no SHA-256");
        }
    }
};

void Sha256::addData(QByteArrayView bytes) {
    if (EVP_DigestUpdate(m_state->context.get(), bytes.data(), static_cast<size_t>(bytes.size())) !=
        1) {
        libraryFailed("libcrypto cannot hash");
    }
}

QByteArray Sha256::result() {
    QByteArray digest(digestSize, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(m_state->context.get(), reinterpret_cast<unsigned char*>(digest.data()),
                           &size) != 1 ||
        size != digestSize) {
        libraryFailed("libcrypto cannot finish a hash");
    }
    m_state->start();
    return digest;
}

void Sha256::reset() {
    m_state->start();
}

#endif

Sha256::Sha256()
    : m_state(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

std::optional<QByteArray> sha256OfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Sha256 hash;
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(piece.data(), piece.size());
        if (read < 0) {
            return std::nullopt;
        }
        if (read == 0) {
            return hash.result();
        }
        hash.addData(QByteArrayView(piece).first(read));
    }
}

} // namespace torvane
