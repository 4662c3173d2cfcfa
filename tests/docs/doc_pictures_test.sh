#!/usr/bin/env bash
# The user guide's pictures are what its scripts make: every docs/images/*.png regenerated
# with the given orbis-sim from docs/pictures/*.script, compared byte for byte.
#   doc_pictures_test.sh ORBIS_SIM
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exec bash "$root/scripts/make-doc-pictures.sh" --sim "$1" --check
