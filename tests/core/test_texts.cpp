#include "text/language.h"
#include "text/localized_texts.h"

#include <QSet>
#include <QTest>

using namespace torvane;

class TestTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTextHasBothValues() {
        QCOMPARE(texts::all().size(), size_t(58));
        QSet<QString> keys;
        for (const LocalizedText* text : texts::all()) {
            QVERIFY2(!text->french.isEmpty() && !text->english.isEmpty(), text->key);
            keys.insert(QString::fromLatin1(text->key));
        }
        QCOMPARE(keys.size(), 58);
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
            "Le PC ne semble pas être connecté à internet.\nVeuillez vérifier votre connection "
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
};

QTEST_GUILESS_MAIN(TestTexts)
#include "test_texts.moc"
