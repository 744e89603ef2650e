// The floor of a crawl: fetches the listing pages named in a file (one address per line) one after
// another with Torvane's HTTP client and reads each body whole, with no parsing, no logging and no
// text decoding. Prints the number of pages and bytes read.
//
//   build/bench/catalogue/bare_page_loop PAGES_FILE

#include "net/errors.h"
#include "net/http_client.h"
#include "net/http_reply.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

class PageLoop {
public:
    explicit PageLoop(QStringList links)
        : m_links(std::move(links)) {}

    void next() {
        if (m_index == m_links.size()) {
            std::printf("%lld pages, %lld bytes\n", static_cast<long long>(m_index),
                        static_cast<long long>(m_bytes));
            QCoreApplication::exit(0);
            return;
        }
        torvane::HttpRequest request;
        request.url = QUrl(m_links[m_index++]);
        torvane::HttpReply* reply = m_client.send(std::move(request));
        QObject::connect(reply, &torvane::HttpReply::finished, reply, [this, reply] {
            reply->deleteLater();
            if (reply->error()) {
                std::fprintf(stderr, "%s\n", qPrintable(torvane::errorText(reply->error())));
                QCoreApplication::exit(1);
                return;
            }
            m_bytes += reply->readAll().size();
            next();
        });
    }

private:
    torvane::HttpClient m_client;
    QStringList m_links;
    qsizetype m_index = 0;
    qint64 m_bytes = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_page_loop PAGES_FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 2;
    }
    PageLoop loop(QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts));
    loop.next();
    return QCoreApplication::exec();
}
