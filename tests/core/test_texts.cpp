#include "net/errors.h"
#include "net/network_error.h"
#include "state/connectivity_advice.h"
#include "text/language.h"
#include "text/localized_texts.h"

#include <QSet>
#include <QTest>

using namespace torvane;

Q_DECLARE_METATYPE(std::exception_ptr)

class TestTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTextHasBothValues() {
        QCOMPARE(texts::all().size(), size_t(78));
        QSet<QString> keys;
        for (const LocalizedText* text : texts::all()) {
            QVERIFY2(!text->french.isEmpty() && !text->english.isEmpty(), text->key);
            keys.insert(QString::fromLatin1(text->key));
        }
        QCOMPARE(keys.size(), 78);
    }

    void valuesAsWritten_data() {
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("frenchValue");
        QTest::addColumn<QString>("englishValue");
        const auto row = [](const LocalizedText& t, const char* fr, const char* en) {
            QTest::newRow(t.key) << t.french << t.english << QString::fromUtf8(fr)
                                 << QString::fromUtf8(en);
        };
        row(texts::colon, " : ", ": ");
        row(texts::error, "Erreur", "Error");
        row(texts::errorWhileDownloadFolderCreation,
            "Erreur lors de la création du dossier de téléchargement : ",
            "Error while creating downloading folder: ");
        row(texts::errorWhileInstallationCopy,
            "Erreur lors de la copie du script d'installation : ",
            "Error while copying the installation script: ");
        row(texts::linkShouldStartWithHTTP, "Le lien devrait commencer par \"http://\"",
            "The link should start with \"http://\"");
        row(texts::downloadCancelledSelectFolder,
            "Le téléchargement a été annulé.\nMerci de sélectionner un dossier valide pour stocker "
            "les téléchargements.",
            "The downloading was cancelled.\nThanks to select a valid folder to store the "
            "downloads.");
        row(texts::pcNotConnectedToInternet,
            "Le PC ne semble pas être connecté à internet.\nVeuillez vérifier votre connexion "
            "avant de continuer.",
            "The PC does not seem to be connected to the internet network.\nPlease check your "
            "internet connection before continuing.");
        row(texts::errorWhileDownloadingSoftware, "Erreur lors du téléchargement de {}",
            "Error while downloading {}");
        row(texts::tooltipSelectedManually,
            "Ce logiciel a été sélectionné manuellement et sera téléchargé.",
            "This software is manually selected et will be downloaded.");
        row(texts::about, "À propos", "About");
    }

    void valuesAsWritten() {
        QFETCH(QString, french);
        QFETCH(QString, english);
        QFETCH(QString, frenchValue);
        QFETCH(QString, englishValue);
        QCOMPARE(french, frenchValue);
        QCOMPARE(english, englishValue);
    }

    void errorLineComposition() {
        const auto line = [](Language l) {
            return texts::error.get(l) + texts::colon.get(l) + QStringLiteral("boom");
        };
        QCOMPARE(line(Language::French), QStringLiteral("Erreur : boom"));
        QCOMPARE(line(Language::English), QStringLiteral("Error: boom"));
    }

    void languageResolution_data() {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<Language>("language");
        QTest::newRow("fr_FR") << QStringList{QStringLiteral("fr_FR")} << Language::French;
        QTest::newRow("fr-CA") << QStringList{QStringLiteral("fr-CA")} << Language::French;
        QTest::newRow("fr") << QStringList{QStringLiteral("fr")} << Language::French;
        QTest::newRow("en_US") << QStringList{QStringLiteral("en_US")} << Language::English;
        QTest::newRow("en-GB") << QStringList{QStringLiteral("en-GB")} << Language::English;
        QTest::newRow("en") << QStringList{QStringLiteral("en")} << Language::English;
        QTest::newRow("de_DE") << QStringList{QStringLiteral("de_DE")} << Language::French;
        QTest::newRow("es_ES") << QStringList{QStringLiteral("es_ES")} << Language::French;
        QTest::newRow("empty") << QStringList{} << Language::French;
        QTest::newRow("de then en")
            << QStringList{QStringLiteral("de-DE"), QStringLiteral("en-US")} << Language::English;
        QTest::newRow("en then fr")
            << QStringList{QStringLiteral("en"), QStringLiteral("fr")} << Language::English;
    }

    void languageResolution() {
        QFETCH(QStringList, preferred);
        QFETCH(Language, language);
        QCOMPARE(resolveLanguage(preferred), language);
    }

    // The failures Torvane words itself read in the user's language; what the system or a
    // server says stays as it came. What a connectivity failure means is told apart: the PC
    // off the network, or one server that could not be reached.
    void failuresInBothLanguages_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("advice"); // English; empty: no connectivity failure
        const QString refused = QStringLiteral("Connection refused (http://nas:8080/)");
        const auto server = texts::serverNotReached.filled(Language::English, "nas:8080");
        QTest::newRow("a file that cannot be written")
            << std::make_exception_ptr(FileSystemError(texts::cannotWriteFile, "C:/Setups/A.exe",
                                                       "No space left on device"))
            << "Cannot write C:/Setups/A.exe: No space left on device"
            << "Impossible d'écrire C:/Setups/A.exe : No space left on device" << QString();
        QTest::newRow("a status, inside the index client's error")
            << std::make_exception_ptr(IndexClientError(std::make_exception_ptr(
                   HttpStatusError(404, texts::httpStatus, "404 Not Found", "http://nas:8080/"))))
            << "HTTP status 404 Not Found (http://nas:8080/)"
            << "Statut HTTP 404 Not Found (http://nas:8080/)" << QString();
        QTest::newRow("a refused connection: the server")
            << std::make_exception_ptr(SocketError(refused)) << refused << refused << server;
        QTest::newRow("no name found: the PC")
            << std::make_exception_ptr(
                   IndexClientError(std::make_exception_ptr(SocketError(refused).offline())))
            << refused << refused << texts::pcNotConnectedToInternet.english;
        QTest::newRow("a body cut short: the server")
            << std::make_exception_ptr(
                   HttpProtocolError(texts::connectionClosedAfter, "10", "20", "http://nas:8080/"))
            << "Connection closed after 10 of 20 bytes (http://nas:8080/)"
            << "Connexion fermée après 10 octets sur 20 (http://nas:8080/)" << server;
        QTest::newRow("a proxy that refuses the credentials given")
            << std::make_exception_ptr(
                   ProxyError(texts::proxyRefusesCredentials, "127.0.0.1:3128", "https://nas/"))
            << "The proxy 127.0.0.1:3128 refuses the credentials given (https://nas/)"
            << "Le proxy 127.0.0.1:3128 refuse les identifiants donnés (https://nas/)" << QString();
        QTest::newRow("a proxy's answer, as it came")
            << std::make_exception_ptr(ProxyError(texts::proxyAnswered, "127.0.0.1:3128",
                                                  "https://nas/", "403 Forbidden"))
            << "The proxy 127.0.0.1:3128 answered 403 Forbidden (https://nas/)"
            << "Le proxy 127.0.0.1:3128 a répondu 403 Forbidden (https://nas/)" << QString();
        QTest::newRow("a value holding a marker stays as it is")
            << std::make_exception_ptr(
                   FileSystemError(texts::cannotCreateFile, "Setup_%1_%2.exe", "denied"))
            << "Cannot create Setup_%1_%2.exe: denied"
            << "Impossible de créer Setup_%1_%2.exe : denied" << QString();
    }

    void failuresInBothLanguages() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QFETCH(QString, advice);
        QCOMPARE(errorText(error), english);
        QCOMPARE(errorText(error, Language::English), english);
        QCOMPARE(errorText(error, Language::French), french);
        QCOMPARE(errorIsNetworkError(error), !advice.isEmpty());
        if (!advice.isEmpty()) {
            QCOMPARE(connectivityAdvice(error, QUrl("http://nas:8080/"))(Language::English),
                     advice);
        }
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
