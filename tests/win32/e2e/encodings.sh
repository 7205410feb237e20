#!/usr/bin/env bash
# List files in UTF-16 with and without a byte-order mark, a UTF-8 mark before CP932 text and a
# NUL in a line: each loads whole, and the row, the entry box and the clipboard agree, as on Linux.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# UTF-16 of TEXT (printf escapes), little- or big-endian, without a mark.
utf16() { printf "$2" | iconv -f UTF-8 -t "UTF-16$1"; }

# CR LF, LF and CR line ends, an emoji beyond the basic plane, and a lone surrogate (D800) in
# x?y, and an unended last line.
for order in LE BE; do
    {
        [[ $order == LE ]] && printf '\xff\xfe' || printf '\xfe\xff'
        utf16 "$order" '(^_^)/\r\n顔文字 😀\nx'
        [[ $order == LE ]] && printf '\x00\xd8' || printf '\xd8\x00'
        utf16 "$order" 'y\rlast'
    } >"$FIXTURE/bom_$order.txt"
done
utf16 LE '(^_^)/\r\nソ～\r\n' >"$FIXTURE/plain_le.txt"
# (^_^)ソ～①ｱ in CP932 after a UTF-8 mark.
printf '\xef\xbb\xbf(^_^)\x83\x5c\x81\x60\x87\x40\xb1\r\n' >"$FIXTURE/marked.txt"
printf 'before\0after\r\nnext\r\n' >"$FIXTURE/nul.txt"

app_start
step files bom_BE.txt bom_LE.txt marked.txt nul.txt plain_le.txt
for order in LE BE; do
    step select-file "bom_$order.txt"
    step entries '(^_^)/' '顔文字 😀' 'x�y' 'last'
    step select-entry 1
    step press copy
    step clipboard '顔文字 😀'
done

step select-file plain_le.txt
step entries '(^_^)/' 'ソ～'
step select-file marked.txt
step entries '(^_^)ソ～①ｱ'

step select-file nul.txt
step entries 'before�after' 'next'
step select-entry 0
step text 'before�after'
step press copy
step clipboard 'before�after'

step press exit
app_expect_exit_ok
e2e_pass
