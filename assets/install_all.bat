@echo off
rem Installs every setup of this folder: install_all.exe, beside this script, does the work (each
rem setup silently by its kind, as install_all.kit says, waited for with what it hands its work
rem to, logged in UTF-8 to a log of the run's own, and a summary at the end). No setup's name
rem goes through this interpreter; only the folder's own path does, once, inside quotes.
setlocal EnableExtensions DisableDelayedExpansion
rem A network share cannot be a program's current folder: pushd gives it a drive letter for the
rem run. The folder is taken by its short name, where the volume has them, so that a setup's path
rem stays within the 260 characters a program can be started from in a long folder too.
rem A script whose own path is too long has no folder name: it was started in its folder.
if "%~sdp0"=="" (pushd .) else (pushd "%~sdp0")
if errorlevel 1 (
    echo This folder cannot be opened.
    pause
    exit /b 1
)
rem Its arguments go on to the program (--time-limit SECONDS, --report FILE).
".\install_all.exe" %*
set "status=%errorlevel%"
popd
exit /b %status%
