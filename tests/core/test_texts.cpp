#include "catalogue/downloadables.h"
#include "catalogue/packs_file.h"
#include "download/broken_transfer.h"
#include "download/minisign_signature.h"
#include "net/certificate_authorities.h"
#include "net/errors.h"
#include "net/http_response_parser.h"
#include "net/network_error.h"
#include "net/text_body.h"
#include "state/connectivity_advice.h"
#include "state/index_key_validation.h"
#include "state/index_link_validation.h"
#include "state/stored_file_name.h"
#include "text/byte_size_text.h"
#include "text/language.h"
#include "text/localized_texts.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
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

bool isProtocolError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpProtocolError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTextHasBothValues() {
        QCOMPARE(texts::all().size(), size_t(277));
        QSet<QString> keys;
        for (const LocalizedText* text : texts::all()) {
            QVERIFY2(!text->french.isEmpty() && !text->english.isEmpty(), text->key);
            keys.insert(QString::fromLatin1(text->key));
        }
        QCOMPARE(keys.size(), 277);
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
        QTest::newRow("transfer broke off") << brokenTransferError(
            std::make_exception_ptr(SocketError(QStringLiteral("Connection reset by peer"))),
            5 * 1024 * 1024);
        QTest::newRow("server stopped answering") << brokenTransferError(
            std::make_exception_ptr(SocketError(QStringLiteral("Timed out")).silent()), 700'000);
        QTest::newRow("transfer cut short") << brokenTransferError(
            parserFailureOf("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"), 3);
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

    // A transfer that broke off keeps its kind and what it says of the server, and says what
    // happened first.
    void brokenTransferSaysWhatHappened_data() {
        QTest::addColumn<std::exception_ptr>("cause");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("protocol");
        QTest::newRow("silent") << std::make_exception_ptr(
                                       SocketError(QStringLiteral("Timed out")).silent())
                                << "The server stopped answering after 1.5 MiB: Timed out"
                                << "Le serveur a cessé de répondre après 1,5 Mio : Timed out"
                                << false << false;
        QTest::newRow("refused on resuming")
            << std::make_exception_ptr(SocketError(QStringLiteral("Refused")).refused())
            << "The transfer broke off after 1.5 MiB: Refused"
            << "Le transfert s'est interrompu après 1,5 Mio : Refused" << true << false;
        QTest::newRow("cut short")
            << std::make_exception_ptr(HttpProtocolError(QStringLiteral("Cut")))
            << "The transfer broke off after 1.5 MiB: Cut"
            << "Le transfert s'est interrompu après 1,5 Mio : Cut" << false << true;
    }

    void brokenTransferSaysWhatHappened() {
        QFETCH(std::exception_ptr, cause);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QFETCH(bool, refused);
        QFETCH(bool, protocol);
        const std::exception_ptr error = brokenTransferError(cause, 1024 * 1024 * 3 / 2 + 1);
        QCOMPARE(errorText(error, Language::English), english);
        QCOMPARE(errorText(error, Language::French), french);
        QVERIFY(errorIsNetworkError(error));
        QCOMPARE(errorMeansServerGone(error), refused);
        QCOMPARE(isProtocolError(error), protocol);
    }

    void byteSizes_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("none") << qint64(0) << "0 bytes"
                              << "0 octets";
        QTest::newRow("below a KiB") << qint64(1023) << "1023 bytes"
                                     << "1023 octets";
        QTest::newRow("a KiB") << qint64(1024) << "1 KiB"
                               << "1 Kio";
        QTest::newRow("below a MiB") << qint64(1024 * 1024 - 1) << "1023 KiB"
                                     << "1023 Kio";
        QTest::newRow("a MiB") << qint64(1024 * 1024) << "1.0 MiB"
                               << "1,0 Mio";
        QTest::newRow("cut, not rounded") << qint64(1024 * 1024 * 2 - 1) << "1.9 MiB"
                                          << "1,9 Mio";
        QTest::newRow("many MiB") << qint64(1500) * 1024 * 1024 + 5 << "1500 MiB"
                                  << "1500 Mio";
    }

    void byteSizes() {
        QFETCH(qint64, bytes);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QCOMPARE(byteSizeText(bytes, Language::English), english);
        QCOMPARE(byteSizeText(bytes, Language::French), french);
    }

    // Every refusal of a command line's value has a French form of its own.
    void everyRefusalHasAFrenchForm_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        const auto row = [](const char* name, const auto& refusal) {
            QTest::newRow(name) << refusal(Language::English).value_or(QString())
                                << refusal(Language::French).value_or(QString());
        };
        const auto link = [](const char* link) {
            return [link](Language l) {
                return indexLinkRefusal(QString::fromUtf8(link), l);
            };
        };
        row("link not http", link("ftp://nas/"));
        row("link with a password", link("http://user:secret@nas/"));
        row("link with a query", link("http://nas/setups/?C=N"));
        row("link without a host", link("http:///setups/"));
        row("not a key", [](Language l) { return indexKeyRefusal(QStringLiteral("RWQ="), l); });
        row("no CA file", [](Language l) { return caFileRefusal({}, l); });
        row("CA file missing", [](Language l) {
            return caFileRefusal(QStringLiteral("/nonexistent/company.pem"), l);
        });
        const QString text = m_folder.filePath(QStringLiteral("text.pem"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("no certificate\n") > 0);
        file.close();
        row("CA file of no certificate", [text](Language l) { return caFileRefusal(text, l); });
    }

    void everyRefusalHasAFrenchForm() {
        QFETCH(QString, english);
        QFETCH(QString, french);
        QVERIFY(!english.isEmpty());
        QVERIFY2(!french.isEmpty() && french != english, qPrintable(french));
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

private:
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
