; Zembrel's Windows installer: per user, no administrator rights, a Start menu shortcut, and an
; uninstaller that takes away exactly what the installer put in place.
;
; Built by scripts/package win32, which defines:
;   VERSION        the version as shown, "1.00"
;   VERSION_QUAD   the same as four numbers, "1.0.0.0"
;   STAGE          the portable folder to install (cmake --install of the Windows build)
;   ICON           the program's icon file
;   FILES          an include file made from STAGE: the macros InstallFiles, RemoveFiles and
;                  RemoveFolders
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
; The line under the pages: this program and version, not the tool that made the installer.
BrandingText "Zembrel ${VERSION}"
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
; Where the Start menu shortcut opens: the user's own lists folder, not the install folder.
!define MUI_FINISHPAGE_RUN "$INSTDIR\zembrel.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--lists"
; The pages speak of Zembrel: a per-user program touches no system file.
!define MUI_WELCOMEPAGE_TEXT "$(ZembrelWelcome)"
; The MIT licence asks for no agreement: the page informs and goes on with Next.
!define MUI_LICENSEPAGE_TEXT_TOP "$(ZembrelLicenceTop)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(ZembrelLicenceBottom)"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"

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

LangString ZembrelWelcome ${LANG_JAPANESE} "Zembrel ${VERSION} をこのユーザーのためにインストールします。管理者の権限は要りません。$\r$\n$\r$\nZembrel を実行中なら、先に終了してください。あなたのリストのフォルダー (ドキュメント\Zembrel) はそのまま残ります。$\r$\n$\r$\n続けるには [次へ] を押してください。"
LangString ZembrelWelcome ${LANG_ENGLISH} "This installs Zembrel ${VERSION} for you alone; no administrator rights are needed.$\r$\n$\r$\nIf Zembrel is running, close it first. Your own lists folder (Documents\Zembrel) stays as it is.$\r$\n$\r$\nClick Next to continue."
LangString ZembrelLicenceTop ${LANG_JAPANESE} "Zembrel は MIT ライセンスのもとで配布されています。"
LangString ZembrelLicenceTop ${LANG_ENGLISH} "Zembrel comes under the MIT licence."
LangString ZembrelLicenceBottom ${LANG_JAPANESE} "お知らせとしてお読みください。同意は要りません。続けるには [次へ] を押してください。"
LangString ZembrelLicenceBottom ${LANG_ENGLISH} "It is here for your information and asks for no agreement. Click Next to continue."
LangString ZembrelRunning ${LANG_JAPANESE} "Zembrel を実行中です。Zembrel を終了してから [再試行] を押してください。[キャンセル] を押すと中止します。"
LangString ZembrelRunning ${LANG_ENGLISH} "Zembrel is running. Close it, then click Retry; Cancel stops here."
LangString ZembrelNotRemoved ${LANG_JAPANESE} "Zembrel のファイルを削除できませんでした。Zembrel を終了してから、もう一度アンインストールしてください。"
LangString ZembrelNotRemoved ${LANG_ENGLISH} "Some of Zembrel's files could not be removed. Close Zembrel and uninstall again."

; Files of a running program cannot be replaced or removed: ask the user to close it (retry or
; cancel), and fail (status 2, also under /S) rather than leave half an install.
!macro ZembrelClosed UN
Function ${UN}ZembrelClosed
    retry:
    FindWindow $0 "ZembrelMainWindow"
    StrCmp $0 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ZembrelRunning)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Abort
    closed:
FunctionEnd
!macroend
!insertmacro ZembrelClosed ""
!insertmacro ZembrelClosed "un."

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

; A file that cannot be replaced fails the install: no Ignore that leaves an old program.
AllowSkipFiles off

Section "Zembrel"
    Call ZembrelClosed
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
    ; An install over an install keeps what the first one found.
    ClearErrors
    ReadRegDWORD $3 HKCU "${UNINSTALL_KEY}" "CreatedParentFolder"
    ${If} ${Errors}
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "CreatedParentFolder" $1
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "CreatedParentKey" $2
    ${EndIf}

    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The shortcut, and the finish page, open the user's lists folder (--lists); they start in
    ; Documents, never in the install folder.
    SetOutPath "$DOCUMENTS"
    CreateShortcut "$SMPROGRAMS\Zembrel.lnk" "$INSTDIR\zembrel.exe" "--lists" "$INSTDIR\zembrel.exe" 0

    ; Settings > Apps lists it and can remove it.
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Zembrel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Zembrel developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zembrel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    ${GetSize} "$INSTDIR" "/S=0K" $0 $6 $7
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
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

    Call un.ZembrelClosed
    ; Only the files the installer put there: lists a user added to the samples stay. One that
    ; cannot be removed fails the uninstall before the shortcut and the Apps entry go, so that
    ; the uninstaller is still there to try again.
    ClearErrors
    !insertmacro RemoveFiles
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$(ZembrelNotRemoved)" /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
    !insertmacro RemoveFolders
    Delete "$SMPROGRAMS\Zembrel.lnk"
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

    ; The copy cannot delete itself while it runs, and it runs until the user closes its last
    ; page: a hidden batch file tries to delete it once a second until it can (for up to a day),
    ; then removes its folder and itself. A batch file, since Wine's cmd reads no nested blocks
    ; on one command line.
    ${If} $5 = 1
        ; Started from the temporary folder itself: no process may stand in the folder it removes.
        SetOutPath "$TEMP"
        StrCpy $6 "$TEMP\zembrel-uninstall-cleanup.cmd"
        FileOpen $7 "$6" w
        FileWrite $7 '@echo off$\r$\nset n=0$\r$\n:retry$\r$\ndel /f /q "$EXEPATH" >nul 2>&1$\r$\n'
        FileWrite $7 'if not exist "$EXEPATH" goto gone$\r$\nset /a n+=1$\r$\nif %n% geq 86400 goto end$\r$\n'
        FileWrite $7 'ping -n 2 127.0.0.1 >nul$\r$\ngoto retry$\r$\n:gone$\r$\nrmdir "$EXEDIR"$\r$\n:end$\r$\ndel "%~f0"$\r$\n'
        FileClose $7
        ExecShell "open" "$SYSDIR\cmd.exe" '/c "$6"' SW_HIDE
    ${EndIf}
SectionEnd
