#include "download/broken_transfer.h"

#include "net/errors.h"
#include "text/byte_size_text.h"
#include "text/localized_texts.h"

namespace torvane {

std::exception_ptr brokenTransferError(const std::exception_ptr& cause, qint64 received) {
    bool silent = false;
    bool refused = false;
    bool offline = false;
    bool protocolError = false;
    try {
        std::rethrow_exception(cause);
    } catch (const SocketError& e) {
        silent = e.meansSilence();
        refused = e.meansRefused();
        offline = e.meansOffline();
    } catch (const HttpProtocolError&) {
        protocolError = true;
    } catch (...) {
    }
    const LocalizedText& what =
        silent ? texts::serverStoppedAnsweringAfter : texts::transferBrokeOffAfter;
    const auto said = [&](Language language) {
        return what.get(language).arg(byteSizeText(received, language), errorText(cause, language));
    };
    if (protocolError) {
        return std::make_exception_ptr(
            HttpProtocolError(said(Language::English), said(Language::French)));
    }
    SocketError error(said(Language::English), said(Language::French));
    if (refused) {
        return std::make_exception_ptr(std::move(error).refused());
    }
    if (offline) {
        return std::make_exception_ptr(std::move(error).offline());
    }
    return std::make_exception_ptr(std::move(error));
}

} // namespace torvane
