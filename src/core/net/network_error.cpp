#include "net/network_error.h"

namespace torvane {

bool errorIsNetworkError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const IndexClientError& e) {
        return e.inner() && errorIsNetworkError(e.inner());
    } catch (const SocketError&) {
        return true;
    } catch (const HttpProtocolError&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool errorMeansOffline(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const IndexClientError& e) {
        return e.inner() && errorMeansOffline(e.inner());
    } catch (const SocketError& e) {
        return e.meansOffline();
    } catch (...) {
        return false;
    }
}

bool errorMeansServerGone(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SocketError& e) {
        return e.meansOffline() || e.meansRefused();
    } catch (...) {
        return false;
    }
}

} // namespace torvane
