#!/bin/sh
# jar, with every entry stamped DATE instead of its file's time in the local time zone. CMake's add_jar calls
# it as it calls jar, "-cf[e][m] FILE [ENTRY] [MANIFEST] FILES...", which jar accepts with --date only with
# each option apart.
# Usage: dated-jar.sh JAR DATE -cf[e][m] FILE [ENTRY] [MANIFEST] FILES...
set -eu
jar=$1 date=$2 letters=${3#-c}
shift 3
case $letters in f | fe | fm | fem) ;; *) echo "dated-jar.sh: options -c$letters are not add_jar's" >&2; exit 2 ;; esac
file=$1
shift
entry=""
manifest=""
case $letters in *e*) entry=$1; shift ;; esac
case $letters in *m*) manifest=$1; shift ;; esac
exec "$jar" --create --date="$date" --file="$file" ${entry:+--main-class="$entry"} ${manifest:+--manifest="$manifest"} "$@"
