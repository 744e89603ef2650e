#include "state/connectivity_advice.h"

#include "net/network_error.h"
#include "text/localized_texts.h"

namespace torvane {

Text connectivityAdvice(const std::exception_ptr& error, const QUrl& address) {
    if (errorMeansOffline(error)) {
        return localized(texts::pcNotConnectedToInternet);
    }
    QString server = address.host();
    if (address.port() != -1) {
        server += u':' + QString::number(address.port());
    }
    return [server](Language language) {
        return texts::serverNotReached.filled(language, server);
    };
}

} // namespace torvane
