#!/bin/bash
# Packs the demo projector from examples/ and shows what the packer reads back.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "demo: nothing to show yet"
