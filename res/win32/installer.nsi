; Installer of the Windows programs, built with NSIS by scripts/dev windows.
; makensis -DARCH=win64|win32 -DVERSION=x.y.z.w -DSOURCE=<folder with the files> -DOUTFILE=<setup.exe> installer.nsi
; Per user (no administrator rights, into the user's programs folder) or per machine (Program
; Files, for every user); a Start-menu entry, the folder in PATH (so that a new Command Prompt
; finds pendrel-cli) and an uninstaller either way.
; -DSIGN=<command> signs the uninstaller: makensis runs "<command> <file>" before packing it.

; The x86-64 installer runs on NSIS's 64-bit stub, so it is itself a 64-bit program (and runs
; under wine64); the 32-bit one keeps the 32-bit stub.
!if "${ARCH}" == "win64"
  Target amd64-unicode
!else
  Unicode true
!endif
SetCompressor /SOLID lzma

!define APPNAME "Pendrel Programmer"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\PendrelProgrammer"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${APPNAME}"
!if "${ARCH}" == "win64"
  !define MULTIUSER_USE_PROGRAMFILES64
!endif
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh
!include LogicLib.nsh
!include WinMessages.nsh

Name "${APPNAME} ${VERSION}"
OutFile "${OUTFILE}"
!ifdef SIGN
  !uninstfinalize '${SIGN} "%1"'
!endif
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${APPNAME}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APPNAME} setup"
VIAddVersionKey "CompanyName" "Pendrel"
VIAddVersionKey "LegalCopyright" "Pendrel"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!addincludedir "${__FILEDIR__}"
!include /CHARSET=UTF8 path.nsh

Function .onInit
  !if "${ARCH}" == "win64"
    ${IfNot} ${RunningX64}
      MessageBox MB_ICONSTOP "This is the 64-bit ${APPNAME}. Use the 32-bit installer on this Windows."
      Abort
    ${EndIf}
    SetRegView 64
  !endif
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !if "${ARCH}" == "win64"
    SetRegView 64
  !endif
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Program"
  SetOutPath "$INSTDIR"
  File "${SOURCE}\pendrel-programmer.exe"
  File "${SOURCE}\pendrel-programmer-demo.exe"
  File "${SOURCE}\pendrel-cli.exe"
  File "${SOURCE}\german.dll"
  File "${SOURCE}\english.dll"
  File "${SOURCE}\README.txt"
  ; Subfolders of the staged folder (the guide) come whole, whatever they hold.
  !if /FileExists "${SOURCE}\guide\*"
    File /r "${SOURCE}\guide"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${APPNAME}"
  CreateShortCut "$SMPROGRAMS\${APPNAME}\${APPNAME}.lnk" "$INSTDIR\pendrel-programmer.exe"
  CreateShortCut "$SMPROGRAMS\${APPNAME}\${APPNAME} (demo).lnk" "$INSTDIR\pendrel-programmer-demo.exe"
  CreateShortCut "$SMPROGRAMS\${APPNAME}\Uninstall ${APPNAME}.lnk" "$INSTDIR\uninstall.exe"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTKEY}" "Publisher" "Pendrel"
  WriteRegStr SHCTX "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\pendrel-programmer.exe"
  WriteRegStr SHCTX "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTKEY}" "NoRepair" 1
  Call AddToPath
SectionEnd

Section "Uninstall"
  Call un.RemoveFromPath
  ; Only the files this installer put there; the kit's usbgate.dll, if the user added it, stays.
  Delete "$INSTDIR\pendrel-programmer.exe"
  Delete "$INSTDIR\pendrel-programmer-demo.exe"
  Delete "$INSTDIR\pendrel-cli.exe"
  Delete "$INSTDIR\german.dll"
  Delete "$INSTDIR\english.dll"
  Delete "$INSTDIR\README.txt"
  ; Subfolders are the installer's own (nothing of the user's lives there).
  RMDir /r "$INSTDIR\guide"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${APPNAME}\${APPNAME}.lnk"
  Delete "$SMPROGRAMS\${APPNAME}\${APPNAME} (demo).lnk"
  Delete "$SMPROGRAMS\${APPNAME}\Uninstall ${APPNAME}.lnk"
  RMDir "$SMPROGRAMS\${APPNAME}"
  DeleteRegKey SHCTX "${UNINSTKEY}"
SectionEnd
