; The installer. It installs for the current user, so it needs no administrator, and neither it nor
; the uninstaller touches the data folder.
;
;   /P      passive, for the updater: asks nothing, waits a minute for the old program to end, and
;           starts the new one, or the old one when installing failed
;   /S      silent
;   /D=DIR  the folder to install into; last on the command line, and without quotes
;
; Exit code 0 means that the program was installed. The build defines PRODUCT, PUBLISHER, VERSION,
; PROGRAM (the executable to pack) and OUTPUT.

Target amd64-unicode
Name "${PRODUCT}"
OutFile "${OUTPUT}"
RequestExecutionLevel user
ManifestDPIAware true
AllowSkipFiles off
BrandingText "${PRODUCT} ${VERSION}"

!define EXE "vendalune.exe"
!searchreplace LOADER "${PROGRAM}" "${EXE}" "WebView2Loader.dll"
!define CURRENT_VERSION_KEY "Software\Microsoft\Windows\CurrentVersion"
!define UNINSTALL_KEY "${CURRENT_VERSION_KEY}\Uninstall\${PRODUCT}"

; Under "Programs", because a folder directly in %LOCALAPPDATA% can be the data folder.
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh

!define MUI_ICON "../icons/icon.ico"
!define MUI_UNICON "../icons/icon.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "installer-side.bmp"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenPassive
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!include installer-texts.nsh

Var Passive

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/P" $1
  ${IfNot} ${Errors}
    StrCpy $Passive 1
  ${EndIf}
FunctionEnd

Function SkipWhenPassive
  ${IfThen} $Passive == 1 ${|} Abort ${|}
FunctionEnd

; Moves the unpacked program over the installed one in one step, so that a failure leaves the old
; one whole. Windows refuses for as long as the old one runs, which makes trying the way to wait.
Function ReplaceProgram
  !define PAUSE_MS 200
  !define REPLACE_EXISTING_AND_WRITE_THROUGH 9
  retry:
  ${If} $Passive == 1
    StrCpy $1 60000
  ${Else}
    StrCpy $1 2000 ; enough for a virus scanner to let go
  ${EndIf}
  ${DoWhile} $1 > 0
    System::Call 'kernel32::MoveFileExW(w "$INSTDIR\${EXE}.new", w "$INSTDIR\${EXE}", \
      i ${REPLACE_EXISTING_AND_WRITE_THROUGH}) i .r0'
    ${IfThen} $0 <> 0 ${|} Return ${|}
    Sleep ${PAUSE_MS}
    IntOp $1 $1 - ${PAUSE_MS}
  ${Loop}
  ; The updater's user may be away: a passive installer asks nothing, and leaves the next try to the next update.
  ${IfThen} $Passive == 1 ${|} Call FailPassively ${|}
  MessageBox MB_RETRYCANCEL|MB_ICONSTOP "$(StillRunning)" /SD IDCANCEL IDRETRY retry
  Abort
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "/oname=${EXE}.new" "${PROGRAM}"
  Call ReplaceProgram
  ; Only a build with WebView2 has this file; see docs/releasing.md.
  !if /FileExists "${LOADER}"
    File "${LOADER}"
  !endif
  WriteUninstaller "uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}"
  ; An update does not bring back a desktop shortcut that the user has deleted.
  ${If} $Passive != 1
    CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${EXE}"
  ${EndIf}

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function StartWhenPassive
  ${If} $Passive == 1
    Exec '"$INSTDIR\${EXE}"'
  ${EndIf}
FunctionEnd

Function .onInstSuccess
  Call StartWhenPassive
FunctionEnd

; The updater has ended the old program: a failed update must not leave the front desk without one.
Function CleanUpFailedInstall
  Delete "$INSTDIR\${EXE}.new"
  Call StartWhenPassive
FunctionEnd

Function .onInstFailed
  Call CleanUpFailedInstall
FunctionEnd

; Ends as an aborted install does, but at once: after an Abort the progress page waits for a click on Close.
Function FailPassively
  Call CleanUpFailedInstall
  SetErrorLevel 2
  Quit
FunctionEnd

; Removes only what was installed, file by file.
Section Uninstall
  retry:
  Delete "$INSTDIR\${EXE}"
  ${If} ${FileExists} "$INSTDIR\${EXE}"
    MessageBox MB_RETRYCANCEL|MB_ICONSTOP "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    Abort
  ${EndIf}
  Delete "$INSTDIR\WebView2Loader.dll"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  DeleteRegValue HKCU "${CURRENT_VERSION_KEY}\Run" "${PRODUCT}"
  DeleteRegValue HKCU "${CURRENT_VERSION_KEY}\Explorer\StartupApproved\Run" "${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
