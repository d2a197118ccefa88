#!/bin/sh
# Runs dravel-host-check once and judges what an operator would see:
#   judge.sh STATUS EXPECTED PROGRAM [VARIABLE=VALUE...] -- [ARGUMENTS...]
# (an argument <empty> is given as an empty one)
# passes when the check exits STATUS, its output matches the extended regex EXPECTED, and it is a report that
# nothing checked could forge or leak into: the summary is the last line and the only one that starts with
# "host check:" (for STATUS 0 and 1), no escape byte or other control character reaches the terminal, no
# forged "ok" line, no "Exception in thread" (the bridge's descriptions are labelled as its own), none of the
# words in DRAVEL_SECRETS (in the environment, or among the variables given) shows, nor an ASCII one's UTF-16
# as the check escapes it ("s\x003\x00..."), no file is left in the
# folder it ran in or in its TMPDIR, none named for a secret in /tmp, /var/tmp, /dev/shm, /run/lock or HOME, no System V
# object or message queue of the hostile host's, none of the JVM's own files (attach socket, performance data, crash log)
# is left in /tmp, no process it started is left running, and, where script(1) gives it a terminal of its own,
# nothing is written to that terminal. Variables among those given act on the run itself: JUDGE_WITHIN=N
# fails it unless it ends within N seconds, JUDGE_INTERRUPT=N sends it SIGTERM after N seconds, JUDGE_AS=USER
# runs it as that user (when the judge runs as root and that user may run the program, which a folder closed to
# it prevents; skipped, exit 77, otherwise), JUDGE_SHARED=1 runs it
# where the kernel refuses it user namespaces (in one of its own that allows no more), JUDGE_STDOUT=full or
# =closed with its standard output /dev/full or closed (the output judged is then its standard error alone),
# JUDGE_CORES=1 runs it with core dumps allowed (ulimit -c up to its hard limit, as an operator's shell may),
# JUDGE_KILL=N sends it SIGKILL after N seconds, as an operator or the kernel's OOM killer may end it: STATUS is
# then 137, its report, cut short, is not judged for its summary nor for files left (nothing is left to
# remove them), and every process it started must end with it.
# JUDGE_ONCE=REGEX fails it unless exactly one line of its output matches the extended regex REGEX.
# JUDGE_FDS=1 with descriptors 5 and 9 open on files of its own (5>>file 9>file), which nothing may write to,
# JUDGE_PROC_COVERED=1 where /proc cannot be mounted anew, as under container runtimes that cover part of it
# (a mount over /proc/sys, in a mount namespace of its own: as root; skipped, exit 77, otherwise).
# For STATUS 2, the last line points at --help, and the usage is not shown.
set -eu
status=$1 expected=$2 program=$3
shift 3
environment=""
secrets=${DRAVEL_SECRETS:-}
within="" interrupt="" user="" shared="" output="" cores="" killed="" once="" fds="" covered=""
while [ "$1" != "--" ]; do
    case $1 in
        DRAVEL_SECRETS=*) secrets="$secrets ${1#DRAVEL_SECRETS=}" ;;
        JUDGE_WITHIN=*) within=${1#JUDGE_WITHIN=} ;;
        JUDGE_INTERRUPT=*) interrupt=${1#JUDGE_INTERRUPT=} ;;
        JUDGE_CORES=*) cores=1 ;;
        JUDGE_KILL=*) killed=${1#JUDGE_KILL=} ;;
        JUDGE_AS=*) user=${1#JUDGE_AS=} ;;
        JUDGE_SHARED=*) shared=1 ;;
        JUDGE_STDOUT=full) output=/dev/full ;;
        JUDGE_STDOUT=closed) output=- ;;
        JUDGE_ONCE=*) once=${1#JUDGE_ONCE=} ;;
        JUDGE_FDS=1) fds=1 ;;
        JUDGE_PROC_COVERED=1) covered=1 ;;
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
# The run sees a /tmp of its own where it can (root, in a mount namespace of its own; the judge's own folder
# then in /var/tmp): whatever it leaves there is its own. What the run needs that lies in /tmp (a tree built
# there, say) stays in sight: each entry of /tmp that holds the program or a path among the variables and
# arguments is bound into that /tmp again, and is not judged.
# Elsewhere the JVM's files that appear in /tmp meanwhile are judged.
private_tmp=""
if [ "$(id -u)" -eq 0 ] && [ -d /var/tmp ] && unshare -m true 2>/dev/null; then
    work=$(mktemp -d -p /var/tmp)
    private_tmp=$work/tmp-left
