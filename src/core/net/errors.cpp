#include "net/errors.h"

namespace torvane {

namespace {

QString proxyFailure(const QString& text, const QString& proxy, const QString& address,
                     const QString& detail) {
    return (detail.isNull() ? text.arg(proxy) : text.arg(proxy, detail)) + QStringLiteral(" (") +
           address + u')';
}

} // namespace

Error::Error(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8()) {}

Error::Error(QString english, QString french)
    : m_message(std::move(english))
    , m_french(std::move(french))
    , m_what(m_message.toUtf8()) {}

const QString& Error::message(Language language) const {
    return language == Language::French && !m_french.isNull() ? m_french : m_message;
}

HttpStatusError::HttpStatusError(int status, QString message)
    : Error(std::move(message))
    , m_status(status) {}

StorageError::StorageError(FolderProblem problem, QString folder, QString english, QString french)
    : FileSystemError(std::move(english), std::move(french))
    , m_problem(problem)
    , m_folder(std::move(folder)) {}

ProxyError::ProxyError(const LocalizedText& text, const QString& proxy, const QString& address,
                       const QString& detail)
    : Error(proxyFailure(text.english, proxy, address, detail),
            proxyFailure(text.french, proxy, address, detail)) {}

IndexClientError::IndexClientError(std::exception_ptr inner)
    : Error(inner ? errorText(inner) : QString())
    , m_inner(std::move(inner)) {}

QString errorText(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString errorText(const std::exception_ptr& error, Language language) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const IndexClientError& e) {
        return e.inner() ? errorText(e.inner(), language) : e.message();
    } catch (const Error& e) {
        return e.message(language);
    } catch (...) {
        return errorText(error);
    }
}

} // namespace torvane
