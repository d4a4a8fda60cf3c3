#!/usr/bin/env bash
# The phone library's dynamic symbols, read from the file as the phone's loader sees them: it
# defines JNI_OnLoad, the native start-up entry and the host activity's natives, and nothing else
# (the engine, the game and the C++ library inside stay private), and it does not link a VM
# (the app's process brings its own). Usage: phone_symbols.sh READELF LIBRARY
set -euo pipefail
readelf=$1
library=$2
# The natives the host activity (com.quillon.lumivale.AppActivity) declares, and the entries the
# VM looks up by name.
expected="JNI_OnLoad
lumivale_native_startup
Java_com_quillon_lumivale_AppActivity_nativeInit
Java_com_quillon_lumivale_AppActivity_nativeRender
Java_com_quillon_lumivale_AppActivity_nativeOnPause
Java_com_quillon_lumivale_AppActivity_nativeOnResume
Java_com_quillon_lumivale_AppActivity_nativeSurfaceLost
Java_com_quillon_lumivale_AppActivity_nativeSurfaceRecreated
Java_com_quillon_lumivale_AppActivity_nativeTouchesBegin
Java_com_quillon_lumivale_AppActivity_nativeTouchesMove
Java_com_quillon_lumivale_AppActivity_nativeTouchesEnd
Java_com_quillon_lumivale_AppActivity_nativeTouchesCancel
Java_com_quillon_lumivale_AppActivity_nativeKeyEvent"
# Defined (a section index, not UND), bound globally or weakly, visible by default.
defined=$("$readelf" --dyn-syms --wide "$library" |
    awk '$1 ~ /^[0-9]+:$/ && $7 != "UND" && ($5 == "GLOBAL" || $5 == "WEAK") && $6 == "DEFAULT" {
             sub(/@.*/, "", $8); print $8 }' | sort)
status=0
if [ "$defined" != "$(sort <<<"$expected")" ]; then
    echo "$library exports another set of symbols than the host expects (< expected, > found):"
    diff <(sort <<<"$expected") <(echo "$defined") || true
    status=1
fi
if "$readelf" --dynamic --wide "$library" | grep -q 'NEEDED.*libjvm'; then
    echo "$library links libjvm: on a phone the VM is the app's process's own"
    status=1
fi
[ $status -eq 0 ] && echo "$library: $(wc -l <<<"$defined") symbols, as the host expects"
exit $status
