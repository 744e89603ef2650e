/*
 * Refreshes a home page state from a local test server and checks the catalogue, packs, update
 * name, dialogs and log that come of it. A test first shapes the index (listings, packs file,
 * delays, redirects), then refreshes, either waiting for the end through the fixture or holding
 * the running task to act in the middle. Failures are expected to end the refresh with a dialog
 * and an empty catalogue, and the state must be usable again afterwards. One test destroys the
 * state during a refresh, and the last one starts it through initState.
 */
#include "catalogue/software.h"
#include "state_fixture.h"
#include "unreachable_link.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace torvane;
using Fault = TestHttpServer::Fault;

// Each test has its own server and state. The fixture's refresh() is expected to return true for
// failed refreshes as well, so tests read the result from the state and the dialogs.
class TestRefresh : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fillsTheCatalogue() {
        StateFixture f;
        f.serveSetups({QStringLiteral("Foo"), QStringLiteral("Bar")});
        f.server.setListing(
            QStringLiteral("Resources/"),
            {QStringLiteral("packs.csv"), QStringLiteral("Setup_Torvane_1.3.0.exe")});
        // Foo and Bar have setups on the index and Baz has none: it is still listed, but without
        // an indexPath. No row marks Extra, so it is not among the packs. packActivations has
        // three entries for the two packs, so its length cannot be taken for theirs.
        f.server.setFile(QStringLiteral("Resources/packs.csv"),
                         "S;Base;Dev;Extra\nFoo;x\nBar;;x\nBaz;x\n");
        QSignalSpy changed(f.state.get(), &MyHomePageState::changed);
        // Records the flag at the moment of each signal: changed must come once with the refresh
        // begun and once when it is over, so that a listener reading isRefreshing sees both.
        QList<bool> refreshingAtChange;
        connect(f.state.get(), &MyHomePageState::changed, this,
                [&] { refreshingAtChange << f.state->isRefreshing; });

        QVERIFY(f.refresh());

        QCOMPARE(refreshingAtChange, (QList<bool>{true, false}));
        QCOMPARE(f.state->softwares.size(), size_t(3));
        QCOMPARE(f.software(QStringLiteral("Foo"))->indexPath, QStringLiteral("Setup_Foo_1.0.exe"));
        QVERIFY(!f.software(QStringLiteral("Baz"))->indexPath);
        QCOMPARE(f.state->packs, (QStringList{"Base", "Dev"}));
        QCOMPARE(f.state->packActivations, (QList<bool>{false, false, false}));
        QCOMPARE(f.state->updateSetupName, QStringLiteral("Resources/Setup_Torvane_1.3.0.exe"));
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // A refresh keeps the user's choices for every software and pack still in the packs file,
    // including those made while it read the index, and shows the catalogue it replaces until it
    // has the new one, with the pages read so far.
    void keepsTheChoicesOfWhatIsStillThere() {
        StateFixture f;
        f.serveSetups({"Foo", "Bar", "Baz", "Gone"});
        f.server.setFile("Resources/packs.csv", "S;Base;Dev;Old\nFoo;x;;\nBar;;x;\nBaz;;;x\n"
                                                "Gone;;;\n");
        QVERIFY(f.refresh());
        // The pack must be in the current packs file: indexOf gives -1 for an unknown name, which
        // is no valid position.
        const auto packOn = [&f](const QString& pack) {
            f.state->packActivations[f.state->packs.indexOf(pack)] = true;
        };
        packOn("Dev");
        packOn("Old");
        f.software("Foo")->manuallyUnselected = true;
        f.software("Gone")->manuallySelected = true;
        // Drops Gone and Old, adds Fresh and New. New takes Old's column, and Old was switched on:
        // choices carried over by position instead of by name would switch New on, where Dev alone
        // is expected.
        f.server.setFile("Resources/packs.csv", "S;Base;Dev;New\nFoo;x;;\nBar;;x;\nBaz;;;x\n"
                                                "Fresh;x;;\n");
        // The delay keeps the refresh running long enough for a choice to be made in the middle of
        // it.
        f.server.setFault("Resources/packs.csv", Fault{.delayMs = 200});
        QSignalSpy pages(f.state.get(), &MyHomePageState::refreshProgressed);
        // Not awaited: the call returns at the refresh's first wait, with isRefreshing already
        // true and the old catalogue still in place. QTRY_VERIFY then runs the event loop until it
        // ends.
        QCoro::Task<> refreshing = f.state->refresh();
        QVERIFY(f.state->isRefreshing);
        // Switched on while the index is read: kept too.
        f.software("Baz")->manuallySelected = true;
        QCOMPARE(f.state->softwares.size(), size_t(4));
        QTRY_VERIFY(!f.state->isRefreshing);

        QVERIFY(pages.size() >= 2);
        // One refreshProgressed signal is expected for each page counted.
        QCOMPARE(f.state->refreshPagesRead, pages.size());
        QCOMPARE(f.state->packs, (QStringList{"Base", "Dev", "New"}));
        QCOMPARE(f.state->getActivatedPacks(), QStringList{"Dev"});
        QVERIFY(f.software("Foo")->manuallyUnselected);
        QVERIFY(f.software("Baz")->manuallySelected);
        QVERIFY(!f.software("Bar")->manuallySelected && !f.software("Bar")->manuallyUnselected);
        QVERIFY(!f.software("Fresh")->manuallySelected);
        QVERIFY(!f.software("Gone"));
    }

