# Sourced by the scripts: `step WHAT USUAL COMMAND...` says what runs and how long it usually
# takes, runs COMMAND, then says how long it took. The caller sets `prog` to its own name.

# Seconds as "N s" or "M min N s".
elapsed() {
  local s="$1"
  if [ "$s" -ge 60 ]; then echo "$((s / 60)) min $((s % 60)) s"; else echo "$s s"; fi
}

step() {
  local what="$1" usual="$2" start="$SECONDS"
  shift 2
  echo "$prog: $what${usual:+ ($usual)}..."
  "$@"
  echo "$prog: $what: done in $(elapsed $((SECONDS - start)))"
}
