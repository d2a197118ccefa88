#!/bin/sh
# Builds the packages twice from one commit and compares them byte for byte, varying what Debian's reprotest
# varies: two clones, built one after the other, the first in a long folder, the second in a short one (shorter
# than the paths rpm's debugedit writes) under another time zone, locale, umask, home folder, number of jobs
# and, as root, another user (nobody) and host and domain name. Nothing is set by hand: SOURCE_DATE_EPOCH comes
# from the commit. On a difference it names the files and shows where they differ (diffoscope, when installed).
# The commit is the work tree's state: its tracked files, with their uncommitted changes. The first build's
# package trees stay in WORK_DIR/first/build, which tools/test-packages.sh takes as make package's.
# Usage: tools/test-reproducible.sh WORK_DIR
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=$1
mkdir -p "$work"
work=$(cd "$work" && pwd)

say() { echo "reproducible: $*"; }
fail() { say "FAILED: $*"; exit 1; }

commit=$(git -C "$top" stash create)
commit=${commit:-$(git -C "$top" rev-parse HEAD)}

# build FOLDER [WRAPPER...]: the packages of every format from the clone in FOLDER, each tree's commands run
# through WRAPPER.
build() {
    folder=$1
    shift
    for format in deb rpm tgz; do
        # shellcheck disable=SC2016
        "$@" sh -c 'cd "$0" && cmake --preset "package-$1" && cmake --build --preset "package-$1" --target package' \
            "$folder" "$format" >>"$folder.log" 2>&1 || { tail -n 20 "$folder.log"; fail "the packages of $folder (see $folder.log)"; }
    done
}

# The first clone in a long folder, the second in a short one, outside the work folder (whose path may be long):
# the work folder's short-clone link names it, for the next run to remove.
[ -L "$work/short" ] && rm -rf "$(readlink "$work/short")"
rm -rf "$work"
mkdir -p "$work"
first=$work/first-clone-in-a-folder-longer-than-the-debug-sources-path
second=$(mktemp -d /tmp/drv.XXXX)/s
ln -s "$(dirname "$second")" "$work/short"
# The second clone copies the objects (its builder may not read the work tree's: one in root's home, say).
git clone -q --shared --no-checkout "$top" "$first"
git clone -q --no-hardlinks --no-checkout "$top" "$second"
ln -s "$(basename "$first")" "$work/first"
for clone in "$first" "$second"; do
    git -C "$clone" checkout -q "$commit"
done
say "building the packages in $first"
build "$first" env
# Its home beside it, where its builder can reach it.
home=$(dirname "$second")/home
mkdir "$home"
set --
if [ "$(id -u)" -eq 0 ]; then
    # The clone, its home and its log are the other user's.
    chown -R nobody:nogroup "$(dirname "$second")"
    set -- setpriv --reuid=nobody --regid=nogroup --clear-groups
    user="user nobody"
    if unshare --uts true 2>/dev/null; then
        # shellcheck disable=SC2016
        set -- unshare --uts sh -c 'hostname another-build-host && domainname another-domain && exec "$@"' sh "$@"
        user="$user, host name another-build-host, domain another-domain"
    fi
else
    set -- env
    user="the same user and host name (not root)"
fi
locale=C.UTF-8
locale -a 2>/dev/null | grep -qx 'fr_FR.utf8' && locale=fr_FR.UTF-8
# Another number of jobs than the first build's: one more, so that no processor waits.
jobs=$((${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} + 1))
say "building them again in $second: TZ=Pacific/Kiritimati, LC_ALL=$locale, umask 0077, HOME=$home, $jobs jobs, $user"
(
    umask 0077
    TZ=Pacific/Kiritimati LC_ALL=$locale LANG=$locale HOME=$home CMAKE_BUILD_PARALLEL_LEVEL=$jobs
    export TZ LC_ALL LANG HOME CMAKE_BUILD_PARALLEL_LEVEL
    build "$second" "$@"
)

# The package files of both, by their names.
packages() { (cd "$1/build" && find package-*/packages -type f -print | sort); }
packages "$first" >"$work/first.list"
packages "$second" >"$work/second.list"
diff "$work/first.list" "$work/second.list" || fail "the two builds made packages of other names (above)"
different=""
while read -r file; do
    cmp -s "$first/build/$file" "$second/build/$file" || different="$different $file"
done <"$work/first.list"
if [ -n "$different" ]; then
    say "these files differ:$different"
    if command -v diffoscope >/dev/null; then
        for file in $different; do
            diffoscope --text "$work/$(basename "$file").diff" "$first/build/$file" "$second/build/$file" >/dev/null || true
            head -n 60 "$work/$(basename "$file").diff"
        done
        say "diffoscope's reports: $work/*.diff"
    else
        say "apt-get install diffoscope-minimal shows where"
    fi
    fail "the packages are not reproducible"
fi
say "$(wc -l <"$work/first.list") files identical: $(cd "$first/build" && cat "$work/first.list" | xargs -n1 basename | tr '\n' ' ')"
