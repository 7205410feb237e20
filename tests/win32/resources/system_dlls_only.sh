#!/usr/bin/env bash
# Passes when every DLL the program imports ships with Windows itself.
#
#   system_dlls_only.sh <objdump for the target> <zembrel.exe>
#
# A MinGW runtime DLL (libstdc++-6, libgcc_s_seh-1, libwinpthread-1) or a Qt DLL in the list means
# the program would not start where only Windows is installed.
set -euo pipefail

objdump="$1"
program="$2"

allowed=(kernel32.dll user32.dll gdi32.dll comctl32.dll shlwapi.dll msvcrt.dll advapi32.dll
         shell32.dll ole32.dll version.dll uxtheme.dll)

dump="$("$objdump" -p "$program")"
mapfile -t imported < <(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$dump" | tr -d '\r')

if ((${#imported[@]} == 0)); then
    echo "no imported DLL found in $program: not a PE program, or objdump's output changed" >&2
    exit 1
fi

offending=()
for dll in "${imported[@]}"; do
    lower="${dll,,}"
    found=0
    for ok in "${allowed[@]}"; do
        [[ "$lower" == "$ok" ]] && { found=1; break; }
    done
    ((found)) || offending+=("$dll")
done

echo "imports: ${imported[*]}"
if ((${#offending[@]})); then
    echo "not part of Windows: ${offending[*]}" >&2
    exit 1
fi
