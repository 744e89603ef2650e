#include "state/connectivity_advice.h"

#include "net/network_error.h"
#include "text/localized_texts.h"

namespace torvane {

QString serverName(const QUrl& address) {
    QString server = address.host();
    if (address.port() != -1) {
        server += u':' + QString::number(address.port());
    }
    return server;
}

Text connectivityAdvice(const std::exception_ptr& error, const QUrl& address) {
    if (errorMeansOffline(error)) {
        return localized(texts::pcNotConnectedToInternet);
    }
    return [server = serverName(address)](Language language) {
        return texts::serverNotReached.filled(language, server);
    };
}

} // namespace torvane
