; The installed folder in PATH, per machine or per user as the install, so that a new Command
; Prompt finds pendrel-cli; taken out again by the uninstaller. Included by installer.nsi after its
; languages.
;
; This NSIS holds at most NSIS_MAX_STRLEN (1024) characters in a string. A PATH that does not fit
; whole is never written back (it would be cut short): the folder is then left out of it (or, on
; uninstall, left in it), and the user is told.

LangString PATH_LEFT_ALONE ${LANG_ENGLISH} "PATH is too long for this installer to change safely; it was left as it is. Add or remove $INSTDIR in PATH yourself if you need pendrel-cli in a Command Prompt."
LangString PATH_LEFT_ALONE ${LANG_GERMAN} "PATH ist zu lang, als dass dieses Installationsprogramm ihn sicher ändern könnte; er bleibt unverändert. Tragen Sie $INSTDIR bei Bedarf selbst in PATH ein oder aus, damit die Eingabeaufforderung pendrel-cli findet."
LangString PATH_SEMICOLON ${LANG_ENGLISH} "The folder $INSTDIR holds a semicolon and cannot go into PATH; start pendrel-cli with its full path."
LangString PATH_SEMICOLON ${LANG_GERMAN} "Der Ordner $INSTDIR enthält ein Semikolon und kann nicht in PATH eingetragen werden; starten Sie pendrel-cli mit vollem Pfad."

Var PathKey

!macro PATH_FUNCTIONS un
; The key of PATH for this install: the machine's or the user's environment.
Function ${un}PathKey
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $PathKey "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
  ${Else}
    StrCpy $PathKey "Environment"
  ${EndIf}
FunctionEnd

; $0 = PATH as read, or "" with $1 = 1 when there is a PATH that does not fit into a string;
; $1 = 0 otherwise (no PATH at all reads as "").
Function ${un}ReadPath
  StrCpy $1 0
  ClearErrors
  ReadRegStr $0 SHCTX $PathKey "Path"
  ${IfNot} ${Errors}
    Return
  ${EndIf}
  ; An error is either no value (fine: an empty PATH) or one too long to read.
  StrCpy $0 ""
  StrCpy $2 0
  ${Do}
    ClearErrors
    EnumRegValue $3 SHCTX $PathKey $2
    ${If} ${Errors}
    ${OrIf} $3 == ""
      Return
    ${EndIf}
    ${If} $3 == "Path"  ; StrCmp ignores case, as Windows does with names
      StrCpy $1 1
      Return
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd

; $0 = PATH, $1 = folder. $2 = PATH without the entries that name the folder (with or without a
; closing backslash, in any case), everything else as it was; $3 = 1 if there was one, else 0.
Function ${un}WithoutFolder
  StrCpy $2 ""
  StrCpy $3 0
  StrCpy $4 0  ; entries kept
  StrCpy $5 0  ; position
  ${Do}
    StrCpy $6 $5  ; start of this entry
    ${Do}
      StrCpy $7 $0 1 $5
      ${If} $7 == ""
      ${OrIf} $7 == ";"
        ${Break}
      ${EndIf}
      IntOp $5 $5 + 1
    ${Loop}
    IntOp $8 $5 - $6
    StrCpy $9 $0 $8 $6
    ${If} $9 == $1
    ${OrIf} $9 == "$1\"
      StrCpy $3 1
    ${ElseIf} $4 == 0
      StrCpy $2 $9
      IntOp $4 $4 + 1
    ${Else}
      StrCpy $2 "$2;$9"
      IntOp $4 $4 + 1
    ${EndIf}
    ${If} $7 == ""
      ${Break}
    ${EndIf}
    IntOp $5 $5 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro PATH_FUNCTIONS ""
!insertmacro PATH_FUNCTIONS "un."

Function AddToPath
  ; A semicolon would split the folder into two entries.
  StrCpy $0 0
  ${Do}
    StrCpy $1 $INSTDIR 1 $0
    ${If} $1 == ""
      ${Break}
    ${ElseIf} $1 == ";"
      DetailPrint "$(PATH_SEMICOLON)"
      MessageBox MB_ICONINFORMATION|MB_OK "$(PATH_SEMICOLON)" /SD IDOK
      Return
    ${EndIf}
    IntOp $0 $0 + 1
  ${Loop}
  Call PathKey
  Call ReadPath
  ${If} $1 == 1
    DetailPrint "$(PATH_LEFT_ALONE)"
    MessageBox MB_ICONINFORMATION|MB_OK "$(PATH_LEFT_ALONE)" /SD IDOK
    Return
  ${EndIf}
  StrCpy $1 $INSTDIR
  Call WithoutFolder
  ${If} $3 == 1
    Return  ; there already (an install over an earlier one)
  ${EndIf}
  ; The new PATH, the separator and the closing zero must fit.
  StrLen $4 $0
  StrLen $5 $INSTDIR
  IntOp $4 $4 + $5
  IntOp $4 $4 + 2
  ${If} $4 > ${NSIS_MAX_STRLEN}
    DetailPrint "$(PATH_LEFT_ALONE)"
    MessageBox MB_ICONINFORMATION|MB_OK "$(PATH_LEFT_ALONE)" /SD IDOK
    Return
  ${EndIf}
  StrCpy $5 $0 1 -1
  ${If} $0 == ""
  ${OrIf} $5 == ";"
    WriteRegExpandStr SHCTX $PathKey "Path" "$0$INSTDIR"
  ${Else}
    WriteRegExpandStr SHCTX $PathKey "Path" "$0;$INSTDIR"
  ${EndIf}
  ; Programs started from now on (a new Command Prompt from Explorer) see it.
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

Function un.RemoveFromPath
  Call un.PathKey
  Call un.ReadPath
  ${If} $1 == 1
    DetailPrint "$(PATH_LEFT_ALONE)"
    MessageBox MB_ICONINFORMATION|MB_OK "$(PATH_LEFT_ALONE)" /SD IDOK
    Return
  ${EndIf}
  StrCpy $1 $INSTDIR
  Call un.WithoutFolder
  ${If} $3 == 0
    Return
  ${EndIf}
  ${If} $2 == ""
    DeleteRegValue SHCTX $PathKey "Path"  ; it held our folder only (a user's own PATH)
  ${Else}
    WriteRegExpandStr SHCTX $PathKey "Path" $2
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd
