#include "catalogue/downloadables.h"
#include "catalogue/packs_file.h"
#include "download/minisign_signature.h"
#include "net/errors.h"
#include "net/http_response_parser.h"
#include "net/network_error.h"
#include "net/text_body.h"
#include "state/connectivity_advice.h"
#include "state/stored_file_name.h"
#include "text/language.h"
#include "text/localized_texts.h"

#include <QSet>
#include <QTest>
#include <QUrl>

using namespace torvane;

Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

template <typename Call>
std::exception_ptr failureOf(Call call) {
    try {
        call();
    } catch (const std::exception&) {
        return std::current_exception();
    }
    return {};
}

// The parser's failure on `answer`, followed by the end of the connection, as the client words it.
std::exception_ptr parserFailureOf(const QByteArray& answer) {
    HttpResponseParser parser;
    QByteArray input = answer;
    QByteArray body;
    if (parser.parse(input, body) != HttpResponseParser::State::Failed) {
        parser.endOfInput();
    }
    if (parser.state() != HttpResponseParser::State::Failed) {
        return {};
    }
    return std::make_exception_ptr(
        HttpProtocolError(parser.error(), parser.error(Language::French)));
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTextHasBothValues() {
        QCOMPARE(texts::all().size(), size_t(192));
        QSet<QString> keys;
        for (const LocalizedText* text : texts::all()) {
            QVERIFY2(!text->french.isEmpty() && !text->english.isEmpty(), text->key);
            keys.insert(QString::fromLatin1(text->key));
        }
        QCOMPARE(keys.size(), 192);
    }

    // Every failure of Torvane's own that a dialog or the command line can show, raised by the
    // code that raises it, has a French form of its own.
    void everyFailureHasAFrenchForm_data() {
        QTest::addColumn<std::exception_ptr>("failure");
        const auto storing = [](const QString& name) {
            return failureOf([&] { checkStoredFileName(name); });
        };
        QTest::newRow("no file name") << storing(QStringLiteral(".."));
        QTest::newRow("control character") << storing(QStringLiteral("a\tb.exe"));
        QTest::newRow("forbidden character") << storing(QStringLiteral("a:b.exe"));
        QTest::newRow("final dot") << storing(QStringLiteral("a.exe."));
        QTest::newRow("device name") << storing(QStringLiteral("NUL.exe"));
        QTest::newRow("name taken") << failureOf([] {
            StoredNameClaims claims;
            claims.claim(QStringLiteral("a.exe"), QStringLiteral("A"));
            claims.claim(QStringLiteral("A.exe"), QStringLiteral("B"));
            claims.claim(QStringLiteral("a.exe"), QStringLiteral("C"));
        });
        QTest::newRow("no public key") << failureOf([] { parseMinisignPublicKey({}); });
        QTest::newRow("malformed public key")
            << failureOf([] { parseMinisignPublicKey(QStringLiteral("RWQ=")); });
        QTest::newRow("malformed signature file")
            << failureOf([] { parseMinisignSignature("one line"); });
        QTest::newRow("malformed signature") << failureOf([] {
            parseMinisignSignature("untrusted comment: x\nAAAA\ntrusted comment: y\nAAAA\n");
        });
        QTest::newRow("signature of a file")
            << failureOf([] { verifyMinisignSignature("bytes", "x", {}, "a", "Resources/SUMS"); });
        const auto packs = [](const QString& text) {
            return failureOf([&] { readPacksFile(text, {}, Downloadables()); });
        };
        QTest::newRow("mark beyond the header") << packs(QStringLiteral("S;Base\nFoo;;x\n"));
        QTest::newRow("too many pack columns")
            << packs(QStringLiteral("S") + QString(maxPacksFileColumns + 1, u';') + u'\n');
        QTest::newRow("answer cut short")
            << parserFailureOf("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
        QTest::newRow("last chunk missing")
            << parserFailureOf("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n");
        QTest::newRow("closed before any answer") << parserFailureOf({});
        QTest::newRow("closed in the head") << parserFailureOf("HTTP/1.1 200 OK\r\n");
        QTest::newRow("not HTTP") << parserFailureOf("SSH-2.0-OpenSSH\r\n\r\n");
        QTest::newRow("no valid status") << parserFailureOf("HTTP/1.1 2x0 OK\r\n\r\n");
        QTest::newRow("malformed field") << parserFailureOf("HTTP/1.1 200 OK\r\nNo colon\r\n\r\n");
        QTest::newRow("length not a number")
            << parserFailureOf("HTTP/1.1 200 OK\r\nContent-Length: ten\r\n\r\n");
        QTest::newRow("two lengths")
            << parserFailureOf("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n");
        QTest::newRow("transfer coding")
            << parserFailureOf("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n");
        QTest::newRow("malformed chunk")
            << parserFailureOf("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n");
        QTest::newRow("protocols switched")
            << parserFailureOf("HTTP/1.1 101 Switching Protocols\r\n\r\n");
        QTest::newRow("binary answer") << failureOf(
            [] { decodeTextBody(QByteArray("a\0b", 3), {}, QUrl(QStringLiteral("http://nas/"))); });
        QTest::newRow("not valid text") << failureOf([] {
            decodeTextBody("\xff\xfe\xfd", QStringLiteral("text/html; charset=utf-8"),
                           QUrl(QStringLiteral("http://nas/")));
        });
    }

    void everyFailureHasAFrenchForm() {
        QFETCH(std::exception_ptr, failure);
        QVERIFY(failure);
        const QString english = errorText(failure, Language::English);
        const QString french = errorText(failure, Language::French);
        QVERIFY(!english.isEmpty());
        QVERIFY2(french != english, qPrintable(french));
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
