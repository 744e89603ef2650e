@echo off
rem Installs every setup of this folder, one after another, waiting for each, and writes the
rem name and exit code of each setup to install_all.log beside it, in UTF-8. The installer of MSI
rem packages is named by its full path, so that no file of this folder can stand for it.
rem
rem A setup's name never goes through the interpreter's parsing twice: it is taken into a variable
rem while delayed expansion is off, then read back inside quotes, where the caret, the ampersand,
rem brackets, commas, semicolons and equals signs are plain characters. A "call" with the name as
rem an argument would expand its percent signs a second time and could start another setup. Read
rem back with delayed expansion or as a plain variable, a name is inserted as it is on Windows;
rem Wine's interpreter reads a percent sign in it again in the second way and an exclamation mark
rem again in the first, so a name with an exclamation mark is read the second way, any other the
rem first.
setlocal EnableExtensions DisableDelayedExpansion
rem A network share cannot be cmd.exe's current folder: pushd gives it a drive letter for the run.
rem The folder is taken by its short name, where the volume has them, so that a setup's path stays
rem within the 260 characters a program can be started from in a long folder too.
rem A script whose own path is too long has no folder name: it was started in its folder.
if "%~sdp0"=="" (pushd .) else (pushd "%~sdp0")
if errorlevel 1 (
    echo This folder cannot be opened.
    pause
    exit /b 1
)
rem Names are written in UTF-8 whatever the console's code page, which is given back at the end.
set "codepage="
for /f "tokens=2 delims=:." %%C in ('chcp') do set "codepage=%%C"
chcp 65001 >nul 2>&1
set "log=install_all.log"
>>"%log%" echo ==== Installation started on %date% at %time% (this log is written in UTF-8)
for %%F in (*.msi) do (
    set "setup=%%F"
    call :install_msi
)
for %%F in (*.exe) do (
    set "setup=%%F"
    call :install_exe
)
>>"%log%" echo ==== Installation ended on %date% at %time%
if defined codepage chcp %codepage% >nul 2>&1
popd
echo.
echo Every installation has ended. Their exit codes are in install_all.log.
pause
exit /b 0

:install_msi
if not "%setup:!=%"=="%setup%" goto install_msi_read_plainly
setlocal EnableDelayedExpansion
echo Installing "!setup!"...
start "" /wait "%SystemRoot%\System32\msiexec.exe" /i "!setup!" /passive /norestart
>>"%log%" echo "!setup!": exit code !errorlevel!
endlocal
exit /b 0
:install_msi_read_plainly
echo Installing "%setup%"...
start "" /wait "%SystemRoot%\System32\msiexec.exe" /i "%setup%" /passive /norestart
>>"%log%" echo "%setup%": exit code %errorlevel%
exit /b 0

:install_exe
rem Torvane's own programs and uninstallers are never started, should this be Torvane's folder.
setlocal EnableDelayedExpansion
set "own="
for %%U in (torvane.exe torvane-cli.exe unins*.exe) do if /i "%%U"=="!setup!" set "own=1"
if defined own (
    >>"%log%" echo "!setup!": not started
    exit /b 0
)
endlocal
if not "%setup:!=%"=="%setup%" goto install_exe_read_plainly
setlocal EnableDelayedExpansion
echo Installing "!setup!"...
start "" /wait "!setup!"
>>"%log%" echo "!setup!": exit code !errorlevel!
endlocal
exit /b 0
:install_exe_read_plainly
echo Installing "%setup%"...
start "" /wait "%setup%"
>>"%log%" echo "%setup%": exit code %errorlevel%
exit /b 0
