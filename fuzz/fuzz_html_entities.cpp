// Character references: decoding never lengthens a text, and a text without "&" is left alone.

#include "catalogue/html_entities.h"
#include "fuzz_input.h"

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = fuzzText(data, size);
    const QString decoded = decodeHtmlCharacterReferences(text);
    FUZZ_CHECK(decoded.size() <= text.size());
    if (!text.contains(u'&')) {
        FUZZ_CHECK(decoded == text);
    }
    return 0;
}
