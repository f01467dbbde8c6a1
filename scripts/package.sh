#!/usr/bin/env bash
# Builds a Debian package of both programs into dist/ and checks it with lintian.
# The build uses the distribution's compiler and linker flags (dpkg-buildflags, with every
# hardening feature), its binaries are stripped and its Depends come from dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
# the build's packages plus the packaging tools only this script needs
scripts/install-deps.sh dpkg-dev fakeroot file binutils lintian

build_dir=${PACKAGE_BUILD_DIR:-build-deb}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads CXXFLAGS and LDFLAGS but not CPPFLAGS, which carries _FORTIFY_SOURCE.
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
        -DFERROW_TESTS=OFF -DFERROW_DEBIAN_DOCS=ON
fi
cmake --build "$build_dir" --parallel "$(nproc)"
(cd "$build_dir" && fakeroot cpack -G DEB)

mkdir -p dist
deb=$(ls -t "$build_dir"/ferrow_*.deb | head -n 1)
cp "$deb" dist/
deb=dist/$(basename "$deb")
echo "Built $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
# Errors fail the build; warnings are listed for the record.
lintian --fail-on error --info "$deb"
