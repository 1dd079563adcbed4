#!/usr/bin/env bash
# gst-builder --quit-after-load with an editor to reopen and a settings file
# that can be read but not written (a file-size limit below its size fails
# every write, even for root). The run must end on its own and say why once;
# a modal error box once blocked it for ever.
set -uo pipefail
builder=$1
demo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder="$work/GST-Builder/Module/Ostrevin"
mkdir -p "$folder"
{
  cat <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\HKEY_CURRENT_USER\Software\GST-Builder\Module\Ostrevin\Velkora]
"PaneleditorAutoStart"="true"
"CharCase"=dword:00000000
REG
  # A line the reader keeps as it stands, so any write is larger than the limit.
  printf '; %01200d\n' 0
} >"$folder/Velkora.reg"
before=$(cat "$folder/Velkora.reg")

(
  trap '' XFSZ
  ulimit -f 1
  XDG_CONFIG_HOME="$work" QT_QPA_PLATFORM=offscreen timeout 60 "$builder" -platform offscreen \
    --quit-after-load --project "$demo" "$demo/main.wdl"
) >"$work/log" 2>&1
status=$?
cat "$work/log"
if [[ $status -eq 124 ]]; then
  echo "FAIL: gst-builder did not end (a modal box?)"
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "FAIL: exit status $status"
  exit 1
fi
told=$(grep -c "^gst.host: Velkora: The settings file .* cannot be written" "$work/log" || true)
if [[ $told -ne 1 ]]; then
  echo "FAIL: the settings problem was told $told times, not once"
  exit 1
fi
if [[ "$(cat "$folder/Velkora.reg")" != "$before" ]]; then
  echo "FAIL: the settings file changed"
  exit 1
fi
echo "ok"
