#pragma once

#include "catalogue/software.h"
#include "dialogs/dialog_barrier.h"
#include "dialogs/dialog_panel.h"
#include "log_capture.h"
#include "net/http_client.h"
#include "recording_command_runner.h"
#include "state/my_home_page_state.h"
#include "test_http_server.h"
#include "widgets/floating_button.h"
#include "window/my_app.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <memory>

// The window of the application, offscreen, on a catalogue served by the test server:
//   Software;Base;Office
//   Alpha (Base), Bravo (Office), Charlie (no pack), Delta (Base, not on the index),
//   Echo Fox (Office)
struct GuiFixture {
    TestHttpServer server;
    std::unique_ptr<torvane::HttpClient> network = std::make_unique<torvane::HttpClient>();
    RecordingCommandRunner runner;
    // The runner the application is given.
    torvane::CommandRunner* commandRunner = &runner;
    QTemporaryDir folder;
    LogCapture log;
    // The key the build checks updates with (a key of the tests' own; none: no update offered).
    QString updatePublicKey =
        QStringLiteral("RWSW8ZhP5R5ZXMa4HulLHip+ArDSwARln4FFVI9lTSZ6tSLGrNDElGh4");
    // What the system reports as its preferred locales; see setSystemLocales().
    QStringList systemLocales{QStringLiteral("en_US")};
    std::unique_ptr<torvane::gui::MyApp> app;

    GuiFixture() = default;
    GuiFixture(const GuiFixture&) = delete;
    GuiFixture& operator=(const GuiFixture&) = delete;

    // The window goes first, as when the application ends; the flows it leaves waiting (a dialog
    // open, a batch under way) are then let end on the turns of the event loop that follow.
    ~GuiFixture() {
        app.reset();
        for (int turn = 0; turn < 10; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    static QString setupFile(const QString& name) {
        return QStringLiteral("Setup_%1_1.0.exe").arg(name);
    }

    // Serves the catalogue above, each setup `size` bytes long, plus `extra` software of no pack.
    void serveCatalogue(qint64 size = 20'000, int extra = 0) {
        QStringList links{QStringLiteral("Resources/")};
        QString packs = QStringLiteral("Software;Base;Office\n");
        const QList<std::pair<QString, QString>> rows{{"Alpha", ";x;"},
                                                      {"Bravo", ";;x"},
                                                      {"Charlie", ";;"},
                                                      {"Delta", ";x;"},
                                                      {"Echo Fox", ";;x"}};
        QList<std::pair<QString, QString>> all = rows;
        for (int i = 0; i < extra; ++i) {
            all.append({QStringLiteral("Extra %1").arg(i, 2, 10, QLatin1Char('0')), ";;"});
        }
        for (const auto& [name, marks] : all) {
            packs += name + marks + QLatin1Char('\n');
            if (name == u"Delta") {
                continue;
            }
            server.setGeneratedFile(setupFile(name), size);
            links << QString(setupFile(name)).replace(u' ', QStringLiteral("%20"));
        }
        server.setListing({}, links);
        server.setListing(QStringLiteral("Resources/"), {QStringLiteral("packs.csv")});
        server.setFile(QStringLiteral("Resources/packs.csv"), packs.toUtf8());
    }

    // Builds the application on the server and shows its window; the first refresh starts.
    // The catalogue served with Alpha's setup stalling mid-body, so that a batch stays under way;
    // the window started and its first refresh over.
    void startWithAStalledBatch() {
        serveCatalogue(1'000'000);
        server.setFault(setupFile("Alpha"),
                        TestHttpServer::Fault{.method = "GET", .stallAfterBytes = 100'000});
        start();
        QTRY_VERIFY(!state().isRefreshing);
    }

    // Serves the catalogue above and starts the window on it; true once its first refresh is over.
    bool startRefreshed() {
        serveCatalogue();
        start();
        return QTest::qWaitFor([this] { return !state().isRefreshing; });
    }

    void start() {
        torvane::HomePageSettings settings;
        settings.indexLink = server.baseLink();
        settings.downloadFolderCandidates = {folder.path() + QLatin1Char('/')};
        settings.network.inactivityTimeout = std::chrono::seconds(5);
        settings.temporaryFolder = folder.path();
        settings.updatePublicKey = updatePublicKey;
        app = std::make_unique<torvane::gui::MyApp>(*network, *commandRunner, settings,
                                                    [this] { return systemLocales; });
        app->window().showCentred();
        // The tests press the cancel button as soon as it shows; its guard against the second
        // click of a double click is tried on its own.
        find<torvane::gui::FloatingButton>("cancelButton")
            ->setPressGuard(std::chrono::milliseconds(0));
        // The same for the reports' guard against keys typed as they open.
        app->dialogs().setReportKeyGuard(std::chrono::milliseconds(0));
    }

    torvane::MyHomePageState& state() { return app->state(); }

    template <typename T = QWidget>
    T* find(const char* name) {
        return app->window().findChild<T*>(QString::fromLatin1(name));
    }

    std::shared_ptr<torvane::Software> software(const QString& name) {
        for (const auto& software : state().softwares) {
            if (software->name == name) {
                return software;
            }
        }
        return {};
    }

    int builds() const { return log.lines.count(QStringLiteral("[FINEST] build")); }

    // The system's preferred locales change, as the platform announces it.
    void setSystemLocales(const QStringList& locales) {
        systemLocales = locales;
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }

    // The dialog on top of the window, if one is open.
    torvane::gui::DialogPanel* topDialog() {
        const QObjectList& children = app->window().children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            auto* barrier = qobject_cast<torvane::gui::DialogBarrier*>(*it);
            if (barrier && barrier->isVisible() && barrier->panel() &&
                barrier->panel()->isVisible()) {
                return barrier->panel();
            }
        }
        return nullptr;
    }

    // A click on the barrier, away from the dialog.
    void clickBeside() {
        auto* barrier = qobject_cast<torvane::gui::DialogBarrier*>(topDialog()->parentWidget());
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
    }

    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }

    // Clicks a button of the dialog on top.
    void clickInDialog(const char* name) {
        QTest::mouseClick(topDialog()->findChild<QWidget*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
};

// A task started without waiting; the test polls `done`.
template <typename T>
struct Pending {
    bool done = false;
    std::optional<T> value;
};

template <typename T>
std::shared_ptr<Pending<T>> startTask(QCoro::Task<T> task) {
    auto pending = std::make_shared<Pending<T>>();
    QCoro::connect(std::move(task), qApp, [pending](T value) {
        pending->value = std::move(value);
        pending->done = true;
    });
    return pending;
}

inline std::shared_ptr<Pending<bool>> startTask(QCoro::Task<> task) {
    auto pending = std::make_shared<Pending<bool>>();
    QCoro::connect(std::move(task), qApp, [pending] {
        pending->value = true;
        pending->done = true;
    });
    return pending;
}
