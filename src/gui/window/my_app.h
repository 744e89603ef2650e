#pragma once

#include "dialogs/widget_dialogs.h"
#include "net/http_client.h"
#include "state/home_page_settings.h"
#include "window/language_scope.h"
#include "window/main_window.h"

#include <memory>

namespace torvane {
class CommandRunner;
class MyHomePageState;
} // namespace torvane

namespace torvane::gui {

class HomeScreen;

// The application root: the window in French or English, its dialogs, the home page state and
// the home screen that shows it. The state lives as long as the window.
class MyApp : public QObject {
    Q_OBJECT
public:
    MyApp(HttpClient& network, CommandRunner& runner, HomePageSettings settings,
          LanguageScope::PreferredLocales preferredLocales = LanguageScope::systemPreferredLocales);
    ~MyApp() override;

    // Once the event loop runs: the window gets its size, title and place, and shows.
    void showWhenReady();

    MainWindow& window() { return m_window; }
    MyHomePageState& state() { return *m_state; }
    WidgetDialogs& dialogs() { return m_dialogs; }

private:
    // Closes the window once the user agrees to stop the batch under way.
    QCoro::Task<> confirmCloseDuringDownloads();

    LanguageScope m_language;
    MainWindow m_window;
    WidgetDialogs m_dialogs;
    std::unique_ptr<MyHomePageState> m_state;
    HomeScreen* m_homeScreen;
    bool m_closing = false;
    bool m_askingToClose = false;
};

} // namespace torvane::gui
