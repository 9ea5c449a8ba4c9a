; What the Windows installer adds to CPack's own script: the optional component that puts the
; companion's folder (the installation folder) on the user's PATH and takes it off again on
; uninstall, and the publisher's registry key removed with the program's when it is left empty.
; Included near the top of the script, where sections and functions may be defined.

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

; The installer's strings hold this many characters: a PATH that could not be read or written
; whole is left as it is.
!define LOGPELLMARK_PATH_ROOM 1000
!define LOGPELLMARK_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"

; $0: a PATH. Gives $1: the PATH without the entries that name the installation folder (in any
; letter case, with or without a closing backslash), its other entries as they were, empty
; ones included; and $2: how many entries were taken out.
!macro LOGPELLMARK_PATH_WITHOUT_FOLDER un
Function ${un}LogPellmarkPathWithoutFolder
  Push $3
  Push $4
  Push $5
  Push $6
  Push $R9
  StrCpy $1 ""
  StrCpy $2 0
  StrCpy $3 ""  ; the entry being read
  StrCpy $4 0   ; where
  StrCpy $6 0   ; how many entries kept
  StrLen $5 $0
  ${Do}
    StrCpy $R9 $0 1 $4
    ${If} $4 >= $5
    ${OrIf} $R9 == ";"
      ${If} $3 == $INSTDIR
      ${OrIf} $3 == "$INSTDIR\"
        IntOp $2 $2 + 1
      ${Else}
        ${If} $6 > 0
          StrCpy $1 "$1;"
        ${EndIf}
        StrCpy $1 "$1$3"
        IntOp $6 $6 + 1
      ${EndIf}
      StrCpy $3 ""
      ${If} $4 >= $5
        ${ExitDo}
      ${EndIf}
    ${Else}
      StrCpy $3 "$3$R9"
    ${EndIf}
    IntOp $4 $4 + 1
  ${Loop}
  Pop $R9
  Pop $6
  Pop $5
  Pop $4
  Pop $3
FunctionEnd
!macroend
!insertmacro LOGPELLMARK_PATH_WITHOUT_FOLDER ""
!insertmacro LOGPELLMARK_PATH_WITHOUT_FOLDER "un."

Function LogPellmarkAddToPath
  ClearErrors
  ReadRegStr $0 HKCU "Environment" "Path"
  ${If} ${Errors}
    ; The user has no PATH of their own yet: the one made here goes again on uninstall.
    StrCpy $0 ""
    WriteRegStr SHCTX "${LOGPELLMARK_UNINSTALL_KEY}" "CompanionPathMade" "1"
  ${EndIf}
  StrLen $1 $0
  StrLen $2 $INSTDIR
  IntOp $1 $1 + $2
  ${If} $1 >= ${LOGPELLMARK_PATH_ROOM}
    MessageBox MB_OK|MB_ICONINFORMATION "Your PATH is too long for the installer to change \
        safely; it is left as it is. To type logpellmark-cli in any console, add $INSTDIR to \
        it yourself." /SD IDOK
    Return
  ${EndIf}
  Call LogPellmarkPathWithoutFolder
  ${If} $2 == 0
    ${If} $0 == ""
      StrCpy $0 $INSTDIR
    ${Else}
      StrCpy $0 "$0;$INSTDIR"
    ${EndIf}
    WriteRegExpandStr HKCU "Environment" "Path" $0
    WriteRegStr SHCTX "${LOGPELLMARK_UNINSTALL_KEY}" "CompanionOnPath" "1"
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
FunctionEnd

Function un.LogPellmarkRemoveFromPath
  ReadRegStr $0 SHCTX "${LOGPELLMARK_UNINSTALL_KEY}" "CompanionOnPath"
  ${IfThen} $0 != "1" ${|} Return ${|}
  ClearErrors
  ReadRegStr $0 HKCU "Environment" "Path"
  ${IfThen} ${Errors} ${|} Return ${|}
  StrLen $1 $0
  ${IfThen} $1 >= ${LOGPELLMARK_PATH_ROOM} ${|} Return ${|}
  Call un.LogPellmarkPathWithoutFolder
  ${IfThen} $2 == 0 ${|} Return ${|}
  ReadRegStr $3 SHCTX "${LOGPELLMARK_UNINSTALL_KEY}" "CompanionPathMade"
  ${If} $1 == ""
  ${AndIf} $3 == "1"
    DeleteRegValue HKCU "Environment" "Path"
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" $1
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; The component, off unless chosen. A silent install (/S) chooses it with /PATH.
Section /o "Command-line companion on the PATH" LogPellmarkCompanionPath
SectionEnd

Section "-LogPellmarkPath"
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/PATH" $R1
  ${IfNot} ${Errors}
  ${OrIf} ${SectionIsSelected} ${LogPellmarkCompanionPath}
    Call LogPellmarkAddToPath
  ${EndIf}
SectionEnd

; The publisher's key holds only the program's, which the uninstaller has removed by now.
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
FunctionEnd
