@echo off
rem Installs every setup of this folder, one after another, waiting for each, and writes the
rem name and exit code of each setup to install_all.log beside it.
setlocal EnableExtensions DisableDelayedExpansion
cd /d "%~dp0"
set "log=%~dp0install_all.log"
>>"%log%" echo ==== Installation started on %date% at %time%
for %%F in (*.msi) do call :install_msi "%%~fF"
for %%F in (*.exe) do call :install_exe "%%~fF"
>>"%log%" echo ==== Installation ended on %date% at %time%
echo.
echo Every installation has ended. Their exit codes are in install_all.log.
pause
exit /b 0

:install_msi
echo Installing "%~nx1"...
start "" /wait msiexec.exe /i "%~1" /passive /norestart
>>"%log%" echo "%~nx1": exit code %errorlevel%
exit /b 0

:install_exe
echo Installing "%~nx1"...
start "" /wait "%~1"
>>"%log%" echo "%~nx1": exit code %errorlevel%
exit /b 0
