@echo off
rem Installs every setup of this folder, one after another, waiting for each, and writes the
rem name and exit code of each setup to install_all.log beside it, in UTF-8.
rem
rem A setup's name never goes through the interpreter's parsing: it is taken into a variable
rem while delayed expansion is off, and read back only with delayed expansion, which inserts it as
rem it is ("%", "^", "!", "&" and the rest stay what they are). A "call" with the name as an
rem argument would expand its "%" a second time and could start another setup.
setlocal EnableExtensions DisableDelayedExpansion
rem A network share cannot be cmd.exe's current folder: pushd gives it a drive letter for the run.
pushd "%~dp0" || (
    echo This folder cannot be opened.
    pause
    exit /b 1
)
rem Names are written in UTF-8 whatever the console's code page, which is given back at the end.
set "codepage="
for /f "tokens=2 delims=:." %%C in ('chcp') do set "codepage=%%C"
chcp 65001 >nul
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
if defined codepage chcp %codepage% >nul
popd
echo.
echo Every installation has ended. Their exit codes are in install_all.log.
pause
exit /b 0

:install_msi
setlocal EnableDelayedExpansion
echo Installing "!setup!"...
start "" /wait msiexec.exe /i "!setup!" /passive /norestart
>>"%log%" echo "!setup!": exit code !errorlevel!
endlocal
exit /b 0

:install_exe
setlocal EnableDelayedExpansion
echo Installing "!setup!"...
start "" /wait "!setup!"
>>"%log%" echo "!setup!": exit code !errorlevel!
endlocal
exit /b 0
