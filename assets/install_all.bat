@echo off
rem Installs every setup of this folder: install_all.exe, beside this script, does the work
rem (each setup silently by its kind, as install_all.kit says, waited for with what it starts,
rem logged to install_all.log in UTF-8, and a summary at the end). No setup's name goes through
rem this interpreter; only the folder's own path does, once, inside quotes.
rem Past 260 characters the folder is taken by its short name; a script whose path is too long
rem for one was started in its folder, where install_all.exe is then found.
"%~sdp0install_all.exe"
exit /b %errorlevel%