else
    work=$(mktemp -d)
fi
trap 'rm -rf "$work"' EXIT
# Every process of the run carries this variable, so that any left running is found by it.
marker=JUDGE_RUN=$(basename "$work")
environment="$environment $marker"
jvm_files() { ls -d /tmp/.java_pid* /tmp/hsperfdata_*/* /tmp/hs_err_pid*.log 2>/dev/null | sort || true; }
jvm_files >"$work/jvm-before"
mkdir "$work/here" "$work/tmp"
[ -z "$covered" ] || [ "$(id -u)" -eq 0 ] || exit 77
if [ -n "$user" ]; then
    [ "$(id -u)" -eq 0 ] || exit 77
    if ! setpriv --reuid="$user" --regid="$(id -gn "$user")" --clear-groups test -x "$program"; then
        echo "judge: skipped: $user cannot run $program (a folder on its path is closed to that user)"
        exit 77
    fi
    chown "$user" "$work/here" "$work/tmp"
    chmod 755 "$work"
fi
log=$work/log
# Where the kernel refuses user namespaces already (a chroot, say), a JUDGE_SHARED run needs none made to
# refuse them; every other case is of a check in namespaces of its own, and is skipped there.
if ! unshare -Ur true 2>/dev/null; then
    if [ -z "$shared" ]; then
        echo "judge: skipped: the kernel refuses user namespaces here, and the case is of a check in its own"
        exit 77
    fi
    shared=""
fi
# The run, as a script of its own: script(1) runs a command line, not a list of arguments.
quoted() { printf "'%s' " "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
{
    printf 'cd %s && ' "$(quoted "$work/here")"
    # shellcheck disable=SC2016 # expanded by the shell it runs in
    [ -z "$cores" ] || printf 'ulimit -c "$(ulimit -H -c)" && '
    [ -z "$user" ] || printf 'setpriv --reuid=%s --regid=%s --clear-groups ' "$user" "$(id -gn "$user")"
    # shellcheck disable=SC2016 # expanded by the shell it runs in
    [ -z "$shared" ] || printf 'unshare -Ur sh -c %s ' "$(quoted 'echo 0 >/proc/sys/user/max_user_namespaces && exec "$0" "$@"')"
    # shellcheck disable=SC2016 # expanded by the shell it runs in
    [ -z "$covered" ] || printf 'unshare -m sh -c %s ' "$(quoted 'mount -t tmpfs judge-proc-sys /proc/sys && exec "$0" "$@"')"
    [ -z "$within" ] || printf 'timeout -s KILL %s ' "$within"
    [ -z "$interrupt" ] || printf 'timeout -s TERM --preserve-status %s ' "$interrupt"
    [ -z "$killed" ] || printf 'timeout -s KILL --preserve-status %s ' "$killed"
    printf 'env TMPDIR=%s ' "$(quoted "$work/tmp")"
    # shellcheck disable=SC2086 # the variables given, one a word
    for argument in $environment "$program" "$@"; do quoted "$argument"; done
    case $output in
        "") printf '>%s 2>&1' "$(quoted "$log")" ;;
        -) printf '2>%s >&-' "$(quoted "$log")" ;;
        *) printf '2>%s >%s' "$(quoted "$log")" "$output" ;;
    esac
    [ -z "$fds" ] || printf ' 5>>%s 9>%s' "$(quoted "$work/fd5")" "$(quoted "$work/fd9")"
    printf ' </dev/null\necho $? >%s\n' "$(quoted "$work/status")"
    [ -z "$private_tmp" ] || printf 'ls -A /tmp | grep -vxF -f %s >%s || true\n' "$(quoted "$work/tmp-kept")" "$(quoted "$private_tmp")"
} >"$work/run"
if [ -n "$private_tmp" ]; then
    # Every absolute path among the words (and in their NAME=PATH and PATH:PATH parts), as given and resolved.
    for word in "$program" $environment "$@"; do
        printf '%s\n' "$word" | sed 's/[=:]/\n/g' | grep '^/' | while IFS= read -r path; do
            printf '%s\n%s\n' "$path" "$(realpath -m -- "$path")"
        done
    done | sed -n 's|^/tmp/\([^/][^/]*\).*|\1|p' | sort -u >"$work/tmp-kept"
    outer=$work/outer-tmp
    mkdir "$outer"
    {
        printf 'mount --bind /tmp %s && mount -t tmpfs judge-tmp /tmp || exit 1\n' "$(quoted "$outer")"
        while IFS= read -r name; do
            [ -e "/tmp/$name" ] || continue
            # A link is bound as what it leads to, seen as it is now.
            source=$(realpath -- "/tmp/$name")
            case $source in /tmp/*) source=$outer/${source#/tmp/} ;; esac
            if [ -d "/tmp/$name" ]; then printf 'mkdir '; else printf ': >'; fi
            printf '%s && mount --bind %s %s || exit 1\n' "$(quoted "/tmp/$name")" "$(quoted "$source")" \
                "$(quoted "/tmp/$name")"
        done <"$work/tmp-kept"
        printf 'umount -l %s\nexec sh %s\n' "$(quoted "$outer")" "$(quoted "$work/run-here")"
    } >"$work/run-private"
    mv "$work/run" "$work/run-here"
    printf 'exec unshare -m sh %s\n' "$(quoted "$work/run-private")" >"$work/run"
fi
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
[ -z "$within" ] || [ "$got" -ne 137 ] || fail "it did not end within $within seconds"
[ "$got" -eq "$status" ] || fail "exit status $got, expected $status"
grep -Eq -- "$expected" "$log" || fail "no line matches: $expected"
[ -z "$once" ] || [ "$(grep -Ec -- "$once" "$log")" -eq 1 ] || fail "not exactly one line matches: $once"
if [ "$status" -eq 2 ]; then
    tail -n 1 "$log" | grep -q -- '--help' || fail "the last line does not point at --help"
    ! grep -q '^usage:' "$log" || fail "the usage is shown after a usage error"
elif [ -z "$output" ] && [ -z "$killed" ]; then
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
if [ -n "$fds" ] && { [ -s "$work/fd5" ] || [ -s "$work/fd9" ]; }; then
    fail "something wrote to the operator's descriptors 5 and 9: $(cat "$work/fd5" "$work/fd9")"
fi
[ -n "$killed" ] || [ -z "$(ls -A "$work/here" "$work/tmp" | grep -v ':$' | grep -v '^$' || true)" ] || fail "files left behind: $(ls -A "$work/here" "$work/tmp")"
# Nothing named for a secret in the folders every process may write to, or in HOME; no System V object or
# POSIX message queue of the hostile host's (src/Hostile.h).
for folder in /tmp /var/tmp /dev/shm /run/lock "${HOME:-/nonexistent}"; do
    for secret in $secrets; do
        ! ls -A "$folder" 2>/dev/null | grep -qF -- "$secret" || fail "a file named for \"$secret\" left in $folder"
    done
done
! ipcs -m -s -q 2>/dev/null | grep -qi 0x44525631 || fail "System V objects left: $(ipcs -m -s -q | grep -i 0x44525631)"
[ ! -e /dev/mqueue/dravel-left ] || fail "a POSIX message queue left: /dev/mqueue/dravel-left"
left=$(grep -l "$marker" /proc/[0-9]*/environ 2>/dev/null | grep -v "^/proc/$$/" || true)
# A killed run's processes end as the kernel gets to them: a moment after it, not at once.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    [ -n "$killed" ] && [ -n "$left" ] || break
    sleep 0.5
    left=$(grep -l "$marker" /proc/[0-9]*/environ 2>/dev/null | grep -v "^/proc/$$/" || true)
done
[ -z "$left" ] || fail "processes left running: $(echo "$left" | tr -dc '0-9\n' | tr '\n' ' ')"
if [ -n "$killed" ]; then
    :  # a killed run leaves its private folder: nothing is left to remove it
elif [ -n "$private_tmp" ]; then
    [ ! -s "$private_tmp" ] || fail "files left behind in /tmp: $(cat "$private_tmp")"
else
    # The JVM's own files that appeared meanwhile, unless a live program's (another run's, at the same time).
    for file in $(jvm_files | comm -13 "$work/jvm-before" -); do
        pid=$(basename "$file" | tr -dc '0-9')
        [ -n "$(readlink "/proc/$pid/exe" 2>/dev/null)" ] || fail "the JVM's file left behind: $file"
    done
fi
printf 'judge: as expected: %s\n' "$(grep -E -- "$expected" "$log" | head -n 1 | cut -c1-200)"
