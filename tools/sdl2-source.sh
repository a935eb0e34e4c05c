# Sourced by tools/windows/sdl2.sh and tools/web/sdl2.sh: Debian's source
# package of SDL2 through a private apt state in the cache folder $cache,
# leaving the machine's apt configuration alone. Sets $version to the
# newest libsdl2 source's; sdl2_source DIR unpacks it into DIR/src.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$uri" ] || uri=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$uri" ] || uri=http://deb.debian.org/debian
printf 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s bookworm main\n' "$uri" >"$apt_dir/sources.list"
APT=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=- \
     -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")

version_of_source() {
  apt-cache "${APT[@]}" showsrc libsdl2 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -n1 || true
}
version=$(version_of_source)
if [ -z "$version" ]; then
  apt-get "${APT[@]}" update >&2
  version=$(version_of_source)
fi
[ -n "$version" ] || { echo "no source package of libsdl2 in $uri" >&2; exit 1; }

sdl2_source() {
  (cd "$1" && apt-get "${APT[@]}" source --download-only "libsdl2=$version" >&2 2>&1 \
    || { apt-get "${APT[@]}" update >&2 && apt-get "${APT[@]}" source --download-only "libsdl2=$version" >&2; })
  (cd "$1" && dpkg-source -x libsdl2_*.dsc src >&2)
}
