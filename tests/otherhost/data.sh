# The second host's data.tsv as the shell scripts that test it read it; sourced with otherhost_data naming the
# file. Values with spaces or ';' are not read right: the data holds none where these are used.

# data_fields KIND FIRST LAST: fields FIRST to LAST of each line of that kind, joined by ';', the lines by ';'.
data_fields() {
    awk -F '\t' -v kind="$1" -v first="$2" -v last="$3" '
        $1 == kind { for (i = first; i <= last; i++) { out = out sep $i; sep = ";" } }
        END { print out }' "$otherhost_data"
}

# data_first KIND FIRST LAST: fields FIRST to LAST of the first line of that kind, separated by spaces.
data_first() {
    awk -F '\t' -v kind="$1" -v first="$2" -v last="$3" '
        $1 == kind { for (i = first; i <= last; i++) { out = out sep $i; sep = " " } print out; exit }' "$otherhost_data"
}

# data_longest_list: the three keys of the named list with the most values, and their number.
data_longest_list() {
    awk -F '\t' '$1 == "named" && NF - 4 > most { most = NF - 4; keys = $2 " " $3 " " $4 } END { print keys, most }' \
        "$otherhost_data"
}
