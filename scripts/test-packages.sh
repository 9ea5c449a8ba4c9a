#!/usr/bin/env bash
# Makes the packages (scripts/package.sh) and checks them as a user meets them: the .deb passes
# lintian, installs with dpkg, runs, and goes again without a trace; the zip, unpacked anywhere,
# runs under wine with the same extract as Linux and shows its window; the installer installs
# and uninstalls silently under wine. Ends with "N passed, N failed" for these checks.
# Installs what is missing first. Pictures of both windows are kept in build/package-check/.
set -euo pipefail

# Runs on a virtual display: starts a program, waits for its window, photographs the screen.
# Usage: test-packages.sh --on-display TITLE PICTURE PROGRAM [ARGUMENT...]
if [[ ${1:-} == --on-display ]]; then
    title=$2 picture=$3
    shift 3
    "$@" >/dev/null 2>&1 &
    program=$!
    for ((i = 0; i < 100; ++i)); do
        xwininfo -name "$title" >/dev/null 2>&1 && break
        sleep 0.3
    done
    status=0
    if ((i == 100)); then
        echo "no window \"$title\" appeared"
        status=1
    else
        sleep 2 # let it paint
        import -window root "$picture.screen.png"
        # The display around the window is plain black.
        convert "$picture.screen.png" -trim +repage "$picture"
        rm -f "$picture.screen.png"
    fi
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    exit "$status"
fi

cd "$(dirname "$0")/.."
root=$PWD
. scripts/packages.sh
ensure_packages "${PACKAGE_TEST_PACKAGES[@]}"

bash scripts/package.sh
started=$SECONDS
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)
deb="$root/dist/logpellmark_${version}_amd64.deb"
zip="$root/dist/logpellmark-$version-win64.zip"
setup="$root/dist/logpellmark-$version-win64-setup.exe"
appId=org.logpellmark.LogPellmark
pictures="$root/build/package-check"
mkdir -p "$pictures"