    // A refresh that cannot read the index leaves no catalogue, and says why in the list's place.
    void aFailedRefreshSaysWhy() {
        StateFixture f;
        f.serveSetups({"Foo"});
        QVERIFY(f.refresh());
        const QString unreachable = unreachableLink();
        f.state->indexLink = unreachable;

        QVERIFY(f.refresh());

        QVERIFY(f.state->softwares.empty());
        QVERIFY(f.state->refreshFailure);
        // The failure is kept as a function of the language, not as finished text, so the same
        // failure can be told in either language.
        const QString english = f.state->refreshFailure(Language::English);
        QVERIFY2(english.startsWith(
                     QStringLiteral("The index at %1 could not be read: ").arg(unreachable)),
                 qPrintable(english));
        QVERIFY(f.state->refreshFailure(Language::French)
                    .startsWith(QStringLiteral("L'index à l'adresse %1 n'a pas pu être lu : ")
                                    .arg(unreachable)));
        // A refresh that succeeds must clear the earlier failure, or the list would go on showing
        // it.
        f.state->indexLink = f.server.baseLink();
        QVERIFY(f.refresh());
        QVERIFY(!f.state->refreshFailure);
    }

    // The update found earlier is kept while its server cannot be read, and forgotten for
    // another server's.
    void unreachableServerShowsTheConnectivityDialog_data() {
        QTest::addColumn<bool>("sameLink");
        QTest::newRow("the catalogue's link") << true;
        QTest::newRow("another link") << false;
    }

    void unreachableServerShowsTheConnectivityDialog() {
        QFETCH(bool, sameLink);
        StateFixture f;
        // In the first row the link is in the settings before useRunner and is not changed
        // afterwards. In the second the state's own indexLink is changed, so the known update
        // belongs to another server and must be dropped. updateSetupName is set after both
        // branches, just before the refresh.
        if (sameLink) {
            f.settings.indexLink = unreachableLink();
            f.useRunner(f.runner);
        } else {
            f.state->indexLink = unreachableLink();
        }
        f.state->updateSetupName = QStringLiteral("Resources/Setup_Torvane_2.0.exe");

        QVERIFY(f.refresh());

        QCOMPARE(f.dialogs.kinds(), QStringList{"connectivity"});
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Error while refreshing"));
        QVERIFY(f.dialogs.shown[0].text.contains(QStringLiteral("\nError: Connection refused")));
        QVERIFY(f.state->softwares.empty() && f.state->packs.isEmpty());
        QVERIFY(!f.state->isRefreshing);
        QCOMPARE(f.state->updateSetupName.has_value(), sameLink);
        QCOMPARE(f.log.lines.filter(QStringLiteral("[WARNING] Error while refreshing: ")).size(),
                 1);
    }

