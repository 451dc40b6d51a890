#!/usr/bin/env bash
# Fails when the #include lines break the layers: a folder that includes a header of a folder above
# it, or a file of cuewright_core (Qt Core only) that includes a header of another Qt module (widgets,
# GUI) or a file of cuewright_gui. The folders of qt_core_only include Qt Core's headers only, whatever
# their target: their logic shows itself through a view of the folder above. Tests, benchmarks and fuzz
# targets stand above everything.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

# The layers, top to bottom: the one place the picture is written down. A file may include its own
# folder's headers and those of every layer below its own; an include of a layer above fails. Each
# folder is a layer of its own; a leaf that folders above and below share (the time codes, the capture
# state) is a layer of its own, named by its path without the extension, below its folder.
layers=(
  "app"
  "capture"
  "subtitles"
  "style"
  "player"
  "audio"
  "capture/CaptureState capture/CaptureSession capture/TimeCode"
  "common"
)
above_everything=" tests bench fuzz "
qt_core_only=" capture "

declare -A level
for i in "${!layers[@]}"; do
  for unit in ${layers[$i]}; do
    level[$unit]=$i
  done
done

# The layer of a file: its own entry where it is a leaf, else its folder's; empty when it is in none.
layer_of() {
  local path=$1
  local unit=${path%.*}
  if [ -n "${level[$unit]:-}" ]; then
    echo "${level[$unit]}"
  else
    echo "${level[${path%%/*}]:-}"
  fi
}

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

# One included header of a file: its layer, and for a core file, that it stays in the core.
check() {
  local file=$1 number=$2 header=$3
  case $header in
    \"*/*\")
      header=${header//\"/}
      local target own
      target=$(layer_of "$header")
      own=$(layer_of "$file")
      if [ -z "$target" ]; then
        fail "$file:$number: includes $header, which is in no layer"
      elif [ "$target" -lt "$own" ]; then
        fail "$file:$number: includes $header, of a layer above its own (${layers[$target]})"
      fi
      if [ -n "${core[$file]:-}" ] && [ -z "${core[$header]:-}" ]; then
        fail "$file:$number: a file of cuewright_core includes $header, which is not one"
      fi
      ;;
    \<Q*\>)
      header=${header:1:-1}
      local module=QtCore
      [[ $header == */* ]] && module=${header%%/*}
      if [ "$module" != QtCore ] || [ ! -e "$qt_core/${header#QtCore/}" ]; then
        if [ -n "${core[$file]:-}" ]; then
          fail "$file:$number: a file of cuewright_core includes <$header>, which is not of Qt Core"
        elif [[ $qt_core_only == *" ${file%%/*} "* ]]; then
          fail "$file:$number: a file of ${file%%/*}/ includes <$header>, which is not of Qt Core"
        fi
      fi
      ;;
  esac
}

while read -r file; do
  folder=${file%%/*}
  [[ $above_everything == *" $folder "* ]] && continue
  if [ -z "$(layer_of "$file")" ]; then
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
