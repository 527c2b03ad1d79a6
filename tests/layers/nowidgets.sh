#!/bin/sh
# Fails when one of the given programs loads the widget library.
status=0
for program in "$@"; do
  if readelf -d "$program" | grep -q 'NEEDED.*Qt5Widgets'; then
    echo "$program loads QtWidgets"
    status=1
  fi
done
exit $status
