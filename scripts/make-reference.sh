#!/usr/bin/env bash
# Rewrites the guide's reference chapter, docs/reference.md, from the programs themselves: the
# options from `orbis-sim --help`, the keys of --state, the `hw NAME` values and the settings
# from their tables (orbis-doc-tables). The descriptions of the --state keys are kept from the
# chapter as it is, by key; a new key gets a row to describe. Rerun it after adding an option,
# a state key, a hardware value or a setting.
#
#   bash scripts/make-reference.sh                  # builds the debug preset's programs, rewrites
#   bash scripts/make-reference.sh --bin DIR --check   # DIR's programs; compare instead (the test)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
chapter="$root/docs/reference.md"
bin=""
check=0
while [ $# -gt 0 ]; do
  case "$1" in
    --bin) bin="$(realpath "${2:?--bin needs a directory}")"; shift 2 ;;
    --check) check=1; shift ;;
    *) echo "make-reference.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$bin" ]; then
  cd "$root"
  cmake --preset debug >/dev/null
  cmake --build --preset debug --target orbis-sim orbis-doc-tables >/dev/null
  bin="$root/build/debug"
fi

# The options of the help, one row each: the option and its arguments, then the text of its
# lines joined. An option line starts with two spaces and "--"; its text follows two spaces;
# deeper-indented lines continue it; a blank line ends the list.
options_table() {
  echo "| Option | What |"
  echo "|---|---|"
  "$bin/orbis-sim" --help | awk '
    function flush() { if (opt != "") { gsub(/\|/, "\\|", text); gsub(/\|/, "\\|", opt); print "| `" opt "` | " text " |" } opt = ""; text = "" }
    /^  --/ {
      flush()
      line = substr($0, 3)
      split_at = match(line, /   *[^ ]/)
      if (split_at == 0) { opt = line; text = "" }
      else { opt = substr(line, 1, split_at - 1); text = substr(line, split_at); sub(/^ +/, "", text) }
      next
    }
    opt != "" && /^      +[^ ]/ { t = $0; sub(/^ +/, "", t); text = text " " t; next }
    { flush() }
    END { flush() }'
}

# The --state keys with the descriptions the chapter has for them.
state_table() {
  echo "| Key | What |"
  echo "|---|---|"
  local key what
  while read -r key; do
    what=""
    if [ -f "$chapter" ]; then
      what="$(awk -v k="$key" '
        /^## The keys of --state/ { on = 1; next }
        /^## / { on = 0 }
        on && index($0, "| `" k "` | ") == 1 { print substr($0, length(k) + 8, length($0) - length(k) - 9); exit }' "$chapter")"
    fi
    echo "| \`$key\` | ${what:-(to be described)} |"
  done < <("$bin/orbis-doc-tables" state-keys)
}

made="$(mktemp)"
trap 'rm -f "$made"' EXIT
{
  cat <<'TEXT'
# Reference

<!-- Made by scripts/make-reference.sh from orbis-sim --help, the --state keys and the tables of
the hardware values and settings. Edit the programs and rerun the script; only the
descriptions of the --state keys are written here. -->

Everything below comes from the programs themselves, so it matches the build it was made with.
The guide's other chapters explain each option with examples: [Scripts and
scenarios](scripts.md), [Connecting a receiver or bridge](link.md), [Recording and
replaying](record-replay.md), [Flying with a flight simulator](flight-simulator.md).

## Options of orbis-sim

TEXT
  options_table
  cat <<'TEXT'

Bad options or a malformed script print one line on stderr and exit with status 2 before
anything runs. An output option whose file cannot be written (its directory missing or not
writable, the path a directory, the file read-only) or whose `--export-assets` directory is not
a writable directory counts as a bad option. A failure while running (a picture that a script
action cannot write) exits with 1.

## The keys of --state

`--state FILE` (and the script action `state FILE`) writes one JSON object with these keys, in
this order:

TEXT
  state_table
  cat <<'TEXT'

## Script values: hw NAME VALUE

The script action `hw NAME VALUE` sets a value of the simulated hardware, named as its
operation without `hw_`. Numbers are limited to plus or minus 10^9; flags take only 0 or 1.
The altitudes are the bases that the altimeter setting's correction is added to.

TEXT
  "$bin/orbis-doc-tables" hw
  cat <<'TEXT'

## Settings: setting ID VALUE

The script action `setting ID VALUE` writes settings word ID (0 to 199) as the setup menu
would. These are the settings the firmware reads, with their power-on defaults; where a menu
item edits one, its menu, label and the values the knob offers there (a script may write any
32-bit word). Ids not listed start at 0.

TEXT
  "$bin/orbis-doc-tables" settings
} >"$made"

if [ "$check" -eq 1 ]; then
  if ! diff -u "$chapter" "$made" >&2; then
    echo "docs/reference.md differs from what the programs give: run scripts/make-reference.sh" >&2
    exit 1
  fi
  if grep -q '(to be described)' "$made"; then
    echo "docs/reference.md has --state keys to describe (to be described)" >&2
    exit 1
  fi
  echo "docs/reference.md matches --help, the --state keys and the tables"
  exit 0
fi
cp "$made" "$chapter"
echo "make-reference.sh: wrote $chapter"
