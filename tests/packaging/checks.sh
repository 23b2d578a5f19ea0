# Counting checks for the packaging tests (sourced): each check is named, runs on, and the summary line
# at the end says how many passed.

checks=0
failures=0

check() {  # check DESCRIPTION COMMAND...: runs the command and counts its outcome
  local what=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}

same() {  # same ACTUAL EXPECTED
  [[ "$1" == "$2" ]] || { diff <(echo "$2") <(echo "$1") >&2; return 1; }
}

contains() {  # contains TEXT PART
  [[ "$1" == *"$2"* ]] || { printf "no '%s' in:\n%s\n" "$2" "$1" >&2; return 1; }
}

finish() {  # finish NAME: the summary line, and the exit status of the test
  echo "$1: $((checks - failures)) passed, $failures failed"
  ((failures == 0))
}
