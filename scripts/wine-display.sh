# Sourced by the scripts that show the Windows window under wine (its tests, its picture, its
# benchmark). Usage: wine_display_ready, with WINEPREFIX set, inside a private X server.

# Starts a wine server of its own for the prefix and sets it up for windows on a bare X server:
# wine draws their frames itself (without this each window arrives about two seconds late,
# waiting for a window manager), and a crash is reported on standard error, not in a dialog.
wine_display_ready() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -p
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
}
