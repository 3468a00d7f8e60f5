#!/usr/bin/env bash
# Runs a command as root of its own user and mount namespaces, where it may
# mount a small tmpfs and make it read-only. Exits 77 (skipped) on a machine
# that does not allow such namespaces.
if ! unshare -Urm true 2>/dev/null; then
  echo "this machine allows no private user and mount namespaces; skipped"
  exit 77
fi
exec unshare -Urm "$@"
