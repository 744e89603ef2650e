#include "window/my_app.h"

#include "home/home_screen.h"
#include "home/software_list.h"
#include "state/my_home_page_state.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace torvane::gui {

MyApp::MyApp(HttpClient& network, CommandRunner& runner, HomePageSettings settings,
             LanguageScope::PreferredLocales preferredLocales)
    : m_language(std::move(preferredLocales))
    , m_dialogs(m_window, m_language)
    , m_state(std::make_unique<MyHomePageState>(network, m_dialogs, runner, std::move(settings))) {
    QApplication::setApplicationDisplayName(QStringLiteral("Torvane"));
    applyTheme();
    m_window.setWindowIcon(QIcon(QStringLiteral(":/assets/icons/icon.png")));
    m_state->language = m_language.language();
    m_homeScreen = new HomeScreen(*m_state, &m_window);
    m_window.setContent(m_homeScreen);
    m_dialogs.setFallbackFocus(m_homeScreen->softwareList());

    connect(&m_language, &LanguageScope::languageChanged, this, [this](Language language) {
        m_state->language = language;
        m_homeScreen->build();
    });
    // The self-update has had its own confirmation.
    connect(m_state.get(), &MyHomePageState::closeRequested, &m_window, [this] {
        m_closing = true;
        m_window.close();
    });
    m_window.setCloseGuard([this] {
        if (m_closing || m_state->pendingDownloads <= 0) {
            return true;
        }
        if (!m_askingToClose) {
            confirmCloseDuringDownloads();
        }
        return false;
    });
    m_state->initState();
}

QCoro::Task<> MyApp::confirmCloseDuringDownloads() {
    m_askingToClose = true;
    const QPointer<MyApp> self(this);
    QCoro::Task<bool> asking = m_dialogs.confirmCloseDuringDownloads();
    const bool confirmed = co_await asking;
    if (!self) {
        co_return;
    }
    m_askingToClose = false;
    if (confirmed) {
        m_closing = true;
        m_state->cancel();
        m_window.close();
    }
}

MyApp::~MyApp() {
    // The screen reads the state until it goes.
    delete m_homeScreen;
}

void MyApp::showWhenReady() {
    QTimer::singleShot(0, &m_window, [this] { m_window.showCentred(); });
}

} // namespace torvane::gui
