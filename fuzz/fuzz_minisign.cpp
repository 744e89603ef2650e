// The minisign texts a server or a setting gives: a public key and a signature file are read or
// refused with SignatureError, and what is read has the sizes of its format.

#include "download/minisign_signature.h"
#include "fuzz_input.h"
#include "net/errors.h"

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    try {
        const MinisignPublicKey key = parseMinisignPublicKey(QString::fromUtf8(bytes));
        FUZZ_CHECK(key.keyId.size() == 8 && key.key.size() == 32);
    } catch (const SignatureError&) {
    }
    try {
        const MinisignSignature signature = parseMinisignSignature(bytes);
        FUZZ_CHECK(signature.algorithm == "ED" || signature.algorithm == "Ed");
        FUZZ_CHECK(signature.keyId.size() == 8 && signature.signature.size() == 64 &&
                   signature.globalSignature.size() == 64);
        FUZZ_CHECK(!signature.trustedComment.contains('\n'));
    } catch (const SignatureError&) {
    }
    return 0;
}