# A wine of our own, the one the Windows tests use: no desktop, no menu entries made in the
# user's own desktop, no add-on installers.
export WINEPREFIX="$root/build-windows/wine" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
work=$(mktemp -d)
installed=no
cleanup() {
    # The package leaves this machine whatever happened above.
    [ "$installed" = no ] || dpkg -r logpellmark >/dev/null 2>&1 || true
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
# check NAME FUNCTION [ARGUMENT...]: runs the function with -e in force; shows its output when
# it fails.
check() {
    local name=$1 status
    shift
    set +e
    (set -e; "$@") >"$work/check.log" 2>&1
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        printf 'ok    %s\n' "$name"
    else
        failed=$((failed + 1))
        printf 'FAIL  %s\n' "$name"
        tail -n 25 "$work/check.log" | sed 's/^/      /'
    fi
}
# same EXPECTED ACTUAL: says what differs.
same() {
    [ "$1" = "$2" ] || { printf 'expected: %s\nfound:    %s\n' "$1" "$2"; return 1; }
}

# A small UI-View log: of the DL1* stations, only DL1ABC-9 sends a report that is copied.
header() {
    local line
    printf -v line '%-27s' "$1 Port 1:"
    printf '%s%s>APU25N,WIDE2-2,qAR,DB0ABC:' "$line" "$2"
}
h1=$(header 45123.5123456789 'DL1ABC-9*')
printf '%s\r\n!5130.00N/00700.00E-\r\n%s\r\n=5130.00N\r\n%s\r\n>status\r\n' \
    "$h1" "$(header 45124.25 G4XYZ)" "$(header 45124.5 DL1XYZ)" >"$work/day.txt"
printf '45123.5123456789\xFEstart\r\n%s\r\n!5130.00N/00700.00E-\r\n' "$h1" >"$work/expected.txt"

echo "== The Debian package"
lintian_passes() {
    lintian --display-info --fail-on error,warning "$deb" 2>&1 | tee "$work/lintian.log"
}
check "lintian: no error, no warning" lintian_passes
echo "      lintian said:"
{ grep -v '^running with root' "$work/lintian.log" || echo "(nothing)"; } | sed 's/^/      /'

# Where each file lands; `cmake --install` under another prefix must lay out the same.
expectedFiles=(
    bin/logpellmark bin/logpellmark-cli
    share/logpellmark/search.avi share/logpellmark/help.txt
    share/logpellmark/logpellmark-$version-source.tar.gz
    share/applications/$appId.desktop share/metainfo/$appId.metainfo.xml
    share/man/man1/logpellmark.1.gz share/man/man1/logpellmark-cli.1.gz
    share/bash-completion/completions/logpellmark-cli
    share/doc/logpellmark/copyright share/doc/logpellmark/changelog.gz
)
for size in 16 32 48 64 128 256; do
    expectedFiles+=("share/icons/hicolor/${size}x$size/apps/logpellmark.png")
done
sorted_files() { printf '%s\n' "$@" | sort; }
deb_layout() {
    same "$(sorted_files "${expectedFiles[@]}")" \
        "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)"
}
check "the .deb holds the programs, data, menu entry, icons, manual pages, completion, docs" deb_layout
install_layout() {
    cmake --install build --prefix "$work/prefix" >/dev/null
    same "$(sorted_files "${expectedFiles[@]}")" \
        "$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)"
}
check "cmake --install lays out the same under another prefix" install_layout

dpkg-deb -x "$deb" "$work/unpacked"
metadata_valid() {
    desktop-file-validate "$work/unpacked/usr/share/applications/$appId.desktop"
    appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/$appId.metainfo.xml"
}
check "desktop-file-validate and appstreamcli validate pass" metadata_valid
versions_in_package() {
    same "$version" "$(dpkg-deb -f "$deb" Version)"
    grep -q "<release version=\"$version\"" "$work/unpacked/usr/share/metainfo/$appId.metainfo.xml"
    same "logpellmark ($version) unstable; urgency=medium" \
        "$(zcat "$work/unpacked/usr/share/doc/logpellmark/changelog.gz" | head -n 1)"
    grep -q '^Depends: .*libqt6widgets6' <(dpkg-deb -f "$deb")
}
check "the package, AppStream release and changelog carry $version" versions_in_package

echo "== Installed with dpkg"
installed=yes
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }
dpkg -L logpellmark >"$work/package-files"
programs_answer() {
    same "logpellmark-cli $version" "$(logpellmark-cli --version)"
    same "logpellmark $version" "$(env -u DISPLAY logpellmark --version)"
    same /usr/bin/logpellmark-cli "$(command -v logpellmark-cli)"
}
check "logpellmark-cli --version and logpellmark --version" programs_answer
manual_pages() {
    same /usr/share/man/man1/logpellmark-cli.1.gz "$(man -w logpellmark-cli)"
    same /usr/share/man/man1/logpellmark.1.gz "$(man -w logpellmark)"
    local page
    page=$(MANWIDTH=100 man logpellmark-cli 2>/dev/null)
    for section in OPTIONS PATTERNS ERRORS FILES EXAMPLES 'EXIT STATUS'; do
        grep -q "^$section" <<<"$page" || { echo "no $section section"; return 1; }
    done
    # The exit statuses, in a section of their own (the manual page test holds them to --help's).
    grep -qE "^ +0 +when +the +logs +were +read" <<<"$page"
}
check "man -w finds both manual pages; the companion's has every section and the exit statuses" manual_pages
installed_extract() {
    mkdir "$work/linux"
    cp "$work/day.txt" "$work/linux/"
    /usr/bin/logpellmark-cli -q -s 'dl1*' -n Mine "$work/linux/day.txt"
    cmp "$work/expected.txt" "$work/linux/Mine.txt"
}
check "an extract through /usr/bin/logpellmark-cli" installed_extract
# completed WORD: what bash offers for logpellmark-cli WORD, sorted, on one line.
completed() {
    bash -c '. /usr/share/bash-completion/bash_completion
        . /usr/share/bash-completion/completions/logpellmark-cli
        COMP_WORDS=(logpellmark-cli "$1"); COMP_CWORD=1
        COMP_LINE="logpellmark-cli $1"; COMP_POINT=${#COMP_LINE}
        _logpellmark_cli logpellmark-cli "$1" logpellmark-cli
        printf "%s\n" "${COMPREPLY[@]}"' completed "$1" | sort | xargs
}
completion() {
    same "--search --since --stats" "$(completed --s)"
    # The short options too: only the long ones were offered.
    local offered option
    offered=" $(completed -) "
    for option in -s -x -d -n -o -q -f; do
        [[ $offered == *" $option "* ]] || { echo "not offered: $option in$offered"; return 1; }
    done
}
check "bash completes logpellmark-cli --s to --search, --since and --stats, - to the short options" completion
desktop_window() {
    local entry=/usr/share/applications/$appId.desktop command icon
    command=$(sed -n 's/^Exec=//p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "/usr/share/icons/hicolor/48x48/apps/$icon.png" ]
    # As a desktop starts it: on the display, whatever platform the tests chose for Qt.
    # shellcheck disable=SC2086 # the entry's command line, split as a desktop splits it
    env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 800x600x24" "$root/scripts/test-packages.sh" --on-display \
        "Log Pellmark" "$pictures/window-linux.png" $command
}
check "the desktop entry starts the window" desktop_window

removed_cleanly() {
    dpkg -r logpellmark >/dev/null
    installed=no
    ! dpkg-query -W -f='${Status}' logpellmark 2>/dev/null | grep -q 'install ok installed'
    local left
    left=$(while read -r path; do
        [ -d "$path" ] || [ ! -e "$path" ] || echo "$path"
    done <"$work/package-files")
    [ -z "$left" ] || { echo "left behind: $left"; return 1; }
    [ ! -e /usr/share/logpellmark ] && [ ! -e /usr/share/doc/logpellmark ]
}
check "dpkg -r leaves nothing of ours behind" removed_cleanly

echo "== The Windows zip"
folder="LogPellmark-$version"
windowsFiles=(LICENSE.txt README.txt help.txt logpellmark-cli.exe logpellmark.exe search.avi
              "logpellmark-$version-source.tar.gz")
zip_layout() {
    same "$(printf "$folder/%s\n" "" "${windowsFiles[@]}" | sort)" \
        "$(unzip -Z1 "$zip" | sort)"
}
check "one folder $folder/ with both programs, the clip and the text files" zip_layout
mkdir "$work/fresh"
(cd "$work/fresh" && unzip -q "$zip")
unzipped="$work/fresh/$folder"
crlf_text() {
    local file lines ends
    for file in LICENSE.txt README.txt help.txt; do
        lines=$(tr -cd '\n' <"$unzipped/$file" | wc -c)
        ends=$(grep -c $'\r$' "$unzipped/$file")
        [ "$lines" -gt 0 ] && [ "$lines" = "$ends" ] || { echo "$file: not all CR LF"; return 1; }
    done
    grep -q 'MIT License' "$unzipped/LICENSE.txt"
    grep -q 'CLI11' "$unzipped/LICENSE.txt"
    grep -q 'mingw-w64' "$unzipped/LICENSE.txt"
}
check "the text files end their lines in CR LF; LICENSE.txt holds ours and the runtimes'" crlf_text
source_archive() {
    # The source About names: the project as it was built, under one folder.
    local listing
    listing=$(tar tzf "$unzipped/logpellmark-$version-source.tar.gz")
    grep -qx "logpellmark-$version/CMakeLists.txt" <<<"$listing"
    grep -qx "logpellmark-$version/LICENSE" <<<"$listing"
    grep -qx "logpellmark-$version/engine/log/extract_run.cpp" <<<"$listing"
    ! grep -q "/build/" <<<"$listing"
}
check "the source archive holds the project's own files and nothing built" source_archive
version_resource() {
    local resource
    resource=$(7z x -so "$unzipped/logpellmark.exe" .rsrc/version.txt | iconv -f UTF-16LE -t UTF-8)
    grep -q "\"ProductVersion\", *\"$version\"" <<<"$resource"
}
check "logpellmark.exe's version resource says $version" version_resource
sums() { (cd dist && sha256sum --check --quiet SHA256SUMS); }
check "SHA256SUMS holds the three packages' sums" sums

echo "== Under wine"
wineserver -k >/dev/null 2>&1 || true
if ! (unset DISPLAY; wineserver -p && timeout 300 wineboot --init &&
      timeout 120 wine cmd.exe /c exit 0) >"$work/wine-start.log" 2>&1; then
    echo "SKIPPED: wine cannot start here: $(grep -v '^\s*$' "$work/wine-start.log" | tail -n 1)"
else
    wine_extract() {
        mkdir "$work/windows"
        cp "$work/day.txt" "$work/windows/"
        (cd "$work/windows" && env -u DISPLAY wine "$unzipped/logpellmark-cli.exe" -q -s 'dl1*' \
            -n Mine day.txt)
        cmp "$work/linux/Mine.txt" "$work/windows/Mine.txt"
    }
    check "the zip's logpellmark-cli.exe writes the same extract as Linux" wine_extract
    wine_versions() {
        same "logpellmark-cli $version" \
            "$(env -u DISPLAY wine "$unzipped/logpellmark-cli.exe" --version | tr -d '\r')"
        same "logpellmark $version" \
            "$(env -u DISPLAY wine "$unzipped/logpellmark.exe" --version | tr -d '\r')"
    }
    check "logpellmark-cli.exe --version and logpellmark.exe --version" wine_versions
    wine_window() {
        # Windows show on the display the wine server started with: a server of its own.
        wineserver -k && wineserver -w
        local status=0
        (cd "$unzipped" && xvfb-run -a -s "-screen 0 800x600x24" \
            "$root/scripts/test-packages.sh" --on-display "Log Pellmark" \
            "$pictures/window-wine.png" wine logpellmark.exe) || status=$?
        wineserver -k && wineserver -w
        (unset DISPLAY; wineserver -p)
        return "$status"
    }
    check "the zip's logpellmark.exe starts and shows its window" wine_window
    wine_window_run() {
        # The Windows tests' own typed and clicked run, on the unzipped folder: Open fails
        # unless the window finds its clip beside it.
        wineserver -k && wineserver -w
        local status=0
        xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c \
            '. scripts/wine-display.sh && wine_display_ready && bash tests/win32/end_to_end.sh "$@"' \
            end-to-end "$unzipped" "$work/end-to-end" "$root/build/bin/logpellmark-cli" || status=$?
        wineserver -k && wineserver -w
        (unset DISPLAY; wineserver -p)
        return "$status"
    }
    check "the zip's window makes an extract through its file dialog, with its clip" \
        wine_window_run

    echo "== The Windows installer"
    installer_contents() {
        local listed
        listed=$(7z l -slt "$setup" | sed -n 's/^Path = //p')
        for file in "${windowsFiles[@]}" Uninstall.exe; do
            grep -qx "$file" <<<"$listed" || { echo "not in the installer: $file"; return 1; }
        done
    }
    check "7-Zip lists the programs, clip, text files and uninstaller in the installer" \
        installer_contents
    drive="$WINEPREFIX/drive_c"
    target="$drive/Program Files/Log Pellmark"
    menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Log Pellmark"
    uninstallKey='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Log Pellmark'
    # The user's own PATH before the install, with a variable in it that must stay unexpanded.
    userPath='C:\Tools;%USERPROFILE%\bin'
    user_path() {
        env -u DISPLAY wine reg query 'HKCU\Environment' /v Path 2>/dev/null | tr -d '\r' |
            sed -n 's/^ *Path *REG_[A-Z_]* *//p'
    }
    silent_install() {
        env -u DISPLAY wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$userPath" /f
        # With the optional component that puts the companion on the user's PATH.
        env -u DISPLAY wine "$setup" /S /PATH
        same "$userPath;C:\Program Files\Log Pellmark" "$(user_path)"
        for file in "${windowsFiles[@]}" Uninstall.exe; do
            [ -f "$target/$file" ] || { echo "not installed: $file"; return 1; }
        done
        [ -f "$menu/Log Pellmark.lnk" ] || { echo "no Start-menu entry"; return 1; }
        env -u DISPLAY wine reg query "$uninstallKey" /v DisplayVersion | tr -d '\r' |
            grep -q "REG_SZ *$version\$"
        same "logpellmark $version" \
            "$(env -u DISPLAY wine "C:\\Program Files\\Log Pellmark\\logpellmark.exe" --version |
                tr -d '\r')"
    }
    check "the installer installs silently into Program Files, with a Start-menu entry and the companion on the PATH" \
        silent_install
    silent_uninstall() {
        env -u DISPLAY wine "C:\\Program Files\\Log Pellmark\\Uninstall.exe" /S
        # The uninstaller works from a copy of itself, and finishes after it returns.
        for ((i = 0; i < 60; ++i)); do
            [ -e "$target" ] || break
            sleep 0.5
        done
        [ ! -e "$target" ] || { echo "left behind:"; find "$target"; return 1; }
        [ ! -e "$menu" ] || { echo "Start-menu entry left behind"; return 1; }
        ! env -u DISPLAY wine reg query "$uninstallKey" >/dev/null 2>&1
        # Nothing empty is left of the publisher's key either.
        ! env -u DISPLAY wine reg query 'HKLM\Software\The Log Pellmark developers' >/dev/null 2>&1 ||
            { echo "the publisher's registry key is left behind"; return 1; }
        same "$userPath" "$(user_path)"
    }
    check "its uninstaller removes everything it installed, the PATH entry and registry keys included" \
        silent_uninstall
fi

echo "Pictures of the windows: $pictures/window-linux.png, $pictures/window-wine.png"
echo "Package checks took $((SECONDS - started)) s."
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
