// A whole `torvane-cli catalogue` of a listing tree of about 1,100 folders and 20,000 files served
// by nginx on 127.0.0.1, against `rclone lsf -R --checkers 1 --http-no-head` listing the same tree
// one page at a time. Both read every listing page once, one request after another.
//
//   build/bench/catalogue/bench_crawl [runs]

#include "real_servers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace {

constexpr int fanOut = 10;         // 10 + 100 + 1,000 folders below the root
constexpr int filesPerFolder = 18; // about 20,000 files

bool writeTree(const QString& root) {
    QDir(root).mkpath(QStringLiteral("Resources"));
    QFile packs(root + QStringLiteral("/Resources/packs.csv"));
    if (!packs.open(QIODevice::WriteOnly)) {
        return false;
    }
    packs.write("Software;Base\n");
    int files = 0;
    const auto fill = [&](const QString& folder) {
        QDir().mkpath(folder);
        for (int i = 0; i < filesPerFolder; ++i) {
            QFile file(folder + QStringLiteral("/Setup_App%1_1.%2.exe").arg(files++).arg(i));
            if (!file.open(QIODevice::WriteOnly)) {
                return false;
            }
        }
        return true;
    };
    for (int a = 0; a < fanOut; ++a) {
        const QString first = root + QStringLiteral("/Folder%1").arg(a);
        for (int b = 0; b < fanOut; ++b) {
            const QString second = first + QStringLiteral("/Sub%1").arg(b);
            for (int c = 0; c < fanOut; ++c) {
                if (!fill(second + QStringLiteral("/Leaf%1").arg(c))) {
                    return false;
                }
            }
            if (!fill(second)) {
                return false;
            }
        }
        if (!fill(first)) {
            return false;
        }
    }
    packs.write("App0\nApp19999\n");
    std::printf("tree: %d folders, %d files\n", fanOut + fanOut * fanOut + fanOut * fanOut * fanOut,
                files);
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
    if (!process.waitForFinished(600'000) || process.exitCode() != 0) {
        return -1;
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double best(int runs, const QString& program, const QStringList& arguments) {
    double fastest = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        const double seconds = timeRun(program, arguments);
        if (seconds < 0) {
            return -1;
        }
        fastest = std::min(fastest, seconds);
    }
    return fastest;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QTemporaryDir folder(QStringLiteral("/tmp/torvane-bench-crawl-XXXXXX"));
    const QString root = folder.path() + QStringLiteral("/site");
    QFile::setPermissions(folder.path(),
                          QFile::permissions(folder.path()) | QFile::ReadOther | QFile::ExeOther);
    if (!writeTree(root)) {
        std::fprintf(stderr, "cannot write the tree\n");
        return 1;
    }
    RealServer nginx(RealServer::Kind::Nginx, root);
    if (!nginx.start()) {
        std::fprintf(stderr, "nginx: %s\n", qPrintable(nginx.errorString()));
        return 1;
    }
    const QString link = nginx.baseLink();

    const double torvane =
        best(runs, QStringLiteral(TORVANE_CLI),
             {QStringLiteral("catalogue"), QStringLiteral("--index-link"), link});
    const double rclone =
        best(runs, QStringLiteral("rclone"),
             {QStringLiteral("lsf"), QStringLiteral("-R"), QStringLiteral("--checkers"),
              QStringLiteral("1"), QStringLiteral("--http-no-head"), QStringLiteral("--config"),
              QStringLiteral("/dev/null"), QStringLiteral("--http-url"), link,
              QStringLiteral(":http:")});
    if (torvane < 0 || rclone < 0) {
        std::fprintf(stderr, "a run failed (torvane %.3f, rclone %.3f)\n", torvane, rclone);
        return 1;
    }
    std::printf("best of %d runs:\n"
                "  torvane-cli catalogue   %7.3f s\n"
                "  rclone lsf -R           %7.3f s\n"
                "  ratio torvane / rclone  %7.2f (goal: at most 1)\n",
                runs, torvane, rclone, torvane / rclone);
    return 0;
}
