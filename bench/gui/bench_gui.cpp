// The window with 10,000 software rows, on Qt's offscreen platform:
//
//   build/bench/gui/bench_gui
//
// One keystroke in the search bar goes through the state change, the rebuild of the home screen,
// the filter of the list and the repaint of the rows in view; the goal is under 16 ms, one frame.
// A progress change of a downloading software repaints its row and no other.

#include "catalogue/software.h"
#include "home/home_screen.h"
#include "home/software_list.h"
#include "home/software_row_delegate.h"
#include "home/togglable_search_bar.h"
#include "net/http_client.h"
#include "recording_command_runner.h"
#include "state/my_home_page_state.h"
#include "test_http_server.h"
#include "window/my_app.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace torvane;
using namespace torvane::gui;

namespace {

constexpr int softwareCount = 10'000;

// Counts the rows it draws.
class CountingDelegate : public SoftwareRowDelegate {
public:
    using SoftwareRowDelegate::SoftwareRowDelegate;
    mutable int painted = 0;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        ++painted;
        SoftwareRowDelegate::paint(painter, option, index);
    }
};

// The application on a test server whose index holds 10,000 setups in two packs.
struct Window {
    TestHttpServer server;
    std::unique_ptr<torvane::HttpClient> network = std::make_unique<HttpClient>();
    RecordingCommandRunner runner;
    std::unique_ptr<MyApp> app;
    gui::SoftwareList* list = nullptr;
    CountingDelegate* delegate = nullptr;
    QLineEdit* field = nullptr;

    Window() {
        QStringList links{QStringLiteral("Resources/")};
        QString packs = QStringLiteral("Software;Base;Office\n");
        for (int i = 0; i < softwareCount; ++i) {
            const QString file = QStringLiteral("Setup_Software%1_1.%2.exe").arg(i).arg(i % 7);
            server.setGeneratedFile(file, 1000);
            links << file;
            packs += QStringLiteral("Software%1;%2\n")
                         .arg(i)
                         .arg(i % 2 ? QStringLiteral("x;") : QStringLiteral(";x"));
        }
        server.setListing({}, links);
        server.setListing(QStringLiteral("Resources/"), {QStringLiteral("packs.csv")});
        server.setFile(QStringLiteral("Resources/packs.csv"), packs.toUtf8());

        HomePageSettings settings;
        settings.indexLink = server.baseLink();
        settings.downloadFolderCandidates = {};
        app = std::make_unique<MyApp>(*network, runner, settings,
                                      [] { return QStringList{QStringLiteral("en")}; });
        app->window().showCentred();
        while (app->state().isRefreshing || app->state().softwares.empty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        list = app->window().findChild<gui::SoftwareList*>(QStringLiteral("softwareList"));
        delegate = new CountingDelegate(list->rows(), list);
        list->setItemDelegate(delegate);
        QTest::mouseClick(app->window().findChild<QWidget*>(QStringLiteral("searchButton")),
                          Qt::LeftButton);
        field = app->window().findChild<QLineEdit*>(QStringLiteral("searchField"));
        settle();
    }

    // Lets every posted event, timer and paint of the last change run.
    void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        list->viewport()->repaint();
    }
};

// Made for the first benchmark, gone before the application.
std::unique_ptr<Window> g_window;

Window& window() {
    if (!g_window) {
        g_window = std::make_unique<Window>();
    }
    return *g_window;
}

std::vector<double> g_keystrokeMs;
int g_rowsPerProgressChange = -1;
int g_rowsInView = 0;

// Alternately types a digit, which keeps about a third of the rows, and deletes it.
void BM_SearchKeystroke(benchmark::State& state) {
    Window& w = window();
    bool typed = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(w.field, typed ? Qt::Key_Backspace : Qt::Key_1);
        w.settle();
        g_keystrokeMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        typed = !typed;
    }
    state.counters["rows"] = softwareCount;
}

void BM_ProgressChange(benchmark::State& state) {
    Window& w = window();
    // The search bar closes and hands the keyboard back to the list, which repaints in full
    // then; that is over before the measure starts.
    QTest::keyClick(w.field, Qt::Key_Escape);
    QTest::qWait(2 * TogglableSearchBar::animationMs);
    // What the download run does to its software before a rebuild.
    for (int i = 0; i < 50; ++i) {
        w.app->state().softwares[static_cast<size_t>(i)]->status = DownloadStatus::InProgress;
    }
    w.app->state().setState([] {});
    w.settle();
    w.delegate->painted = 0;
    w.list->viewport()->repaint();
    g_rowsInView = w.delegate->painted;

    Software& first = *w.app->state().softwares.front();
    double value = 0;
    for (auto _ : state) {
        value = value >= 1 ? 0 : value + 0.01;
        w.delegate->painted = 0;
        first.progress.setValue(value);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        g_rowsPerProgressChange = std::max(g_rowsPerProgressChange, w.delegate->painted);
    }
}

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_ProgressChange)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();

    if (!g_keystrokeMs.empty()) {
        std::sort(g_keystrokeMs.begin(), g_keystrokeMs.end());
        double total = 0;
        for (const double ms : g_keystrokeMs) {
            total += ms;
        }
        std::printf(
            "\nOne keystroke in the search bar with %d rows (state change, rebuild, filter,\n"
            "repaint of the rows in view):\n"
            "  mean %6.2f ms, median %6.2f ms, slowest %6.2f ms (goal: under 16 ms)\n",
            softwareCount, total / static_cast<double>(g_keystrokeMs.size()),
            g_keystrokeMs[g_keystrokeMs.size() / 2], g_keystrokeMs.back());
    }
    if (g_rowsPerProgressChange >= 0) {
        std::printf("A progress change repaints %d row(s) (of %d in view; goal: 1)\n",
                    g_rowsPerProgressChange, g_rowsInView);
    }
    return 0;
}
