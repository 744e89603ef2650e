// A whole `torvane-cli catalogue --json` against the floor and a reference, on two listing trees
// served by nginx on 127.0.0.1:
// - small pages: 1,000 folders of three setups each;
// - the large tree: 1,110 folders of 18 setups each (about 20,000 files).
// The floor is bare_page_loop, which fetches the same listing pages one after another with one
// QNetworkAccessManager and parses nothing; the reference is
// `rclone lsf -R --checkers 1 --http-no-head`, which lists the same tree one page at a time. All
// three are whole processes, timed from start to exit.
//
//   build/bench/catalogue/bench_crawl [runs]

#include "real_servers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// A tree written on disk, and the relative address of each of its listing pages ("" is the root).
struct Tree {
    QString root;
    QStringList pages;
    int files = 0;
};

class TreeWriter {
public:
    explicit TreeWriter(Tree& tree)
        : m_tree(tree) {}

    // A folder (relative, ending with "/"; "" for the root) holding `setups` setup files.
    bool folder(const QString& path, int setups) {
        const QString absolute = m_tree.root + u'/' + path;
        if (!QDir().mkpath(absolute)) {
            return false;
        }
        m_tree.pages.append(path);
        for (int i = 0; i < setups; ++i) {
            QFile file(absolute +
                       QStringLiteral("Setup_App%1_1.%2.exe").arg(m_tree.files++).arg(i));
            if (!file.open(QIODevice::WriteOnly)) {
                return false;
            }
        }
        return true;
    }

    bool packsFile() {
        if (!folder(QStringLiteral("Resources/"), 0)) {
            return false;
        }
        QFile packs(m_tree.root + QStringLiteral("/Resources/packs.csv"));
        return packs.open(QIODevice::WriteOnly) &&
               packs.write("Software;Base\nApp0;x\nApp1;x\n") > 0;
    }

private:
    Tree& m_tree;
};

bool writeSmallPages(Tree& tree) {
    TreeWriter writer(tree);
    if (!writer.folder(QString(), 0) || !writer.packsFile()) {
        return false;
    }
    for (int a = 0; a < 10; ++a) {
        const QString first = QStringLiteral("Folder%1/").arg(a);
        if (!writer.folder(first, 3)) {
            return false;
        }
        for (int b = 0; b < 99; ++b) {
            if (!writer.folder(first + QStringLiteral("Sub%1/").arg(b), 3)) {
                return false;
            }
        }
    }
    return true;
}

bool writeLargeTree(Tree& tree) {
    constexpr int fanOut = 10;
    constexpr int setups = 18;
    TreeWriter writer(tree);
    if (!writer.folder(QString(), 0) || !writer.packsFile()) {
        return false;
    }
    for (int a = 0; a < fanOut; ++a) {
        const QString first = QStringLiteral("Folder%1/").arg(a);
        if (!writer.folder(first, setups)) {
            return false;
        }
        for (int b = 0; b < fanOut; ++b) {
            const QString second = first + QStringLiteral("Sub%1/").arg(b);
            if (!writer.folder(second, setups)) {
                return false;
            }
            for (int c = 0; c < fanOut; ++c) {
                if (!writer.folder(second + QStringLiteral("Leaf%1/").arg(c), setups)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Seconds for one run of the command, or a negative number when it failed.
double timeRun(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

struct Command {
    const char* label;
    QString program;
    QStringList arguments;
    std::vector<double> seconds;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the commands in turn, `runs` rounds, so that a disturbance of the machine falls on all.
bool measure(std::vector<Command>& commands, int runs) {
    for (int i = 0; i < runs; ++i) {
        for (Command& command : commands) {
            const double seconds = timeRun(command.program, command.arguments);
            if (seconds < 0) {
                std::fprintf(stderr, "%s failed\n", command.label);
                return false;
            }
            command.seconds.push_back(seconds);
        }
    }
    return true;
}

bool benchTree(const char* title, const std::function<bool(Tree&)>& write, int runs) {
    QTemporaryDir folder(QStringLiteral("/tmp/torvane-bench-crawl-XXXXXX"));
    QFile::setPermissions(folder.path(),
                          QFile::permissions(folder.path()) | QFile::ReadOther | QFile::ExeOther);
    Tree tree{folder.path() + QStringLiteral("/site"), {}, 0};
    if (!write(tree)) {
        std::fprintf(stderr, "cannot write the tree\n");
        return false;
    }
    RealServer nginx(RealServer::Kind::Nginx, tree.root);
    if (!nginx.start()) {
        std::fprintf(stderr, "nginx: %s\n", qPrintable(nginx.errorString()));
        return false;
    }
    const QString link = nginx.baseLink();
    QFile pagesFile(folder.path() + QStringLiteral("/pages.txt"));
    if (!pagesFile.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& page : tree.pages) {
        pagesFile.write((link + page + u'\n').toUtf8());
    }
    pagesFile.close();

    std::vector<Command> commands{
        {"bare page loop (floor)", QStringLiteral(BARE_PAGE_LOOP), {pagesFile.fileName()}, {}},
        {"torvane-cli catalogue --json",
         QStringLiteral(TORVANE_CLI),
         {QStringLiteral("catalogue"), QStringLiteral("--json"), QStringLiteral("--index-link"),
          link},
         {}},
        {"rclone lsf -R --checkers 1",
         QStringLiteral("rclone"),
         {QStringLiteral("lsf"), QStringLiteral("-R"), QStringLiteral("--checkers"),
          QStringLiteral("1"), QStringLiteral("--http-no-head"), QStringLiteral("--config"),
          QStringLiteral("/dev/null"), QStringLiteral("--http-url"), link,
          QStringLiteral(":http:")},
         {}},
    };
    if (!measure(commands, runs)) {
        return false;
    }

    std::printf("%s: %lld listing pages, %d files; %d runs, seconds\n", title,
                static_cast<long long>(tree.pages.size()), tree.files, runs);
    std::printf("  %-30s %8s %8s   each run\n", "", "best", "median");
    for (const Command& command : commands) {
        std::printf("  %-30s %8.3f %8.3f  ", command.label,
                    *std::min_element(command.seconds.begin(), command.seconds.end()),
                    median(command.seconds));
        for (const double seconds : command.seconds) {
            std::printf(" %.3f", seconds);
        }
        std::printf("\n");
    }
    const double bare = median(commands[0].seconds);
    const double torvane = median(commands[1].seconds);
    const double rclone = median(commands[2].seconds);
    std::printf("  medians: torvane / rclone %.2f (goal: at most 1), torvane / floor %.2f "
                "(moonshot: at most 1.2), rclone / floor %.2f\n\n",
                torvane / rclone, torvane / bare, rclone / bare);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool ok = benchTree("small pages", writeSmallPages, runs) &&
                    benchTree("large tree", writeLargeTree, runs);
    return ok ? 0 : 1;
}
