#!/usr/bin/env bash
# The structure's figures (scripts/structure-figures.py): bash scripts/structure-figures.sh [--check[=PART,...]]
exec python3 "$(dirname "$0")/structure-figures.py" "$@"
