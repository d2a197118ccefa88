#!/bin/sh
# Runs dravel-host-check once and judges what an operator would see:
#   judge.sh STATUS EXPECTED PROGRAM [VARIABLE=VALUE...] -- [ARGUMENTS...]
# (an argument <empty> is given as an empty one)
# passes when the check exits STATUS, its output matches the extended regex EXPECTED, and it is a report that
# nothing checked could forge or leak into: the summary is the last line and the only one that starts with
# "host check:" (for STATUS 0 and 1), no escape byte or other control character reaches the terminal, no
# forged "ok" line, no "Exception in thread" (the bridge's descriptions are labelled as its own), none of the
# words in DRAVEL_SECRETS (in the environment, or among the variables given) shows, nor an ASCII one's UTF-16
# as the check escapes it ("s\x003\x00..."), no file is left in the folder it ran in or in its TMPDIR, and,
# where script(1) gives it a terminal of its own, nothing is written to that terminal. For STATUS 2, the last
# line points at --help, and the usage is not shown. DRAVEL_JUDGE_STDOUT=full or =closed among the variables
# runs it with its standard output /dev/full or closed: the output judged is then its standard error alone.
set -eu
status=$1 expected=$2 program=$3
shift 3
environment=""
secrets=${DRAVEL_SECRETS:-}
output=""
while [ "$1" != "--" ]; do
    case $1 in
        DRAVEL_SECRETS=*) secrets="$secrets ${1#DRAVEL_SECRETS=}" ;;
        DRAVEL_JUDGE_STDOUT=full) output=/dev/full ;;
        DRAVEL_JUDGE_STDOUT=closed) output=- ;;
    esac
    environment="$environment $1"
    shift
done
shift
for argument in "$@"; do
    shift
    [ "$argument" = "<empty>" ] && argument=""
    set -- "$@" "$argument"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/here" "$work/tmp"
log=$work/log
# The run, as a script of its own: script(1) runs a command line, not a list of arguments.
quoted() { printf "'%s' " "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
{
    printf 'cd %s && env TMPDIR=%s ' "$(quoted "$work/here")" "$(quoted "$work/tmp")"
    # shellcheck disable=SC2086 # the variables given, one a word
    for argument in $environment "$program" "$@"; do quoted "$argument"; done
    case $output in
        "") printf '>%s 2>&1' "$(quoted "$log")" ;;
        -) printf '2>%s >&-' "$(quoted "$log")" ;;
        *) printf '2>%s >%s' "$(quoted "$log")" "$output" ;;
    esac
    printf ' </dev/null\necho $? >%s\n' "$(quoted "$work/status")"
} >"$work/run"
# Under script(1) where it can make a terminal (a root without /dev/pts cannot); run plainly otherwise.
terminal=$work/terminal
if ! command -v script >/dev/null 2>&1 || ! script -qec "sh $work/run" "$terminal" </dev/null >/dev/null 2>&1 \
    || [ ! -f "$work/status" ]; then
    rm -f "$terminal"
    sh "$work/run"
fi
got=$(cat "$work/status")
fail() {
    cat "$log"
    printf 'judge: FAILED: %s\n' "$*"
    exit 1
}
[ "$got" -eq "$status" ] || fail "exit status $got, expected $status"
grep -Eq -- "$expected" "$log" || fail "no line matches: $expected"
if [ "$status" -eq 2 ]; then
    tail -n 1 "$log" | grep -q -- '--help' || fail "the last line does not point at --help"
    ! grep -q '^usage:' "$log" || fail "the usage is shown after a usage error"
elif [ -z "$output" ]; then
    tail -n 1 "$log" | grep -q '^host check: ' || fail "the summary is not the last line"
    [ "$(grep -c '^host check: ' "$log")" -eq 1 ] || fail "more than one line starts with \"host check:\""
fi
! grep -q "$(printf '\033')" "$log" || fail "an escape byte reaches the terminal"
! LC_ALL=C grep -q "$(printf '[\001-\010\013-\037\177]\\|\302[\200-\237]')" "$log" || fail "a control character reaches the terminal"
! grep -q '^ok   forged' "$log" || fail "a forged line reaches the report"
! grep -q 'Exception in thread' "$log" || fail "an exception is shown as one of a thread of the check, not as the bridge's"
for secret in $secrets; do
    ! grep -qF -- "$secret" "$log" || fail "the output shows \"$secret\""
    case $secret in *[!\ -~]*) continue ;; esac
    wide=$(printf '%s' "$secret" | sed 's/./&\\x00/g; s/\\x00$//')
    ! grep -qF -- "$wide" "$log" || fail "the output shows \"$secret\" as UTF-16"
done
[ ! -f "$terminal" ] || [ -z "$(grep -v '^Script \(started\|done\) on ' "$terminal" | tr -d '\r\n')" ] \
    || fail "the checked process wrote to the terminal: $(grep -c '' "$terminal") lines"
[ -z "$(ls -A "$work/here" "$work/tmp" | grep -v ':$' | grep -v '^$' || true)" ] || fail "files left behind: $(ls -A "$work/here" "$work/tmp")"
printf 'judge: as expected: %s\n' "$(grep -E -- "$expected" "$log" | head -n 1 | cut -c1-200)"
