#include "catalogue/catalogue_reader.h"
#include "download/cancel_exception.h"
#include "logging/logger.h"
#include "net/http_client.h"
#include "net/http_reply.h"
#include "net/index_client.h"
#include "task_outcome.h"
#include "test_http_server.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <utility>

using namespace torvane;

namespace {

// Runs `leave` at the moment a reply that has finished is about to resume the coroutine waiting
// for it: the reply is whole, and its waiter has not seen it yet.
class OwnerGoneBeforeResumption : public QObject {
public:
    explicit OwnerGoneBeforeResumption(std::function<void()> leave)
        : m_leave(std::move(leave)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OwnerGoneBeforeResumption() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* reply = qobject_cast<HttpReply*>(watched);
        if (m_leave && event->type() == QEvent::MetaCall && reply && reply->isFinished()) {
            std::exchange(m_leave, {})();
        }
        return false;
    }

private:
    std::function<void()> m_leave;
};

} // namespace

class TestCatalogueReader : public QObject {
    Q_OBJECT

    std::unique_ptr<torvane::HttpClient> m_network = std::make_unique<HttpClient>();

private Q_SLOTS:
    // The reader's owner may go while the reader waits (the window closed, the command
    // interrupted): resumed by the root page, the reader touches nothing of the client or the
    // logger, asks nothing more of the server, and ends as cancelled.
    void readerResumedAfterItsClientIsGone() {
        TestHttpServer server;
        server.setListing({}, {QStringLiteral("Resources/"), QStringLiteral("Setup_Foo_1.0.exe")});
        server.setListing(QStringLiteral("Resources/"), {QStringLiteral("packs.csv")});
        server.setFile(QStringLiteral("Resources/packs.csv"), "Software;Base\nFoo;x\n");
        auto client = std::make_unique<IndexClient>(*m_network);
        auto logger = std::make_unique<Logger>(QStringLiteral("Torvane"));
        QCoro::Task<Catalogue> reading = readCatalogue(*client, server.baseLink(), *logger);
        const OwnerGoneBeforeResumption leaving([&] {
            client.reset();
            logger.reset();
        });

        const auto outcome = runTask(std::move(reading));

        QVERIFY(!client && !logger);
        QVERIFY2(outcome.failedWith<CancelException>(), qPrintable(errorText(outcome.error)));
        QCOMPARE(server.requestLog(), QStringList{QStringLiteral("GET ")});
    }
};

QTEST_GUILESS_MAIN(TestCatalogueReader)
#include "test_catalogue_reader.moc"
