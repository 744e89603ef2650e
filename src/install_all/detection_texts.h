#pragma once

#include "run_texts.h"

namespace torvane::install_all::texts {

// What install_all.exe found of a setup on the PC before it runs, and after.
inline constexpr RunText alreadyInstalledLine{"%1 : déjà installé (%2) : %3",
                                              "%1: already installed (%2): %3"};
inline constexpr RunText newerInstalledLine{"%1 : une version plus récente est installée (%2) : %3",
                                            "%1: a newer version is installed (%2): %3"};
inline constexpr RunText upgradeLine{"%1 : mise à jour depuis %2 : %3", "%1: upgrade from %2: %3"};
inline constexpr RunText notFoundLine{"%1 : Windows ne liste aucun programme de %2 : installé",
                                      "%1: Windows lists no program of %2: installed"};
inline constexpr RunText foundWithoutVersionLine{"%1 : %2 est listé sans version : installé",
                                                 "%1: %2 is listed without a version: installed"};
inline constexpr RunText setupWithoutVersionLine{
    "%1 : son nom ne donne pas sa version (%2 est listé) : installé",
    "%1: its name gives no version (%2 is listed): installed"};
inline constexpr RunText alwaysInstalledLine{
    "%1 : installé à chaque fois, comme l'administrateur le demande (Installed as : -)",
    "%1: installed every time, as the administrator asks (Installed as: -)"};
inline constexpr RunText reinstallLine{"%1 : installé de nouveau (--reinstall)",
                                       "%1: installed again (--reinstall)"};
inline constexpr RunText registeredLine{"%1 : Windows le liste : %2", "%1: Windows lists it: %2"};
inline constexpr RunText notListedAtLine{"%1 : installé, mais Windows ne le liste pas à %2",
                                         "%1: installed, but Windows does not list it at %2"};
inline constexpr RunText notListedLine{"%1 : installé, mais Windows ne le liste pas",
                                       "%1: installed, but Windows does not list it"};
inline constexpr RunText systemAccount{
    "Ce programme tourne en tant que SYSTEM : HKCU est celui de SYSTEM, les programmes installés "
    "pour un seul utilisateur n'y sont pas vus.",
    "Running as SYSTEM: HKCU is SYSTEM's own, so programs installed for one user alone are not "
    "seen."};
inline constexpr RunText summaryAlreadyInstalled{"Déjà installés : %1", "Already installed: %1"};
inline constexpr RunText summaryNotListed{
    "Attention : installés, mais Windows ne les liste pas : %1",
    "Warning: installed, but Windows does not list them: %1"};
inline constexpr RunText summaryPendingRestart{
    "Un redémarrage était déjà en attente au début (%1).",
    "A restart was already pending when the run started (%1)."};
inline constexpr RunText pendingRestart{
    "Un redémarrage est déjà en attente (%1) : des installations peuvent échouer.",
    "A restart is already pending (%1): setups may fail."};

} // namespace torvane::install_all::texts
