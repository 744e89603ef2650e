#pragma once

#include "exit_codes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace torvane::install_all {

// install_all.exe speaks French or English, as Torvane: the first of the system's languages that
// is one of them, French when none is.
enum class Language { french, english };

// A text in both languages.
struct RunText {
    std::string_view french;
    std::string_view english;

    std::string_view in(Language language) const {
        return language == Language::french ? french : english;
    }
};

// What an exit code means, for the log and the summary: "installed", "failed"...
std::string_view meaningOf(Outcome outcome, Language language);

// Replaces each "%1", "%2"... of `text` with the argument of that rank.
std::string fill(std::string_view text, std::initializer_list<std::string_view> arguments);

namespace texts {
inline constexpr RunText usage{
    "Utilisation : install_all.exe [--time-limit SECONDES] [--retry-wait SECONDES] "
    "[--report FICHIER] [--reinstall]",
    "Usage: install_all.exe [--time-limit SECONDS] [--retry-wait SECONDS] [--report FILE] "
    "[--reinstall]"};
inline constexpr RunText started{"Installation commencée le %1 (ce journal est écrit en UTF-8)",
                                 "Installation started on %1 (this log is written in UTF-8)"};
inline constexpr RunText runHeader{
    "PC : %1, utilisateur : %2, droits d'administrateur : %3, Torvane %4",
    "PC: %1, user: %2, administrator rights: %3, Torvane %4"};
inline constexpr RunText yes{"oui", "yes"};
inline constexpr RunText no{"non", "no"};
inline constexpr RunText logLine{"Journal : %1", "Log: %1"};
inline constexpr RunText logElsewhere{
    "Le dossier %1 ne peut pas être écrit : le journal de cette installation est %2",
    "The folder %1 cannot be written to: this installation's log is %2"};
inline constexpr RunText msiLogElsewhere{
    "%1 : le chemin de son journal Windows Installer serait trop long : il est %2",
    "%1: the path of its Windows Installer log would be too long: it is %2"};
inline constexpr RunText noLog{"Aucun journal ne peut être écrit pour cette installation.",
                               "No log can be written for this installation."};
inline constexpr RunText ended{"Installation terminée le %1", "Installation ended on %1"};
inline constexpr RunText installing{"Installation de %1 (%2)...", "Installing %1 (%2)..."};
inline constexpr RunText commandLineLine{"%1 : lancé par %2", "%1: started as %2"};
inline constexpr RunText recognisedSwitches{"options %1", "switches %1"};
inline constexpr RunText administratorSwitches{"options de l'administrateur %1",
                                               "administrator's switches %1"};
inline constexpr RunText editedSwitches{"options écrites dans install_all.kit %1",
                                        "switches written in install_all.kit %1"};
inline constexpr RunText editedInteractive{"interactif, comme install_all.kit le veut",
                                           "interactive, as install_all.kit asks"};
inline constexpr RunText interactive{"interactif, sans option", "interactive, no switches"};
inline constexpr RunText administratorInteractive{"interactif, comme l'administrateur le veut",
                                                  "interactive, as the administrator asks"};
inline constexpr RunText outcomeLine{"%1 : %2, %3 : code de sortie %4, %5 (%6 s)",
                                     "%1: %2, %3: exit code %4, %5 (%6 s)"};
inline constexpr RunText notStartedLine{"%1 : ne peut pas être lancé : %2",
                                        "%1: cannot be started: %2"};
inline constexpr RunText timeLimitLine{
    "%1 : %2, %3 : toujours en cours après la limite de %4 s, plus attendu",
    "%1: %2, %3: still running after the time limit of %4 s, no longer waited for"};
inline constexpr RunText leftRunningLine{"%1 : toujours en cours à sa fin : %2",
                                         "%1: left running: %2"};
inline constexpr RunText retryLine{
    "%1 : une autre installation est en cours (1618) : nouvel essai dans %2 s (%3 sur %4)",
    "%1: another installation is in progress (1618): trying again in %2 s (%3 of %4)"};
inline constexpr RunText ownProgramLine{"%1 : non lancé (programme de Torvane)",
                                        "%1: not started (Torvane's own program)"};
inline constexpr RunText kitProblem{"install_all.kit, %1 : ligne ignorée",
                                    "install_all.kit, %1: line left out"};
inline constexpr RunText kitWindows1252{
    "install_all.kit, ligne %1 : pas en UTF-8, lue en Windows-1252",
    "install_all.kit, line %1: not UTF-8, read as Windows-1252"};
inline constexpr RunText kitSetupMissing{"install_all.kit : %1 n'est pas dans ce dossier",
                                         "install_all.kit: %1 is not in this folder"};
inline constexpr RunText notElevated{
    "Sans droits d'administrateur (refusés) : les logiciels installés pour tous les utilisateurs "
    "peuvent échouer.",
    "Without administrator rights (refused): software installed for all users may fail."};
inline constexpr RunText elevationFailed{
    "Sans droits d'administrateur : ils n'ont pas pu être obtenus (%1) : les logiciels installés "
    "pour tous les utilisateurs peuvent échouer.",
    "Without administrator rights: they could not be obtained (%1): software installed for all "
    "users may fail."};
inline constexpr RunText summaryTitle{"Résumé", "Summary"};
inline constexpr RunText summaryInstalled{"Installés : %1", "Installed: %1"};
inline constexpr RunText summaryRestart{"Installés, redémarrage nécessaire : %1",
                                        "Installed, a restart is needed: %1"};
inline constexpr RunText summaryFailed{"Échecs : %1", "Failed: %1"};
inline constexpr RunText summaryNotStarted{"Non lancés (programmes de Torvane) : %1",
                                           "Not started (Torvane's own programs): %1"};
inline constexpr RunText summarySkipped{"Ignorés (un autre setup du même logiciel) : %1",
                                        "Skipped (another setup of the same software): %1"};
inline constexpr RunText none{"aucun", "none"};
inline constexpr RunText unknownKind{"type inconnu", "unknown"};
inline constexpr RunText timeLimitReached{"limite de temps atteinte", "time limit reached"};
inline constexpr RunText couldNotStart{"non lancé", "not started"};
inline constexpr RunText noRestart{
    "Aucun redémarrage n'est lancé : redémarrez le PC quand vous le voudrez.",
    "No restart is started: restart the PC when you choose."};
inline constexpr RunText pressKey{"Appuyez sur une touche pour fermer cette fenêtre.",
                                  "Press a key to close this window."};
inline constexpr RunText countdown{"Cette fenêtre se ferme dans %1 s (une touche l'en empêche).",
                                   "This window closes in %1 s (a key keeps it open)."};
} // namespace texts

} // namespace torvane::install_all
