; Torvane's installer: for the current user, without administrator rights.
; makensis -DVERSION=x.y.z -DSTAGE=<staged folder> -DICON=<torvane.ico>
;          -DOUTFILE=<Setup_Torvane_x.y.z.exe> torvane.nsi

; A 64-bit installer, for a 64-bit program (and 64-bit Wine runs no 32-bit code).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define APP "Torvane"
!define PUBLISHER "Quelmor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvane"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\torvane.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

LangString stillRunning ${LANG_ENGLISH} "Torvane is still running. Close it, then choose Retry."
LangString stillRunning ${LANG_FRENCH} "Torvane est encore ouvert. Fermez-le, puis choisissez Réessayer."

; Waits until no running Torvane holds the file $0 (an executable can neither be written nor
; replaced while it runs), for up to 30 seconds: the self-update starts this setup, then the
; application closes. After that, asks the user, or gives up when silent.
!macro WaitForFile un
Function ${un}WaitForFile
    IfFileExists $0 0 done
    StrCpy $1 0
    retry:
        ClearErrors
        FileOpen $2 $0 a
        IfErrors 0 free
        IntOp $1 $1 + 1
        IntCmp $1 60 0 0 ask
        Sleep 500
        Goto retry
    ask:
        IfSilent 0 +3
            SetErrorLevel 2
            Quit
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(stillRunning)" IDRETRY retry
        SetErrorLevel 2
        Quit
    free:
        FileClose $2
    done:
FunctionEnd
!macroend
!insertmacro WaitForFile ""
!insertmacro WaitForFile "un."

!macro WaitForTorvane un
    StrCpy $0 "$INSTDIR\torvane.exe"
    Call ${un}WaitForFile
    StrCpy $0 "$INSTDIR\torvane-cli.exe"
    Call ${un}WaitForFile
!macroend

Section "Torvane"
    !insertmacro WaitForTorvane ""
    SetOutPath "$INSTDIR"
    ; A newer version brings its own plugins and translations: none of the old ones stays behind.
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\translations"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\torvane.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\torvane.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    !insertmacro WaitForTorvane "un."
    Delete "$SMPROGRAMS\${APP}.lnk"
    RMDir /r "$INSTDIR\plugins"
    RMDir /r "$INSTDIR\translations"
    Delete "$INSTDIR\*.exe"
    Delete "$INSTDIR\*.dll"
    Delete "$INSTDIR\qt.conf"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