    // A checksums file that checks no setup is no silent "unchecked": the window says so once the
    // list is on screen, and the list is usable.
    void checksumsThatCheckNothingAreAWarning() {
        StateFixture f;
        f.serveSetups({QStringLiteral("Foo")});
        // A SHA-256 sum has 64 hexadecimal digits and this one has 40, so the line is in no form
        // that can be read, although it names a real setup.
        f.server.setFile(QStringLiteral("Resources/SHA256SUMS"),
                         QByteArray(40, 'a') + "  Setup_Foo_1.0.exe\n", "text/plain");

        QVERIFY(f.refresh());

        QCOMPARE(f.dialogs.kinds(), QStringList{"warning"});
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("The index's checksums"));
        QCOMPARE(
            f.dialogs.shown[0].text,
            QStringLiteral("No line of Resources/SHA256SUMS has a form Torvane reads (those of "
                           "sha256sum, with or without --tag; line 1 for one): no setup is "
                           "checked against it"));
        QCOMPARE(f.state->softwares.size(), size_t(1));
        QVERIFY(!f.state->isRefreshing);
    }

    void missingPacksFileShowsTheRefreshErrorDialog() {
        StateFixture f;
        f.serveSetups({QStringLiteral("Foo")});
        // The server answers, so this is a refresh error showing the HTTP status, not the
        // connectivity dialog. Without the packs file the setups found do not make a catalogue.
        f.server.remove(QStringLiteral("Resources/packs.csv"));

        QVERIFY(f.refresh());

        QCOMPARE(f.dialogs.kinds(), QStringList{"refresh error"});
        QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Error while refreshing"));
        QVERIFY2(f.dialogs.shown[0].text.startsWith(QStringLiteral("Error: HTTP status 404")),
                 qPrintable(f.dialogs.shown[0].text));
        QVERIFY(f.state->softwares.empty());
        QVERIFY(!f.state->isRefreshing);
    }

    // A packs file saved by a French spreadsheet (Windows-1252) and a listing page with a Latin-1
    // file name, as nginx serves them (href escaped, the name raw), with and without a charset.
    void pagesAndPacksFileInWindows1252() {
        for (const QByteArray& contentType :
             {QByteArray("text/html"), QByteArray("text/html; charset=windows-1252")}) {
            StateFixture f;
            f.server.setFile({},
                             "<a href=\"Resources/\">Resources/</a>\n"
                             "<a href=\"Setup_Caf%E9_1.0.exe\">Setup_Caf\xe9_1.0.exe</a>\n"
                             "<a href=\"Setup_Editor_1.0.exe\">Setup_Editor_1.0.exe</a>\n",
                             contentType);
            f.server.setListing(QStringLiteral("Resources/"), {QStringLiteral("packs.csv")});
            // The literals are split because a hexadecimal escape takes all the hexadecimal digits
            // that follow: the d of ducation or diteur would become part of it. Byte 80 is the
            // euro sign in Windows-1252 but a control character in Latin-1, so it tells the two
            // apart.
            f.server.setFile(QStringLiteral("Resources/packs.csv"),
                             "Logiciel;\xc9"
                             "ducation;Bureautique\nEditor;x\n\xc9"
                             "diteur \x80;;x\n",
                             QByteArray(contentType).replace("html", "csv"));

            QVERIFY(f.refresh());

            QVERIFY2(f.dialogs.shown.isEmpty(), qPrintable(f.dialogs.shown.value(0).text));
            // The packs come out in alphabetical order with É after B, not in the order of the
            // file's columns, where Éducation is first.
            QCOMPARE(f.state->packs, (QStringList{QStringLiteral("Bureautique"),
                                                  QStringLiteral("\u00c9ducation")}));
            QCOMPARE(f.software(QStringLiteral("Editor"))->indexPath,
                     QStringLiteral("Setup_Editor_1.0.exe"));
            QVERIFY(f.software(QStringLiteral("\u00c9diteur \u20ac")));
        }
    }

    // An index link whose page redirects, whatever the redirect's status and however its Location
    // is written: the page's final address is where the crawl, the packs file, the setups and
    // the application's own setups are read for that refresh; the next refresh asks the index
    // link again.
    void redirectedIndexLinkLeadsTheCatalogue_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location"); // %1: the base link of the server it leads to
        QTest::addColumn<bool>("otherServer");
        for (const int status : {301, 302, 303, 307, 308}) {
            // Makes one row for a status and a target, 25 in all. Seen from old/, ../new/ and
            // /new/ both lead to new/ on the same server. The rows without %1 pass through arg()
            // with their text unchanged.
            const auto row = [status](const char* target, const QByteArray& location,
                                      bool otherServer) {
                QTest::addRow("%d, %s", status, target) << status << location << otherServer;
            };
            row("another path", "%1new/", false);
            row("a relative reference", "../new/", false);
            row("a path from the root", "/new/", false);
            row("a page in another folder", "/new/index.html", false);
            row("another server", "%1new/", true);
        }
    }

    void redirectedIndexLinkLeadsTheCatalogue() {
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        QFETCH(bool, otherServer);
        StateFixture f;
        // Started for each row but used just by those that lead to another server. index is
        // whichever server holds the catalogue, so the checks below are the same for all rows.
        TestHttpServer other;
        TestHttpServer& index = otherServer ? other : f.server;
        index.setListing(QStringLiteral("new/"),
                         {QStringLiteral("Resources/"), QStringLiteral("Setup_Foo_1.0.exe")});
        index.setListing(QStringLiteral("new/index.html"),
                         {QStringLiteral("Resources/"), QStringLiteral("Setup_Foo_1.0.exe")});
        index.setListing(QStringLiteral("new/Resources/"),
                         {QStringLiteral("packs.csv"), QStringLiteral("Setup_Torvane_9.0.exe")});
        index.setFile(QStringLiteral("new/Resources/packs.csv"), "Software;Base\nFoo;x\n");
        index.setGeneratedFile(QStringLiteral("new/Setup_Foo_1.0.exe"), 10'000);
        index.setGeneratedFile(QStringLiteral("new/Resources/Setup_Torvane_9.0.exe"), 10'000);
        f.state->indexLink = f.server.baseLink() + QStringLiteral("old/");
        f.server.setFault(
            QStringLiteral("old/"),
            Fault{.redirectStatus = status,
                  .location = QString::fromLatin1(location).arg(index.baseLink()).toLatin1()});

        QVERIFY(f.refresh());

        QVERIFY2(f.dialogs.shown.isEmpty(), qPrintable(f.dialogs.shown.value(0).text));
        QCOMPARE(f.software(QStringLiteral("Foo"))->indexPath, QStringLiteral("Setup_Foo_1.0.exe"));
        QCOMPARE(f.state->updateSetupName, QStringLiteral("Resources/Setup_Torvane_9.0.exe"));
        // Even the row that ends at new/index.html must log new/: relative paths are resolved from
        // the page's folder, not from the page.
        QCOMPARE(
            f.log.lines.filter(QStringLiteral("indexLink redirected")),
            QStringList{
                QStringLiteral("[INFO] indexLink redirected to %1new/").arg(index.baseLink())});

        // Packs start switched off, so without this there would be nothing to download. The
        // download and the self-update below each use the redirected address: one request is
        // expected under new/ for each file.
        f.activateAllPacks();
        runTask(f.state->download());
        QTRY_VERIFY(f.state->pendingDownloads == 0);
        QCOMPARE(f.software(QStringLiteral("Foo"))->status, DownloadStatus::Ended);
        QCOMPARE(QFileInfo(f.storedFile(QStringLiteral("Foo"))).size(), 10'000);
        QCOMPARE(index.requestCount("GET", QStringLiteral("new/Setup_Foo_1.0.exe")), 1);

        f.dialogs.selfUpdateAnswers = {SelfUpdateAnswer::Confirmed};
        QVERIFY(runTask(f.state->selfUpdate()).value);
        QCOMPARE(index.requestCount("GET", QStringLiteral("new/Resources/Setup_Torvane_9.0.exe")),
                 1);

        QVERIFY(f.refresh());
        // One request for each refresh: the final address is not remembered in place of the index
        // link, so a redirect changed later is followed.
        QCOMPARE(f.server.requestCount("GET", QStringLiteral("old/")), 2);
        QCOMPARE(f.log.lines.filter(QStringLiteral("indexLink redirected")).size(), 2);
    }

    // The index is read without trouble but lists no setup of the application. That is logged as
    // SEVERE, yet it does not erase the update already known.
    void anIndexWithoutTheApplicationKeepsTheKnownUpdate() {
        StateFixture f;
        f.serveSetups({QStringLiteral("Foo")});
        f.state->updateSetupName = QStringLiteral("Resources/Setup_Torvane_2.0.exe");
        QVERIFY(f.refresh());
        QCOMPARE(f.state->updateSetupName, QStringLiteral("Resources/Setup_Torvane_2.0.exe"));
        QVERIFY(f.log.lines.contains(
            QStringLiteral("[SEVERE] Cannot found Setup_Torvane_X.X.X on index")));
    }

    // The state may go while its refresh waits for pages fetched ahead (the window closed): the
    // requests are aborted at once, not left to the server's pace, and the refresh, resumed by
    // their end, touches nothing of the state and shows nothing.
    void stateDestroyedWhileTheRefreshWaits() {
        StateFixture f;
        QStringList folders;
        for (int i = 0; i < 4; ++i) {
            const QString folder = QStringLiteral("slow%1/").arg(i);
            folders << folder;
            f.server.setListing(folder, {QStringLiteral("Setup_X_1.0.exe")});
            // A minute is far longer than the checks below wait, so the requests can end in time
            // just by being aborted.
            f.server.setFault(folder, TestHttpServer::Fault{.delayMs = 60'000});
        }
        f.server.setListing({}, folders);
        f.server.setFile(QStringLiteral("Resources/packs.csv"), "S;Base\n");

        QCoro::Task<> refreshing = f.state->refresh();
        // At least two requests must be waiting, which shows pages being fetched ahead side by
        // side, before the state is destroyed under them.
        QTRY_VERIFY(f.server.requestsInFlight() >= 2);
        f.state.reset();

        QTRY_COMPARE(f.server.requestsInFlight(), 0);
        // Lets the event loop run a little longer, so that a refresh still touching the destroyed
        // state or showing a dialog would do so before the checks.
        QTest::qWait(100);
        QVERIFY(refreshing.isReady());
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    void startUpPicksTheLastExistingCandidateAndRefreshes() {
        QTemporaryDir first;
        QTemporaryDir second;
        TestHttpServer server;
        server.setListing({}, {});
        server.setListing(QStringLiteral("Resources/"), {});
        server.setFile(QStringLiteral("Resources/packs.csv"), "S;A\n");
        const auto network = std::make_unique<HttpClient>();
        ScriptedDialogs dialogs;
        RecordingCommandRunner runner;
        HomePageSettings settings;
        settings.indexLink = server.baseLink();
        // The middle folder does not exist and both others do. The last existing one must win,
        // with Setups/ added to its path.
        settings.downloadFolderCandidates = {
            first.path() + u'/', QStringLiteral("/no/such/folder/"), second.path() + u'/'};
        // Declared after the client, dialogs and runner it is given, so it is destroyed before
        // them.
        MyHomePageState state(*network, dialogs, runner, settings);

        state.initState();

        QCOMPARE(state.downloadDirectory, second.path() + QStringLiteral("/Setups/"));
        // initState returns with the refresh still running, so its end has to be waited for.
        QVERIFY(state.isRefreshing);
        QTRY_VERIFY(!state.isRefreshing);
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRefresh)
#include "test_refresh.moc"
