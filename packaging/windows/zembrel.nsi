; Zembrel's Windows installer: per user, no administrator rights, a Start menu shortcut, and an
; uninstaller that takes away exactly what the installer put in place.
;
; Built by scripts/package win32, which defines:
;   VERSION        the version as shown, "1.00"
;   VERSION_QUAD   the same as four numbers, "1.0.0.0"
;   STAGE          the portable folder to install (cmake --install of the Windows build)
;   ICON           the program's icon file
;   FILES          an include file made from STAGE: the macros InstallFiles and RemoveFiles
;   OUTFILE        the installer to write
; /S installs and uninstalls silently.

; A 64-bit installer for the 64-bit program: it runs wherever the program does (and under a
; 64-bit-only Wine).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_PARENT}\Zembrel"

Name "Zembrel"
OutFile "${OUTFILE}"
; Where Windows puts per-user programs (FOLDERID_UserProgramFiles).
InstallDir "$LOCALAPPDATA\Programs\Zembrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "Zembrel"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Zembrel ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "Zembrel developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 Zembrel developers, MIT licence"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "${FILES}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\zembrel.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the default; the installer shows the system's if it has it.
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Zembrel"
    ; The parent folder of the default place may not exist yet on an older Windows; if this
    ; installer makes it, the uninstaller removes it again (when it is empty).
    ${GetParent} "$INSTDIR" $0
    ${IfNot} ${FileExists} "$0\*.*"
        StrCpy $1 1
    ${Else}
        StrCpy $1 0
    ${EndIf}
    ; The same for the list of per-user programs in the registry, the parent of this one's key.
    ClearErrors
    EnumRegKey $2 HKCU "${UNINSTALL_PARENT}" 0
    ${If} ${Errors}
        StrCpy $2 1
    ${Else}
        StrCpy $2 0
    ${EndIf}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "CreatedParentFolder" $1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "CreatedParentKey" $2

    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Started in the sample folder: the program opens on its current folder.
    SetOutPath "$INSTDIR\samples"
    CreateShortcut "$SMPROGRAMS\Zembrel.lnk" "$INSTDIR\zembrel.exe" "" "$INSTDIR\zembrel.exe" 0
    SetOutPath "$INSTDIR"

    ; Settings > Apps lists it and can remove it.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zembrel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Zembrel developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zembrel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    ; Whether this is the copy of the uninstaller in the temporary folder (~nsu*.tmp), which
    ; uninstall.exe starts and runs from unless it is given _?=.
    ${un.GetFileName} "$EXEDIR" $2
    ${un.GetParent} "$EXEDIR" $3
    StrCpy $2 $2 4
    ${If} $2 == "~nsu"
    ${AndIf} $3 == $TEMP
        StrCpy $5 1
    ${Else}
        StrCpy $5 0
    ${EndIf}

    Delete "$SMPROGRAMS\Zembrel.lnk"
    ; Only the files the installer put there: lists a user added to the samples stay.
    !insertmacro RemoveFiles
    ; uninstall.exe ends as soon as it has started this copy, but a running program's file
    ; cannot be deleted, and on a busy system it may still be ending: try again for up to 10 s.
    ${If} $5 = 1
        ${For} $4 1 100
            ClearErrors
            Delete "$INSTDIR\uninstall.exe"
            ${IfNot} ${Errors}
                ${ExitFor}
            ${EndIf}
            Sleep 100
        ${Next}
    ${Else}
        Delete "$INSTDIR\uninstall.exe"
    ${EndIf}
    RMDir "$INSTDIR"

    ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "CreatedParentFolder"
    ${If} $0 = 1
        ${un.GetParent} "$INSTDIR" $1
        RMDir "$1"
    ${EndIf}
    ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "CreatedParentKey"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${If} $0 = 1
        DeleteRegKey /ifempty HKCU "${UNINSTALL_PARENT}"
    ${EndIf}

    ; The copy cannot delete itself while it runs; a hidden command shell removes it, file and
    ; folder, a moment after it has ended.
    ${If} $5 = 1
        ; Started from the temporary folder itself: no process may stand in the folder it removes.
        SetOutPath "$TEMP"
        ExecShell "open" "$SYSDIR\cmd.exe" '/c ping -n 3 127.0.0.1 >nul & del /f /q "$EXEPATH" & rmdir "$EXEDIR"' SW_HIDE
    ${EndIf}
SectionEnd
