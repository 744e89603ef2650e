; A real NSIS setup that installs one file for the current user and, as most setups do, registers
; an Uninstall entry: makensis -DKEY=Notes "-DDISPLAYNAME=Notes 3.2 (x64)" -DVERSION=3.2
; -DOUTFILE=Setup_Notes_3.2_x64.exe registering.nsi. Without DISPLAYNAME it registers nothing.
Unicode true
Target amd64-unicode
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\TorvaneTest${KEY}"
Page instfiles
Section
SetOutPath $INSTDIR
File registering.nsi
!ifdef DISPLAYNAME
WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\TorvaneTest${KEY}" "DisplayName" "${DISPLAYNAME}"
WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\TorvaneTest${KEY}" "DisplayVersion" "${VERSION}"
WriteRegStr HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\TorvaneTest${KEY}" "UninstallString" "$INSTDIR\uninstall.exe"
!endif
SectionEnd
