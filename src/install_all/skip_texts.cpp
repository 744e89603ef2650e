#include "skip_texts.h"

namespace torvane::install_all {

namespace {

using setup_rule::YieldReason;

constexpr RunText noSetupPrefix{"%1 : ignoré : sans le préfixe Setup_ de %2",
                                "%1: skipped: without the Setup_ prefix of %2"};
constexpr RunText forArm{"%1 : ignoré : pour ARM, %2 est pour ce PC",
                         "%1: skipped: for ARM, %2 is for this PC"};
constexpr RunText for64Bit{"%1 : ignoré : version 64 bits, %2 est pour ce PC",
                           "%1: skipped: 64-bit build, %2 is for this PC"};
constexpr RunText for32Bit{"%1 : ignoré : version 32 bits de %2",
                           "%1: skipped: 32-bit build of %2"};
constexpr RunText noArchitecture{"%1 : ignoré : ne nomme pas l'architecture de ce PC, %2 la nomme",
                                 "%1: skipped: does not name this PC's architecture, %2 does"};
constexpr RunText preRelease{"%1 : ignoré : préversion, %2 est une version finale",
                             "%1: skipped: a pre-release, %2 is a release"};
constexpr RunText older{"%1 : ignoré : plus ancien que %2", "%1: skipped: older than %2"};
constexpr RunText unreadableVersion{"%1 : ignoré : version illisible, %2 a une version lisible",
                                    "%1: skipped: its version cannot be read, %2's can"};
constexpr RunText otherLanguage{"%1 : ignoré : dans une autre langue que %2",
                                "%1: skipped: in another language than %2"};
constexpr RunText noLanguage{"%1 : ignoré : ne nomme pas la langue de ce PC, %2 la nomme",
                             "%1: skipped: does not name this PC's language, %2 does"};
constexpr RunText perUser{"%1 : ignoré : pour un seul utilisateur, %2 pour tous",
                          "%1: skipped: for one user, %2 for all users"};
constexpr RunText sameVersion{"%1 : ignoré : même version que %2",
                              "%1: skipped: same version as %2"};

} // namespace

const RunText& skipText(YieldReason reason) {
    switch (reason) {
    case YieldReason::noSetupPrefix:
        return noSetupPrefix;
    case YieldReason::forArm:
        return forArm;
    case YieldReason::for64Bit:
        return for64Bit;
    case YieldReason::for32Bit:
        return for32Bit;
    case YieldReason::noArchitecture:
        return noArchitecture;
    case YieldReason::preRelease:
        return preRelease;
    case YieldReason::older:
        return older;
    case YieldReason::unreadableVersion:
        return unreadableVersion;
    case YieldReason::otherLanguage:
        return otherLanguage;
    case YieldReason::noLanguage:
        return noLanguage;
    case YieldReason::perUser:
        return perUser;
    case YieldReason::sameVersion:
        break;
    }
    return sameVersion;
}

} // namespace torvane::install_all
