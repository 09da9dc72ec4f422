#!/usr/bin/env bash
# Downloads one Debian source package into third_party/apt/download:
#   tools/fetch_source.sh PACKAGE=VERSION
# through a private apt configuration (deb-src entries derived from the machine's own
# sources, with the same keys), leaving the machine's apt configuration untouched. apt's
# own output goes to third_party/apt/log; a failure prints it with the addresses left out.
# Does nothing when the package's description file is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
request=${1:?usage: fetch_source.sh PACKAGE=VERSION}
package=${request%%=*}
version=${request#*=}
work="$here/third_party/apt"
download="$work/download"
# The file names carry the version without its epoch.
[ -f "$download/${package}_${version#*:}.dsc" ] && exit 0

mkdir -p "$work/lists/partial" "$work/parts" "$download"
# Same URIs, suites, components and keys as the machine's binary sources, as deb-src.
: > "$work/parts/sources.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$work/parts/sources.sources"
  echo >> "$work/parts/sources.sources"
done
: > "$work/sources.list"
if [ -f /etc/apt/sources.list ]; then
  grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$work/sources.list" || true
fi
opts=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
      -o Dir::State::Lists="$work/lists")
log="$work/log"
if ! { apt-get "${opts[@]}" update -q &&
       (cd "$download" && apt-get "${opts[@]}" source --download-only -q "$package=$version"); } >"$log" 2>&1; then
  echo "fetch_source: cannot download the source of $package $version:" >&2
  sed -E -e 's#[a-z]+://[^ ]*#<source>#g' -e "s#(resolv[a-z]* )'[^']*'#\\1'<source>'#g" \
      -e 's#(Connecting to )[^ ]*( \([^)]*\))?#\1<source>#g' "$log" | tail -n 10 >&2
  exit 1
fi
