#!/usr/bin/env bash
# Fails when a built program lacks the hardening that cmake/Hardening.cmake asks for.
#
#   hardening.sh elf <readelf> <compile_commands.json|-> [--assertions] [--fortify] [--packed-relocations]
#                    <program>...
#   hardening.sh pe  <objdump> <program.exe>...
#
# elf: position independent, full RELRO (GNU_RELRO and BIND_NOW), a stack that is not
#      executable, the stack protector's canary check, and with --assertions the C++ library's
#      bounds checks. Stack clash protection, control-flow protection (x86: its IBT and SHSTK
#      marks stay in a program only where every object linked in has them, the C library's
#      start files too) and _FORTIFY_SOURCE leave no sure mark in a program whose
#      calls have no size known at compile time, so they are read from the compile commands of
#      the build, for every source compiled (not with - for a program built elsewhere, as the
#      package's); fortified calls found in the programs are counted. With --packed-relocations,
#      also its relative relocations packed (DT_RELR), which cmake/Linking.cmake asks for.
# pe:  ASLR (DYNAMIC_BASE), high-entropy ASLR, NX and the stack protector's canary check (read
#      from the symbol table: the test build is not stripped).
set -euo pipefail

kind="$1"
tool="$2"
shift 2

failures=0
fail() { echo "MISSING: $*" >&2; failures=$((failures + 1)); }

check_elf() { # PROGRAM ASSERTIONS PACKED
    local program="$1" assertions="$2" packed="$3" header dynamic segments symbols before=$failures
    header="$("$tool" -hW "$program")"
    dynamic="$("$tool" -dW "$program")"
    segments="$("$tool" -lW "$program")"
    symbols="$("$tool" --dyn-syms -W "$program")"
    grep -q 'Type:[[:space:]]*DYN' <<<"$header" || fail "$program: not position independent (PIE)"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$program: no RELRO segment"
    grep -Eq 'BIND_NOW|Flags:.* NOW' <<<"$dynamic" || fail "$program: no BIND_NOW (RELRO only partial)"
    if grep -E 'GNU_STACK' <<<"$segments" | grep -q 'RWE'; then
        fail "$program: executable stack"
    fi
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program: no stack protector (__stack_chk_fail)"
    if [[ "$assertions" == yes ]] && ! grep -q '__glibcxx_assert_fail' <<<"$symbols"; then
        fail "$program: no C++ library assertions (_GLIBCXX_ASSERTIONS)"
    fi
    local packing=""
    if [[ "$packed" == yes ]]; then
        grep -q '(RELR)' <<<"$dynamic" || fail "$program: relative relocations not packed (no DT_RELR)"
        packing=", packed relative relocations"
    fi
    local fortified
    fortified="$(grep -oE '__[a-z0-9_]+_chk@' <<<"$symbols" | grep -vc '__stack_chk' || true)"
    ((failures > before)) || echo "$program: PIE, full RELRO, NX stack, stack protector$packing; $fortified fortified call(s)"
}

check_compile_commands() { # FILE FORTIFY
    local commands="$1" count missing before=$failures flags=(-fstack-protector-strong -fstack-clash-protection)
    [[ "$(uname -m)" == x86_64 ]] && flags+=(-fcf-protection)
    [[ "$2" == yes ]] && flags+=(-D_FORTIFY_SOURCE=3)
    count="$(grep -c '"command"' "$commands" || true)"
    ((count > 0)) || { fail "$commands: no compile commands"; return; }
    for flag in "${flags[@]}"; do
        missing="$(grep '"command"' "$commands" | grep -vc -- "$flag" || true)"
        ((missing == 0)) || fail "$flag: missing from $missing of $count compile commands"
    done
    ((failures > before)) || echo "$count compile commands, each with: ${flags[*]}"
}

check_pe() { # PROGRAM
    local program="$1" headers symbols before=$failures
    headers="$("$tool" -p "$program")"
    symbols="$("$tool" -t "$program")"
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -q "^[[:space:]]*$flag" <<<"$headers" || fail "$program: DllCharacteristics lacks $flag"
    done
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program: no stack protector (__stack_chk_fail)"
    ((failures > before)) || echo "$program: ASLR, high-entropy ASLR, NX, stack protector"
}

case "$kind" in
    elf)
        commands="$1"
        shift
        assertions=no
        fortify=no
        packed=no
        while [[ "${1:-}" == --* ]]; do
            case "$1" in
                --assertions) assertions=yes ;;
                --fortify) fortify=yes ;;
                --packed-relocations) packed=yes ;;
                *) echo "hardening.sh: unknown option $1" >&2; exit 2 ;;
            esac
            shift
        done
        [[ "$commands" == - ]] || check_compile_commands "$commands" "$fortify"
        for program in "$@"; do check_elf "$program" "$assertions" "$packed"; done
        ;;
    pe)
        for program in "$@"; do check_pe "$program"; done
        ;;
    *) echo "hardening.sh: unknown kind '$kind' (elf or pe)" >&2; exit 2 ;;
esac

((failures == 0))
