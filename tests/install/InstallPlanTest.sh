#!/usr/bin/env bash
# The install plan of scripts/install-deps on two machines that stand for a user's: one with the
# desktop LibreOffice, one with no LibreOffice at all (dpkg states made from this machine's, less its
# LibreOffice). apt-get simulates installing the plan there; it must remove nothing. The plan for
# running only leaves out what only the tests need.
set -euo pipefail
install_deps="$1"
fail() {
  echo "InstallPlanTest: $*" >&2
  exit 1
}
if ! apt-cache show libreoffice-writer >/dev/null 2>&1; then
  echo "InstallPlanTest: apt has no package lists here (apt-get update makes them): skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/none/updates" "$work/desktop/updates"
awk 'BEGIN { RS = ""; ORS = "\n\n" } !/^Package: libreoffice/' /var/lib/dpkg/status >"$work/none/status"
cp "$work/none/status" "$work/desktop/status"
for p in libreoffice-core libreoffice-writer libreoffice-calc; do
  printf 'Package: %s\nStatus: install ok installed\nPriority: optional\nSection: editors\nArchitecture: amd64\nVersion: 4:7.4.7-1\nDescription: the desktop office suite\n\n' "$p" >>"$work/desktop/status"
done

plan() { KESTOV_DPKG_ADMINDIR="$1" bash "$install_deps" plan ${2:+"$2"}; }
simulate() {  # dpkg state, then the packages to install
  local state="$1"
  shift
  apt-get -s -o Dir::State::status="$state/status" install --no-install-recommends "$@" >"$work/said" 2>&1 ||
    fail "apt-get cannot install $* on the machine $state: $(tail -5 "$work/said")"
  if grep -q '^Remv' "$work/said"; then
    fail "installing $* on $state removes: $(grep '^Remv' "$work/said" | tr '\n' ' ')"
  fi
}

desktop_plan=$(plan "$work/desktop")
echo "$desktop_plan" | grep -q -- '-nogui' && fail "with the desktop LibreOffice the plan still has: $(echo "$desktop_plan" | grep -- -nogui | tr '\n' ' ')"
# The desktop machine: its office suite and the plan together, so neither replaces the other.
# shellcheck disable=SC2086
simulate "$work/none" libreoffice-writer libreoffice-calc $desktop_plan

none_plan=$(plan "$work/none")
echo "$none_plan" | grep -qx 'libreoffice-calc-nogui' || fail "without LibreOffice the plan lacks libreoffice-calc-nogui"
# shellcheck disable=SC2086
simulate "$work/none" $none_plan

run_plan=$(plan "$work/none" run)
for test_only in libgtest-dev libbenchmark-dev r-base-core praat; do
  echo "$run_plan" | grep -qx "$test_only" && fail "the plan for running installs $test_only, which only the tests need"
done
echo "InstallPlanTest: the plans remove nothing"
