#!/bin/sh
# Remakes data/Styles/Tallador.dot, the template the Word reports take their
# styles from, from Tallador.rtf beside this script. Needs LibreOffice
# (libreoffice-writer-nogui); run it after changing Tallador.rtf and commit
# both files.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
soffice "-env:UserInstallation=file://$out/profile" --headless \
  --convert-to 'dot:MS Word 97 Vorlage' --outdir "$out" "$here/Tallador.rtf"
cp "$out/Tallador.dot" "$here/../../data/Styles/Tallador.dot"
