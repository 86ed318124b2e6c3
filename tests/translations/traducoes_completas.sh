#!/usr/bin/env bash
# The translation files hold exactly what the sources ask for: lupdate over src/ and apps/ changes
# nothing (no caption left out, none the code stopped using), and every entry is translated, so no
# caption silently falls back to Portuguese. Arguments: lupdate, the project folder.
set -euo pipefail
lupdate=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for ts in "$root"/translations/*.ts; do
  copia="$work/$(basename "$ts")"
  cp "$ts" "$copia"
  (cd "$root" && "$lupdate" -silent -locations none -no-obsolete -source-language pt_BR src apps -ts "$copia")
  if ! diff -u "$ts" "$copia"; then
    echo "$(basename "$ts"): out of step with the sources; run lupdate as above and translate" >&2
    status=1
  fi
  if grep -n -E 'type="(unfinished|vanished|obsolete)"|<translation></translation>|<translation/>' "$ts"; then
    echo "$(basename "$ts"): entries without a translation" >&2
    status=1
  fi
done
exit $status
