#!/usr/bin/env bash
# Fetches the Debian source packages the browser build compiles itself (SDL2,
# Bullet, SQLite) into $1 (default build/web-deps/src). apt reads a private
# configuration under that folder whose deb-src entries are derived from the
# machine's own apt sources, so the project names no address and the system's
# apt configuration stays as it is. Idempotent: a package already unpacked is
# not fetched again.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath -m "${1:-build/web-deps/src}")
packages=(libsdl2 bullet sqlite3)

need=()
for p in "${packages[@]}"; do
  [ -f "$out/$p.unpacked" ] || need+=("$p")
done
[ ${#need[@]} -eq 0 ] && exit 0

apt_dir="$out/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/preferences.d"
# Every enabled Debian entry of this machine (its release's suites), as deb-src.
python3 - "$apt_dir/sources.list.d/derived.sources" <<'PY'
import glob, re, sys
codename = ""
for line in open("/etc/os-release"):
    if line.startswith("VERSION_CODENAME="):
        codename = line.split("=", 1)[1].strip().strip('"')
if not codename:
    sys.exit("fetch-sources: /etc/os-release names no VERSION_CODENAME")
suite = re.compile(r"^%s(-[a-z]+)?$" % re.escape(codename))
stanzas = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for block in open(path).read().split("\n\n"):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            k, v = line.split(":", 1)
            fields[k.strip()] = v.strip()
        if fields.get("Enabled", "yes") == "no" or "deb" not in fields.get("Types", "").split():
            continue
        suites = [s for s in fields.get("Suites", "").split() if suite.match(s)]
        if suites and fields.get("URIs"):
            stanzas.append((fields["URIs"], suites, fields.get("Components", "main"), fields.get("Signed-By")))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except OSError:
        continue
    for line in lines:
        words = line.split("#", 1)[0].split()
        if len(words) >= 3 and words[0] == "deb" and not words[1].startswith("["):
            if suite.match(words[2]):
                stanzas.append((words[1], [words[2]], " ".join(words[3:]) or "main", None))
if not stanzas:
    sys.exit("fetch-sources: found no enabled Debian apt source for %s under /etc/apt" % codename)
with open(sys.argv[1], "w") as f:
    for uris, suites, comps, signed in stanzas:
        f.write("Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n" % (uris, " ".join(suites), comps))
        if signed:
            f.write("Signed-By: %s\n" % signed)
        f.write("\n")
PY
conf="$apt_dir/apt.conf"
cat > "$conf" <<CONF
Dir::Etc::sourcelist "/dev/null";
Dir::Etc::sourceparts "$apt_dir/sources.list.d";
Dir::Etc::preferencesparts "$apt_dir/preferences.d";
Dir::State::lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::Cache::archives "$apt_dir/cache/archives";
APT::Sandbox::User "root";
CONF
APT_CONFIG="$conf" apt-get -q update
cd "$out"
for p in "${need[@]}"; do
  rm -rf "$p".src
  mkdir -p "$p".src
  (cd "$p".src && APT_CONFIG="$conf" apt-get -q source "$p")
  touch "$p.unpacked"
done
