/*
 * Tests the rule that picks one setup among several of the same software, through both of its
 * users: the catalogue's matcher and the install-all selection. Small helpers turn each side's
 * answer into Qt strings and lists, so that one expected value can be compared with both. The
 * tests go from the parts to the whole: case folding, the words read from a folded name, the rule
 * on hand-written cases, a mixed folder, then random folders. The table-driven tests take their
 * rows from the slot of the same name ending in _data, which Qt Test runs first.
 */
#include "catalogue/downloadables.h"
#include "catalogue/setup_rank.h"
#include "catalogue/software_matcher.h"
#include "install_all/setup_selection.h"
#include "logging/logger.h"
#include "setup_rule/case_folding.h"
#include "setup_rule/setup_software.h"
#include "setup_rule/setup_words.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace torvane;
using setup_rule::Architecture;
using setup_rule::Pc;
using setup_rule::YieldReason;

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The architecture must be a text that architectureOfOption knows, since its result is
// dereferenced at once; the rows use x64, x86 and arm64. Any language but "fr" gives an English
// PC.
Pc pcOf(const QString& architecture, const QString& language) {
    return {*architectureOfOption(architecture),
            language == QLatin1String("fr") ? Pc::Language::french : Pc::Language::english};
}

// These texts are the second half of the "name: reason" entries in the tables, so changing one
// means changing the rows that expect it. With no default case, a compiler that warns about
// unhandled enumerators points out a new reason.
QString reasonName(YieldReason reason) {
    switch (reason) {
    case YieldReason::noSetupPrefix:
        return QStringLiteral("no Setup_");
    case YieldReason::forArm:
        return QStringLiteral("for ARM");
    case YieldReason::for64Bit:
        return QStringLiteral("64-bit");
    case YieldReason::for32Bit:
        return QStringLiteral("32-bit");
    case YieldReason::noArchitecture:
        return QStringLiteral("no architecture");
    case YieldReason::preRelease:
        return QStringLiteral("pre-release");
    case YieldReason::older:
        return QStringLiteral("older");
    case YieldReason::unreadableVersion:
        return QStringLiteral("unreadable version");
    case YieldReason::otherLanguage:
        return QStringLiteral("other language");
    case YieldReason::noLanguage:
        return QStringLiteral("no language");
    case YieldReason::perUser:
        return QStringLiteral("per-user");
    case YieldReason::sameVersion:
        break;
    }
    return QStringLiteral("same version");
}

// The families are built from the whole listing, while the matcher is asked for a single software.
// The result is empty when nothing matches, which callers have to handle before reading it.
std::optional<QString> catalogueChoice(const QStringList& entries, const QString& name,
                                       const Pc& pc) {
    const Downloadables families = getDownloadablesInfo(entries, Logger(QStringLiteral("Torvane")));
    return SoftwareMatcher(entries, families, {name}, pc).versionedMatch(name);
}

// What install-all decides for a folder. A name is in either installed or skipped, and skipped and
// yieldsTo are filled together.
struct FolderPlan {
    QStringList installed;
    // "name: reason"
    QStringList skipped;
    // Each skipped name and the one it yields to.
    QHash<QString, QString> yieldsTo;
    // Every name, in the order of the run.
    QStringList order;
};

// With the default empty kit, only the file names tell which software a setup belongs to. The
// lists follow the order of chooseSetups' answer, not that of the folder given, so expected lists
// must be written in the order of the run.
FolderPlan folderPlan(const QStringList& folder, const Pc& pc, const install_all::Kit& kit = {}) {
    std::vector<std::string> names;
    for (const QString& name : folder) {
        names.push_back(utf8(name));
    }
    FolderPlan plan;
    for (const install_all::SetupChoice& choice : install_all::chooseSetups(names, kit, pc)) {
        const QString name = QString::fromStdString(choice.name);
        plan.order << name;
        // An empty yieldsTo means that the setup is installed; the reason is read only when there
        // is a setup to yield to.
        if (choice.yieldsTo) {
            plan.skipped << name + QStringLiteral(": ") + reasonName(choice.reason);
            plan.yieldsTo.insert(name, QString::fromStdString(*choice.yieldsTo));
        } else {
            plan.installed << name;
        }
    }
    return plan;
}

} // namespace

class TestSetupRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every character of the folded blocks folds as Unicode's simple case folding says (Qt's
    // table); characters outside them are kept.
    void caseFoldingFollowsUnicode() {
        const std::pair<char32_t, char32_t> blocks[] = {
            {0x0000, 0x017F}, {0x0386, 0x03CE}, {0x0400, 0x052F}, {0x0531, 0x0587},
            {0x1E00, 0x1EFF}, {0x2126, 0x212B}, {0xFF01, 0xFF5E}};
        // Both ends of a block are included. Folding one character at a time keeps a wrong one
        // from hiding among its neighbours.
        for (const auto& [first, last] : blocks) {
            for (char32_t c = first; c <= last; ++c) {
                // The length of 1 is needed: c is a single character with no terminator after it,
                // and U+0000, the first one tested, must give a text of one character and not an
                // empty one.
                const QString text = QString::fromUcs4(&c, 1);
                QCOMPARE(QString::fromStdString(setup_rule::foldCase(utf8(text))),
                         text.toCaseFolded());
            }
        }
        QCOMPARE(setup_rule::foldCase("SETUP_Notepad++_8.7.EXE"), "setup_notepad++_8.7.exe");
        // Not UTF-8: kept byte for byte.
        QCOMPARE(setup_rule::foldCase("A\xC3("), "a\xC3(");
        // 0xE9 announces a three-byte sequence but T cannot continue one, and 0xC9 announces a
        // two-byte sequence that the end of the text cuts off. Both bytes stay, and the T between
        // them still folds.
        QCOMPARE(setup_rule::foldCase("\xE9T\xC9"), "\xE9t\xC9");
        // É takes two bytes in UTF-8, so the text has 8 bytes but 7 characters: the count must be
        // of characters.
        QCOMPARE(setup_rule::characterCount("Éditeur"), std::size_t(7));
    }

    void words_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("architecture");
        QTest::addColumn<bool>("preRelease");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<bool>("perUser");
        // The text doubles as the row's name in the test's output. The architecture is stored as
        // an int, a type that Qt's table and QCOMPARE handle without any registration.
        const auto row = [](const char* text, Architecture architecture, bool preRelease = false,
                            const char* languages = "", bool perUser = false) {
            QTest::newRow(text) << QString::fromUtf8(text) << static_cast<int>(architecture)
                                << preRelease << QString::fromUtf8(languages) << perUser;
        };
        // "_x86_64" and "_x86-64" contain the 32-bit word x86 and must still read as x64, so the
        // longer word has to win.
        for (const char* text : {"_x64.exe", "-X64.msi", "_amd64", "_Win64", "_x86_64.exe",
                                 "_x86-64", "-64-bit.exe", "_64bit", "_fr_x64"}) {
            // The string_view compares the characters; comparing the two const char pointers with
            // == would compare addresses.
            row(text, Architecture::x64, false, std::string_view(text) == "_fr_x64" ? "fr" : "");
        }
        for (const char* text :
             {"_x86.exe", "_WIN32", "_i386", ".i686", "-32-bit", "_32bit", "_ia32.exe"}) {
            row(text, Architecture::x86);
        }
        // Any ARM word gives the same value, whether it is a 32-bit or a 64-bit one.
        for (const char* text :
             {"_arm64.exe", "_AArch64", "-arm.msi", "_armv7.exe", "-ARM32.msi"}) {
            row(text, Architecture::arm);
        }
        // An architecture counts only as a whole word: "pharma" contains arm, "armv7x" goes on
        // after armv7, and "build64" has letters stuck to its 64.
        for (const char* text : {".exe", "_pharma.exe", "_armv7x.exe", "_build64.exe"}) {
            row(text, Architecture::unnamed);
        }
        row("_fr.exe", Architecture::unnamed, false, "fr");
        row("_beta", Architecture::unnamed, true);
        row("_4.2.0_beta_x64", Architecture::x64, true);
        row("-rc1.exe", Architecture::unnamed, true);
        row("_x64_BETA2.msi", Architecture::x64, true);
        row("-preview_x64", Architecture::x64, true);
        // Digits may follow the word directly, as in "_preview3" and "-prerelease2".
        for (const char* text : {"_alpha", "_Pre", "-dev", ".nightly", "_snapshot", "_Canary",
                                 "_insider", "_preview3", "_Prerelease", "-prerelease2"}) {
            row(text, Architecture::unnamed, true);
        }
        // Near misses at both ends of a word: "_alphabet", "_device" and "_prepare" begin with
        // alpha, dev and pre, while "_arc", "_src" and "_ultrarc" end with rc. None may count as a
        // pre-release.
        for (const char* text : {"_alphabet", "_betamax", "_device", "_prepare", "_arc", "_src",
                                 "_developer", "_ultrarc", "_prereleased"}) {
            row(text, Architecture::unnamed);
        }
        // A region after the language is accepted and dropped: en-US and en-GB both give plain
        // English.
        row("_en-US.exe", Architecture::unnamed, false, "en");
        row("_en-GB", Architecture::unnamed, false, "en");
        row("_ENG_x86", Architecture::x86, false, "en");
        row("_English", Architecture::unnamed, false, "en");
        row("_fr-FR", Architecture::unnamed, false, "fr");
        row("_FRA", Architecture::unnamed, false, "fr");
        row("_French", Architecture::unnamed, false, "fr");
        row("_Francais", Architecture::unnamed, false, "fr");
        // The literal is split because a \x escape takes every hexadecimal digit that follows:
        // without the break, the "a" of "ais" would become part of \xA7.
        row("_fran\xC3\xA7"
            "ais",
            Architecture::unnamed, false, "fr");
        // The capital Ç (C3 87) must fold to ç (C3 A7) before the word can match. The literal is
        // split for the same reason as above, A being a hexadecimal digit too.
        row("_FRAN\xC3\x87"
            "AIS",
            Architecture::unnamed, false, "fr");
        // The two languages are separate flags, so one name can set both.
        row("_fr_en", Architecture::unnamed, false, "fr en");
        // Letters of a language code inside or at the edge of a longer word name no language.
        for (const char* text : {"_frx", "_end", "_engine", "_often", "_ben"}) {
            row(text, Architecture::unnamed);
        }
        row("_user", Architecture::unnamed, false, "", true);
        row("_PerUser_x64", Architecture::x64, false, "", true);
        row("-CurrentUser", Architecture::unnamed, false, "", true);
        row("-per-user", Architecture::unnamed, false, "", true);
        // "_allusers" ends with "users" but means the opposite of per-user, so it must not match.
        row("_allusers", Architecture::unnamed);
        row("_machine", Architecture::unnamed);
    }

    // The words are looked for in folded text, so the name is folded once here before any of the
    // questions; the rows with capitals depend on it.
    void words() {
        QFETCH(QString, text);
        QFETCH(int, architecture);
        QFETCH(bool, preRelease);
        QFETCH(QString, languages);
        QFETCH(bool, perUser);
        const std::string folded = setup_rule::foldCase(utf8(text));
        QCOMPARE(static_cast<int>(setup_rule::architectureNamedIn(folded)), architecture);
        QCOMPARE(setup_rule::namesPreRelease(folded), preRelease);
        const setup_rule::NamedLanguages named = setup_rule::languagesNamedIn(folded);
        // The expected languages are one text searched for each code: "fr en" expects both flags,
        // an empty text neither.
        QCOMPARE(named.french, languages.contains(QLatin1String("fr")));
        QCOMPARE(named.english, languages.contains(QLatin1String("en")));
        QCOMPARE(setup_rule::namesPerUser(folded), perUser);
    }

    // Both the catalogue and install-all, given one software's setups, choose the same one; the
    // others are skipped for the reason given.
    void oneSoftware_data() {
        // The letter that opens a row's title is the step of the rule that decides it. In skipped,
        // the names must stand in the order of the run, as the lists are compared element by
        // element.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pc");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("skipped");
        const auto row = [](const char* title, const QStringList& files, const char* name,
                            const char* pc, const char* language, const char* setup,
                            const QStringList& skipped) {
            QTest::newRow(title) << files << QString::fromUtf8(name) << QString::fromUtf8(pc)
                                 << QString::fromUtf8(language) << QString::fromUtf8(setup)
                                 << skipped;
        };
        // a. "Setup_" first.
        row("a: Setup_ before a greater version", {"Foo_3.0.exe", "Setup_Foo_2.0.exe"}, "Foo",
            "x64", "en", "Setup_Foo_2.0.exe", {"Foo_3.0.exe: no Setup_"});
        // b. What the PC can run.
        row("b: a newer ARM setup on an x64 PC",
            {"Setup_Qux_7.4.9-win-x64.msi", "Setup_Qux_7.5.0-win-arm64.msi"}, "Qux", "x64", "en",
            "Setup_Qux_7.4.9-win-x64.msi", {"Setup_Qux_7.5.0-win-arm64.msi: for ARM"});
        // The same files as in the row above. An ARM64 PC can run both, so the tie passes to the
        // version and 7.5.0 beats 7.4.9: the reason is "older", not "64-bit".
        row("b: the same on an ARM64 PC",
            {"Setup_Qux_7.4.9-win-x64.msi", "Setup_Qux_7.5.0-win-arm64.msi"}, "Qux", "arm64", "en",
            "Setup_Qux_7.5.0-win-arm64.msi", {"Setup_Qux_7.4.9-win-x64.msi: older"});
        // What the PC can run comes before the version, so 1.0 wins over 2.0.
        row("b: x64 on a 32-bit PC", {"Setup_Foo_1.0_x86.exe", "Setup_Foo_2.0_x64.exe"}, "Foo",
            "x86", "en", "Setup_Foo_1.0_x86.exe", {"Setup_Foo_2.0_x64.exe: 64-bit"});
        row("b: ARM on a 32-bit PC", {"Setup_Foo_1.0.exe", "Setup_Foo_2.0_arm64.exe"}, "Foo", "x86",
            "en", "Setup_Foo_1.0.exe", {"Setup_Foo_2.0_arm64.exe: for ARM"});
        row("b: armv7 is ARM", {"Setup_Foo_1.0.exe", "Setup_Foo_1.0_armv7.exe"}, "Foo", "x64", "en",
            "Setup_Foo_1.0.exe", {"Setup_Foo_1.0_armv7.exe: for ARM"});
        // The rule ranks setups and excludes none: a software's only setup is chosen even when the
        // PC cannot run it.
        row("b: ARM only, when nothing else", {"Setup_Bar_2.0_arm64.exe"}, "Bar", "x64", "en",
            "Setup_Bar_2.0_arm64.exe", {});
        // c. A release before a pre-release.
        row("c: beta beside its release",
            {"Setup_Foo_4.2.0_beta_x64.msi", "Setup_Foo_4.2.0_x64.msi"}, "Foo", "x64", "en",
            "Setup_Foo_4.2.0_x64.msi", {"Setup_Foo_4.2.0_beta_x64.msi: pre-release"});
        // No separator is needed between the version and rc1: 11.0rc1 reads as a pre-release of
        // 11.0.
        row("c: rc right after the version", {"Setup_Bar_11.0.exe", "Setup_Bar_11.0rc1.exe"}, "Bar",
            "x64", "en", "Setup_Bar_11.0.exe", {"Setup_Bar_11.0rc1.exe: pre-release"});
        row("c: preview", {"Setup_Baz_2.3-preview_x64.exe", "Setup_Baz_2.3_x64.exe"}, "Baz", "x64",
            "en", "Setup_Baz_2.3_x64.exe", {"Setup_Baz_2.3-preview_x64.exe: pre-release"});
        // Being a release is judged before the version, so 1.9 wins over the beta of 2.0.
        row("c: a beta of a greater version", {"Setup_Foo_1.9.exe", "Setup_Foo_2.0_beta.exe"},
            "Foo", "x64", "en", "Setup_Foo_1.9.exe", {"Setup_Foo_2.0_beta.exe: pre-release"});
        row("c: b and digits", {"Setup_Firefox_127.0.exe", "Setup_Firefox_128.0b3.exe"}, "Firefox",
            "x64", "en", "Setup_Firefox_127.0.exe", {"Setup_Firefox_128.0b3.exe: pre-release"});
        // With no release to prefer, step c is a tie and the versions decide: 3.14.0 is greater
        // than 3.13.0.
        row("c: only pre-releases: the greatest",
            {"Setup_Python_3.13.0rc2.exe", "Setup_Python_3.14.0a1.exe"}, "Python", "x64", "en",
            "Setup_Python_3.14.0a1.exe", {"Setup_Python_3.13.0rc2.exe: older"});
        // d. The greater version.
        row("d: numbers, not texts", {"Setup_Gamma_1.10.exe", "Setup_Gamma_1.9.exe"}, "Gamma",
            "x64", "en", "Setup_Gamma_1.10.exe", {"Setup_Gamma_1.9.exe: older"});
        row("d: a version after v", {"Setup_Foo_2.0.exe", "Setup_Foo_v2.1.exe"}, "Foo", "x64", "en",
            "Setup_Foo_v2.1.exe", {"Setup_Foo_2.0.exe: older"});
        row("d: a version after V", {"Setup_Foo_V3.0_x64.exe", "Setup_Foo_2.0_x64.exe"}, "Foo",
            "x64", "en", "Setup_Foo_V3.0_x64.exe", {"Setup_Foo_2.0_x64.exe: older"});
        // The first number has 20 digits and exceeds what 64 bits can hold. Such a setup yields to
        // one with a readable version instead of counting as the greatest.
        row("d: a version too large to read",
            {"Setup_Foo_1.0.exe", "Setup_Foo_99999999999999999999.1.exe"}, "Foo", "x64", "en",
            "Setup_Foo_1.0.exe", {"Setup_Foo_99999999999999999999.1.exe: unreadable version"});
        // The version is judged before the preferred architecture: 2.0 naming none beats 1.9 for
        // x64.
        row("d: an older x64 beside a newer one naming none",
            {"Setup_Foo_1.9_x64.exe", "Setup_Foo_2.0.exe"}, "Foo", "x64", "en", "Setup_Foo_2.0.exe",
            {"Setup_Foo_1.9_x64.exe: older"});
        // e. The architecture the PC prefers.
        row("e: x64 and x86 builds", {"Setup_7-Zip_23.01_x64.exe", "Setup_7-Zip_23.01_x86.exe"},
            "7-Zip", "x64", "en", "Setup_7-Zip_23.01_x64.exe",
            {"Setup_7-Zip_23.01_x86.exe: 32-bit"});
        // On an x64 PC, a name without an architecture comes before a 32-bit one; the next row
        // puts a named x64 before both.
        row("e: ia32 is 32-bit", {"Setup_Foo_1.0.exe", "Setup_Foo_1.0_ia32.exe"}, "Foo", "x64",
            "en", "Setup_Foo_1.0.exe", {"Setup_Foo_1.0_ia32.exe: 32-bit"});
        row("e: a named x64 before none named", {"Setup_Bar_2.0.msi", "Setup_Bar_2.0_amd64.msi"},
            "Bar", "x64", "en", "Setup_Bar_2.0_amd64.msi", {"Setup_Bar_2.0.msi: no architecture"});
        // Each loser gets the reason that fits its own name, and all three yield to the same
        // setup.
        row("e: an ARM64 PC",
            {"Setup_Foo_1.0.exe", "Setup_Foo_1.0_arm64.exe", "Setup_Foo_1.0_x64.exe",
             "Setup_Foo_1.0_x86.exe"},
            "Foo", "arm64", "en", "Setup_Foo_1.0_arm64.exe",
            {"Setup_Foo_1.0.exe: no architecture", "Setup_Foo_1.0_x64.exe: 64-bit",
             "Setup_Foo_1.0_x86.exe: 32-bit"});
        row("e: a 32-bit PC", {"Setup_Foo_1.0.exe", "Setup_Foo_1.0_x86.exe"}, "Foo", "x86", "en",
            "Setup_Foo_1.0_x86.exe", {"Setup_Foo_1.0.exe: no architecture"});
        // f. The PC's language.
        row("f: French on a French PC",
            {"Setup_Firefox_121.0_en-US.exe", "Setup_Firefox_121.0_fr.exe"}, "Firefox", "x64", "fr",
            "Setup_Firefox_121.0_fr.exe", {"Setup_Firefox_121.0_en-US.exe: other language"});
        row("f: English on an English PC",
            {"Setup_Firefox_121.0_en-US.exe", "Setup_Firefox_121.0_fr.exe"}, "Firefox", "x64", "en",
            "Setup_Firefox_121.0_en-US.exe", {"Setup_Firefox_121.0_fr.exe: other language"});
        // A setup naming no language may suit anyone, so it comes before one made for another
        // language.
        row("f: none named before another language", {"Setup_Foo_1.0.exe", "Setup_Foo_1.0_fr.exe"},
            "Foo", "x64", "en", "Setup_Foo_1.0.exe", {"Setup_Foo_1.0_fr.exe: other language"});
        row("f: the PC's before none named",
            {"Setup_Foo_1.0_Fran\xC3\xA7"
             "ais.exe",
             "Setup_Foo_1.0_multi.exe"},
            "Foo", "x64", "fr",
            "Setup_Foo_1.0_Fran\xC3\xA7"
            "ais.exe",
            {"Setup_Foo_1.0_multi.exe: no language"});
        // The version is judged before the language: English 121.0 wins over French 120.0.1 even
        // on a French PC.
        row("f: after the version's own order",
            {"Setup_Firefox_120.0.1_fr.exe", "Setup_Firefox_121.0_en-US.exe"}, "Firefox", "x64",
            "fr", "Setup_Firefox_121.0_en-US.exe", {"Setup_Firefox_120.0.1_fr.exe: older"});
        // g. For all users.
        row("g: per-user after all users",
            {"Setup_Foo_1.0_PerUser_x64.exe", "Setup_Foo_1.0_x64.exe"}, "Foo", "x64", "en",
            "Setup_Foo_1.0_x64.exe", {"Setup_Foo_1.0_PerUser_x64.exe: per-user"});
        row("g: user and machine", {"Setup_Foo_1.0_machine.exe", "Setup_Foo_1.0_user.exe"}, "Foo",
            "x64", "en", "Setup_Foo_1.0_machine.exe", {"Setup_Foo_1.0_user.exe: per-user"});
        // h. The longer name, then the first.
        row("h: the longer name", {"Setup_Foo_1.0_x64.exe", "Setup_Foo_1.0_x64_full.exe"}, "Foo",
            "x64", "en", "Setup_Foo_1.0_x64_full.exe", {"Setup_Foo_1.0_x64.exe: same version"});
        // The parts are compared as numbers: 02 and 2 are both 2, so neither setup is older than
        // the other.
        row("h: equal versions, the first", {"Setup_Foo_1.02.exe", "Setup_Foo_1.2.exe"}, "Foo",
            "x64", "en", "Setup_Foo_1.02.exe", {"Setup_Foo_1.2.exe: same version"});
        row("h: .msi beside .exe, the first", {"Setup_Foo_2.0_x64.exe", "Setup_Foo_2.0_x64.msi"},
            "Foo", "x64", "en", "Setup_Foo_2.0_x64.exe", {"Setup_Foo_2.0_x64.msi: same version"});
        // Servers list names that differ only by case in either order (http.server in the order
        // of the folder): the first by name, whatever the listing's order.
        row("h: names differing only by case, the lower listed first",
            {"setup_dupe_1.0.exe", "SETUP_DUPE_1.0.EXE"}, "Dupe", "x64", "en", "SETUP_DUPE_1.0.EXE",
            {"setup_dupe_1.0.exe: same version"});
        // Letter case.
        row("case: all capitals", {"SETUP_FOO_3.1.EXE"}, "Foo", "x64", "en", "SETUP_FOO_3.1.EXE",
            {});
        row("case: the greater version in lower case", {"Setup_Foo_1.9.exe", "setup_foo_1.10.exe"},
            "Foo", "x64", "en", "setup_foo_1.10.exe", {"Setup_Foo_1.9.exe: older"});
        row("case: the packs file's name in lower case", {"Setup_Notepad++_8.7.exe"}, "notepad++",
            "x64", "en", "Setup_Notepad++_8.7.exe", {});
        // Neither file writes the name as the request does: one has all capitals, the other a
        // small é. Both must be found for the software, and then 2.1 beats 2.0.
        row("case: accented capitals",
            {"SETUP_\xC3\x89"
             "DITEUR_2.1.EXE",
             "Setup_\xC3\xA9"
             "diteur_2.0.exe"},
            "\xC3\x89"
            "diteur",
            "x64", "en",
            "SETUP_\xC3\x89"
            "DITEUR_2.1.EXE",
            {"Setup_\xC3\xA9"
             "diteur_2.0.exe: older"});
    }

    // Puts each row to the catalogue's match, to its ranking and to install-all, so a step changed
    // for one of them only makes the row fail.
    void oneSoftware() {
        QFETCH(QStringList, files);
        QFETCH(QString, name);
        QFETCH(QString, pc);
        QFETCH(QString, language);
        QFETCH(QString, setup);
        QFETCH(QStringList, skipped);
        const Pc target = pcOf(pc, language);
        // No choice at all becomes an empty text, which fails the comparison since every row
        // expects a setup.
        QCOMPARE(catalogueChoice(files, name, target).value_or(QString()), setup);
        // What forms no family (an unreadable version) is no candidate of the catalogue.
        const std::vector<RankedSetup> ranked = rankSetups(files, name, target);
        // QVERIFY leaves the test on failure, which keeps front() from being called on an empty
        // vector.
        QVERIFY(!ranked.empty());
        QCOMPARE(ranked.front().fileName, setup);
        const FolderPlan plan = folderPlan(files, target);
        // Exactly one setup installed also shows that install-all took all the row's files for one
        // software.
        QCOMPARE(plan.installed, QStringList{setup});
        QCOMPARE(plan.skipped, skipped);
        // The kit's word for each setup gives the same plan.
        install_all::Kit kit;
        for (const QString& file : files) {
            kit.entries.push_back({utf8(file), utf8(name), {}, {}, {}});
        }
        QCOMPARE(folderPlan(files, target, kit).installed, QStringList{setup});
    }

    // A folder of several software: each is one group, whatever its letter case and prefix; the
    // kit's software wins over what the name says.
    void folderOfSeveralSoftware() {
        const Pc pc;
        const FolderPlan plan =
            folderPlan({"Setup_Foo_Lite_1.0.exe", "Setup_Foo_2.0.exe", "driver.exe",
                        "Setup_Foo_2024_x64.exe", "foo_2.1_x86.exe", "DRIVER_1.0.msi"},
                       pc);
        // Both Foo 2.0 and Foo 2024 are installed, so 2024, a number without a dot, makes another
        // software and not a greater version of Foo. The order is that of the run, not of the
        // folder.
        QCOMPARE(plan.installed, (QStringList{"driver.exe", "DRIVER_1.0.msi", "Setup_Foo_2.0.exe",
                                              "Setup_Foo_2024_x64.exe", "Setup_Foo_Lite_1.0.exe"}));
        // It loses to Setup_Foo_2.0.exe despite its greater version, because the prefix is judged
        // first.
        QCOMPARE(plan.skipped, QStringList{"foo_2.1_x86.exe: no Setup_"});

        // Without the kit, Setup_Foo_1.0_2.0.exe reads as foo, whose 3.0 wins.
        const QStringList folder{"Setup_Foo_1.0_2.0.exe", "Setup_Foo_3.0.exe"};
        QCOMPARE(folderPlan(folder, pc).installed, QStringList{"Setup_Foo_3.0.exe"});
        install_all::Kit kit;
        // The entry writes the file's name in another letter case, so the kit must be searched
        // without regard to case. With Foo_1.0 as its software, the setup no longer competes with
        // Foo 3.0 and both are installed.
        kit.entries.push_back({"setup_foo_1.0_2.0.EXE", "Foo_1.0", {}, {}, {}});
        QCOMPARE(folderPlan(folder, pc, kit).installed, folder);
    }

    // On random mixtures of setups of a few software, the catalogue and install-all choose the
    // same setup for each software, and no release is passed over for a pre-release or an older
    // release the PC can run as well.
    void catalogueAndInstallAllAgree() {
        // The fixed seed repeats the same draws on each run, so a failure can be reproduced.
        QRandomGenerator random(36);
        // A value listed twice is drawn twice as often. The generator is captured by reference,
        // since a copy would restart from the same state and not advance the shared one.
        const auto pick = [&random](const QStringList& list) {
            return list[random.bounded(static_cast<int>(list.size()))];
        };
        // Beyond a plain name, these cover a space, an accented letter and a hyphen followed by a
        // digit.
        const QStringList softwareNames{"Foo", "Bar Pro",
                                        "\xC3\x89"
                                        "diteur",
                                        "Qux-2"};
        // What a file name was built from. The checks below rely on it rather than on the
        // functions that read names, so an error in reading cannot confirm itself.
        struct Made {
            QString software;
            bool prefixed;
            bool preRelease;
            Architecture architecture;
            QString version;
        };
        int checked = 0;
        for (int round = 0; round < 300; ++round) {
            const Architecture architectures[] = {Architecture::x64, Architecture::x86,
                                                  Architecture::arm};
            const Pc pc{architectures[random.bounded(3)],
                        random.bounded(2) ? Pc::Language::french : Pc::Language::english};
            QHash<QString, Made> made;
            // The upper bound is exclusive: 1 to 11 draws. A name drawn twice is one key of the
            // hash, so the folder can hold fewer files.
            for (int i = random.bounded(1, 12); i > 0; --i) {
                const QString software = pick(softwareNames);
                const bool prefixed = random.bounded(4) != 0;
                QString name = prefixed ? QStringLiteral("Setup_") + software : software;
                // The second draw happens only when the first is not "upper", which leaves a third
                // each for capitals, small letters and the name as it is.
                name = pick({"same", "upper", "lower"}) == QLatin1String("upper") ? name.toUpper()
                       : random.bounded(2)                                        ? name.toLower()
                                                                                  : name;
                // Majors go from 1 to 3 and minors from 0 to 11, so pairs such as 1.9 and 1.10,
                // which sort differently as text and as numbers, do occur.
                const QString version =
                    QStringLiteral("%1.%2").arg(random.bounded(1, 4)).arg(random.bounded(0, 12));
                const QString tag = pick({"", "", "_beta", "rc1", "-preview", "_Nightly2"});
                const QString architecture =
                    pick({"", "_x64", "_x86", "_arm64", "-win64", "_ia32"});
                const QString extra = pick({"", "_fr", "_en-US", "_user", "_full"});
                const QString file = name + pick({"_", "_", "_v"}) + version + tag + architecture +
                                     extra + pick({".exe", ".msi"});
                // Derived from the word that was drawn: "_x64" and "-win64" are what remains for
                // the last branch.
                const Architecture named = architecture.isEmpty() ? Architecture::unnamed
                                           : architecture.contains(QLatin1String("arm"))
                                               ? Architecture::arm
                                           : architecture == QLatin1String("_x86") ||
                                                   architecture == QLatin1String("_ia32")
                                               ? Architecture::x86
                                               : Architecture::x64;
                made.insert(file, {software, prefixed, !tag.isEmpty(), named, version});
            }
            // QHash gives its keys in no defined order, so install-all receives the files
            // unsorted. The shuffle below starts from the plan's order instead.
            const FolderPlan plan = folderPlan(made.keys(), pc);
            // The server lists the folder in an order of its own.
            QStringList entries = plan.order;
            std::shuffle(entries.begin(), entries.end(), random);
            for (const QString& software : softwareNames) {
                QStringList mine;
                for (const QString& file : entries) {
                    if (made[file].software == software) {
                        mine << file;
                    }
                }
                // A software that was not drawn this round has nothing to choose from.
                if (mine.isEmpty()) {
                    continue;
                }
                // The catalogue gets the whole listing, not just this software's files, so it must
                // also tell them apart from the others.
                const std::optional<QString> chosen = catalogueChoice(entries, software, pc);
                QVERIFY(chosen);
                QVERIFY2(plan.installed.contains(*chosen), qPrintable(*chosen));
                for (const QString& other : mine) {
                    if (other != *chosen) {
                        // Every loser must name the chosen setup itself. A file that was installed
                        // too has no entry, so value() returns an empty text and the comparison
                        // fails.
                        QCOMPARE(plan.yieldsTo.value(other), *chosen);
                    }
                }
                // The reference stays valid while made is indexed below, because each name looked
                // up is already a key and nothing is inserted.
                const Made& best = made[*chosen];
                for (const QString& other : mine) {
                    const Made& candidate = made[other];
                    // Only a release that equals the chosen setup in prefix and in being runnable
                    // can prove the choice wrong. For Setup_Foo_1.9.exe, a Foo_3.0.exe is passed
                    // over here, as the prefix already settled it.
                    if (candidate.prefixed != best.prefixed ||
                        setup_rule::canRun(pc, candidate.architecture) !=
                            setup_rule::canRun(pc, best.architecture) ||
                        candidate.preRelease) {
                        continue;
                    }
                    // Reaching this line means that a comparable release exists, so choosing a
                    // pre-release would be an error.
                    QVERIFY2(!best.preRelease, qPrintable(*chosen + u' ' + other));
                    // Numbers, not text: "1.10" becomes (1, 10), which is greater than (1, 9).
                    // Pairs compare the major first.
                    const auto parts = [](const QString& version) {
                        return std::pair(version.section(u'.', 0, 0).toInt(),
                                         version.section(u'.', 1, 1).toInt());
                    };
                    QVERIFY2(parts(best.version) >= parts(candidate.version),
                             qPrintable(*chosen + u' ' + other));
                }
                ++checked;
            }
        }
        // Each round has at least one file and so checks at least one software. More than 300
        // checks in 300 rounds shows that some folders mixed several.
        QVERIFY(checked > 300);
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestSetupRule)
#include "test_setup_rule.moc"
