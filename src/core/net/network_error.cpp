#include "net/network_error.h"

#include <QNetworkReply>

namespace torvane {

namespace {

QString describe(const QNetworkReply& reply, const QString& what) {
    return what + QStringLiteral(" (") + reply.url().toDisplayString() + QLatin1Char(')');
}

} // namespace

std::exception_ptr errorFromReply(const QNetworkReply& reply, bool timedOut) {
    if (timedOut) {
        return std::make_exception_ptr(
            SocketError(describe(reply, QStringLiteral("Connection timed out"))));
    }

    const QVariant statusAttribute = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool answered = statusAttribute.isValid();
    const int status = statusAttribute.toInt();
    const QString qtText = reply.errorString();

    switch (reply.error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::SslHandshakeFailedError:
        return std::make_exception_ptr(TlsError(describe(reply, qtText)));
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return std::make_exception_ptr(RedirectError(describe(reply, qtText)));
    case QNetworkReply::RemoteHostClosedError:
        // Closed after the response began: the answer is broken, not the connection refused.
        if (answered) {
            return std::make_exception_ptr(HttpProtocolError(
                describe(reply, QStringLiteral("Connection closed while receiving data"))));
        }
        return std::make_exception_ptr(SocketError(describe(reply, qtText)));
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::UnknownContentError:
        return std::make_exception_ptr(HttpProtocolError(describe(reply, qtText)));
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return std::make_exception_ptr(SocketError(describe(reply, qtText)));
    default:
        break;
    }

    if (answered && (status < 200 || status > 299)) {
        const QString reason =
            reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        QString what = QStringLiteral("HTTP status %1").arg(status);
        if (!reason.isEmpty()) {
            what += QLatin1Char(' ') + reason;
        }
        return std::make_exception_ptr(HttpStatusError(status, describe(reply, what)));
    }
    return std::make_exception_ptr(HttpProtocolError(describe(reply, qtText)));
}

bool errorIsNetworkError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const IndexClientError& e) {
        return e.inner() && errorIsNetworkError(e.inner());
    } catch (const SocketError&) {
        return true;
    } catch (const HttpProtocolError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace torvane
