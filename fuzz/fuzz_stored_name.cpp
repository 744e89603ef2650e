// The stored-name rule: a name it accepts is one plain file name inside the download folder, on
// Windows as elsewhere.

#include "fuzz_input.h"
#include "net/errors.h"
#include "state/stored_file_name.h"

#include <QDir>

using namespace torvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = storedFileName(fuzzText(data, size));
    try {
        checkStoredFileName(name);
    } catch (const FormatError&) {
        return 0;
    }
    FUZZ_CHECK(!name.isEmpty() && name != u"." && name != u"..");
    for (const QChar c : name) {
        FUZZ_CHECK(c != u'/' && c != u'\\' && c != u':' && c.unicode() >= 0x20);
    }
    const QString folder = QStringLiteral("/downloads/Setups");
    FUZZ_CHECK(QDir::cleanPath(folder + u'/' + name).startsWith(folder + u'/'));
    return 0;
}
