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
!include "LogicLib.nsh"
!include "TextFunc.nsh"
!include "FileFunc.nsh"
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
LangString waiting ${LANG_ENGLISH} "Waiting for Torvane to close..."
LangString waiting ${LANG_FRENCH} "En attente de la fermeture de Torvane..."

; The staged files, then their folders deepest first (with a trailing backslash), one per line:
; made by scripts/windows/build, installed with them. Only what it names is ever removed.
!define FILE_LIST "torvane-files.txt"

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
        ${If} $1 = 0
            DetailPrint "$(waiting)"
        ${EndIf}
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

; Removes the Torvane installed in the folder $R0, once neither of its programs runs: the files
; and folders its list names (a folder only when empty), the list, the uninstaller, then the
; folder when nothing else is left in it. An install older than the lists is removed by $R1, this
; setup's own list. Leaves $R9 at 1 when a file could not be removed, and then the list and the
; uninstaller in place.
!macro RemoveInstall un
Function ${un}RemoveInstall
    StrCpy $R9 0
    StrCpy $0 "$R0\torvane.exe"
    Call ${un}WaitForFile
    StrCpy $0 "$R0\torvane-cli.exe"
    Call ${un}WaitForFile
    StrCpy $R2 "$R0\${FILE_LIST}"
    IfFileExists $R2 listed
    ; Without a list, only the folder where Torvane is registered is an older Torvane's.
    IfFileExists "$R0\torvane.exe" 0 done
    ReadRegStr $R6 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCmp $R6 $R0 0 done
    StrCpy $R2 $R1
    listed:
    ClearErrors
    FileOpen $R3 $R2 r
    IfErrors done
    ${Do}
        ClearErrors
        FileRead $R3 $R4
        ${If} ${Errors}
            ${Break}
        ${EndIf}
        ${TrimNewLines} $R4 $R4
        ${If} $R4 == ""
            ${Continue}
        ${EndIf}
        StrCpy $R5 $R4 1 -1
        ${If} $R5 == "\"
            RMDir "$R0\$R4"
        ${Else}
            Delete "$R0\$R4"
            ${If} ${FileExists} "$R0\$R4"
                StrCpy $R9 1
            ${EndIf}
        ${EndIf}
    ${Loop}
    FileClose $R3
    ; The entry that stays, with its list and uninstaller, can then try again.
    IntCmp $R9 1 done
    Delete "$R0\${FILE_LIST}"
    Delete "$R0\Uninstall.exe"
    RMDir "$R0"
    ; The uninstaller run in its own folder (_?= naming it) cannot delete itself while it runs:
    ; a hidden command interpreter deletes it, then the folder if empty, once it has ended.
    ; The folder reaches it through its environment, so that no character of it is read as syntax.
    ${If} ${FileExists} "$R0\Uninstall.exe"
        System::Call 'kernel32::SetEnvironmentVariable(t "TORVANE_FOLDER", t "$R0")'
        ; Started elsewhere: a folder cannot go while it is a program's current folder.
        SetOutPath "$TEMP"
        ExecShell "" "$SYSDIR\cmd.exe" '/d /c for /l %i in (1,1,60) do @(ping -n 2 127.0.0.1 >nul & del "%TORVANE_FOLDER%\Uninstall.exe" 2>nul & if not exist "%TORVANE_FOLDER%\Uninstall.exe" (rmdir "%TORVANE_FOLDER%" 2>nul & exit))' SW_HIDE
    ${EndIf}
    done:
FunctionEnd
!macroend
!insertmacro RemoveInstall ""
!insertmacro RemoveInstall "un."

; The folder chosen is Torvane's when it holds Torvane's file list, or is where Torvane is
; registered (an install older than the lists). Any other folder that holds a file Torvane brings
; (a torvane.exe, a DLL) is another program's, and so is one that holds other files, unless it is
; named Torvane (what an uninstall left in Torvane's folder): Torvane then goes into a folder of its
; own inside it. $R1 is this setup's list.
Function ChooseOwnFolder
    IfFileExists "$INSTDIR\${FILE_LIST}" done
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    StrCmp $0 $INSTDIR done
    ClearErrors
    FileOpen $2 $R1 r
    IfErrors otherFiles
    ${Do}
        ClearErrors
        FileRead $2 $3
        ${If} ${Errors}
            ${Break}
        ${EndIf}
        ${TrimNewLines} $3 $3
        StrCpy $4 $3 1 -1
        ${If} $3 != ""
        ${AndIf} $4 != "\"
        ${AndIf} ${FileExists} "$INSTDIR\$3"
            FileClose $2
            Goto ownFolderInside
        ${EndIf}
    ${Loop}
    FileClose $2
    otherFiles:
    ${GetFileName} $INSTDIR $0
    StrCmp $0 "${APP}" done
    FindFirst $0 $1 "$INSTDIR\*.*"
    ${DoWhile} $1 != ""
        ${If} $1 != "."
        ${AndIf} $1 != ".."
            FindClose $0
            Goto ownFolderInside
        ${EndIf}
        FindNext $0 $1
    ${Loop}
    FindClose $0
    Goto done
    ownFolderInside:
    StrCpy $INSTDIR "$INSTDIR\${APP}"
    done:
FunctionEnd

Section "Torvane"
    InitPluginsDir
    File "/oname=$PLUGINSDIR\${FILE_LIST}" "${STAGE}\${FILE_LIST}"
    StrCpy $R1 "$PLUGINSDIR\${FILE_LIST}"
    Call ChooseOwnFolder
    ; One Torvane per user: one installed elsewhere goes, so that its shortcut and uninstaller
    ; entry are not left pointing at a folder this one no longer knows.
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R0 != ""
    ${AndIf} $R0 != $INSTDIR
        Call RemoveInstall
    ${EndIf}
    ; The version installed here before: none of its files stays behind.
    StrCpy $R0 $INSTDIR
    Call RemoveInstall
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\torvane.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\torvane.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    ; A deployment tool waits for the process it starts, and a running program cannot be
    ; deleted: the quiet uninstall is the command interpreter, which runs a copy of the
    ; uninstaller from the temporary folder, waits for it, deletes it and ends with its status.
    ; The copy is told the folder by /FOLDER=, quoted (_?= would take it unquoted, where the
    ; interpreter reads & and brackets as syntax), and _?= only keeps it from copying itself again.
    !define QUIET_COPY '"%TEMP%\Torvane-uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$SYSDIR\cmd.exe" /d /v:off /c copy /y "$INSTDIR\Uninstall.exe" ${QUIET_COPY} >nul && \
        ${QUIET_COPY} /S /FOLDER="$INSTDIR" _?=%SystemRoot% & \
        if errorlevel 2 (del ${QUIET_COPY} & exit 2) else if errorlevel 1 (del ${QUIET_COPY} & exit 1) \
        else (del ${QUIET_COPY} & exit 0)'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The quiet uninstall's copy, run from the temporary folder, removes the folder /FOLDER= names.
Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/FOLDER=" $1
    ${IfNot} ${Errors}
        StrCpy $INSTDIR $1
    ${EndIf}
FunctionEnd

Section "Uninstall"
    StrCpy $R0 $INSTDIR
    StrCpy $R1 ""
    Call un.RemoveInstall
    ${If} $R9 = 1
        SetErrorLevel 1
    ${Else}
        Delete "$SMPROGRAMS\${APP}.lnk"
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
