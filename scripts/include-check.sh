#!/usr/bin/env bash
# Fails when the #include lines break the layers: a folder that includes a header of a folder above
# it, or a file of cuewright_core (Qt Core only) that includes a header of another Qt module (widgets,
# GUI) or a file of cuewright_gui. Tests, benchmarks and fuzz targets stand above everything.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# The layers, top to bottom: the one place the picture is written down. A folder may include its own
# headers, those of the folders in its layer and those of every layer below. The subsystems use one
# another's pieces (the capture state, time codes, documents, style prefixes), so they share a layer;
# the services under them (the media player, the audio analysis) know nothing of them.
layers=(
  "app"
  "capture subtitles style"
  "player audio"
  "common"
)
above_everything=" tests bench fuzz "

declare -A level
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do
    level[$folder]=$i
  done
done

qt_core=$(find /usr/include /usr/local/include -maxdepth 3 -type d -path '*qt6/QtCore' 2>/dev/null | head -n 1)
if [ -z "$qt_core" ]; then
  echo "include-check: Qt Core's headers (qt6/QtCore) not found" >&2
  exit 1
fi

# The files CMake puts into cuewright_core, from every target_sources(cuewright_core …) call.
declare -A core
while read -r file; do
  core[$file]=1
done < <(git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' | while read -r cmake; do
  awk -v dir="$(dirname "$cmake")" '
    /target_sources\(cuewright_core/ { on = 1 }
    on {
      line = $0
      sub(/#.*/, "", line)
      n = split(line, word, /[ \t()]+/)
      for (i = 1; i <= n; i++)
        if (word[i] ~ /\.(h|cpp)$/)
          print (dir == "." ? "" : dir "/") word[i]
      if (line ~ /\)/)
        on = 0
    }' "$cmake"
done)

include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"])'
failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# One included header of a file: its folder's layer, and for a core file, that it stays in the core.
check() {
  local file=$1 number=$2 header=$3 folder=${1%%/*}
  case $header in
    \"*/*\")
      header=${header//\"/}
      local target=${header%%/*}
      if [ -z "${level[$target]:-}" ]; then
        fail "$file:$number: includes $header, of $target/, which is in no layer"
      elif [ "${level[$target]}" -lt "${level[$folder]}" ]; then
        fail "$file:$number: $folder/ includes $header, of $target/, a layer above it"
      fi
      if [ -n "${core[$file]:-}" ] && [ -z "${core[$header]:-}" ]; then
        fail "$file:$number: a file of cuewright_core includes $header, which is not one"
      fi
      ;;
    \<Q*\>)
      header=${header:1:-1}
      local module=QtCore
      [[ $header == */* ]] && module=${header%%/*}
      if [ -n "${core[$file]:-}" ] && { [ "$module" != QtCore ] || [ ! -e "$qt_core/${header#QtCore/}" ]; }; then
        fail "$file:$number: a file of cuewright_core includes <$header>, which is not of Qt Core"
      fi
      ;;
  esac
}

while read -r file; do
  folder=${file%%/*}
  [[ $above_everything == *" $folder "* ]] && continue
  if [ -z "${level[$folder]:-}" ]; then
    fail "$file: its folder $folder/ is in no layer of scripts/include-check.sh"
    continue
  fi
  while IFS=: read -r number line; do
    if [[ $line =~ $include_line ]]; then
      check "$file" "$number" "${BASH_REMATCH[1]}"
    fi
  done < <(grep -n 'include' "$file")
done < <(git ls-files '*.cpp' '*.h')

if [ "$failures" -gt 0 ]; then
  echo "include-check: $failures include(s) against the layers" >&2
  exit 1
fi
