#include "run_texts.h"

namespace torvane::install_all {

std::string_view meaningOf(Outcome outcome, Language language) {
    switch (outcome) {
    case Outcome::installed:
        return RunText{"installé", "installed"}.in(language);
    case Outcome::restartNeeded:
        return RunText{"installé, un redémarrage est nécessaire", "installed, a restart is needed"}
            .in(language);
    case Outcome::restartStarted:
        return RunText{"installé, le programme d'installation a lancé un redémarrage",
                       "installed, the setup started a restart"}
            .in(language);
    case Outcome::anotherInstallation:
        return RunText{"une autre installation est en cours", "another installation is in progress"}
            .in(language);
    case Outcome::cancelled:
        return RunText{"annulé par l'utilisateur", "cancelled by the user"}.in(language);
    case Outcome::newerInstalled:
        return RunText{"une version plus récente est installée", "a newer version is installed"}.in(
            language);
    case Outcome::failed:
        break;
    }
    return RunText{"échec", "failed"}.in(language);
}

std::string fill(std::string_view text, std::initializer_list<std::string_view> arguments) {
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t rank = static_cast<std::size_t>(text[i + 1] - '1');
            if (rank < arguments.size()) {
                filled += *(arguments.begin() + rank);
                ++i;
                continue;
            }
        }
        filled += text[i];
    }
    return filled;
}

} // namespace torvane::install_all
