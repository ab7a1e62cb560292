#!/bin/sh
# Takes a picture of the main window as it is drawn on a screen:
#   scripts/screenshot.sh OUT.png
# or of the file dialog that "Abrir" opens, with TEXT typed in its name field:
#   scripts/screenshot.sh --dialog TEXT OUT.png
# or of the window once "Abrir" opened the database DB (its preview on the status line):
#   scripts/screenshot.sh --open DB OUT.png
# or of the history window that "Histórico" opens:
#   scripts/screenshot.sh --history OUT.png
# or of the settings window that "Configurações" opens:
#   scripts/screenshot.sh --settings OUT.png
# or of the box that tells why DB did not open, its details shown:
#   scripts/screenshot.sh --failure DB OUT.png
# or of the guide's window that F1 opens:
#   scripts/screenshot.sh --guide OUT.png
# or of the box "Converter" shows once "Abrir" opened DB and the fields were typed into,
# each X,Y:TEXT a click at X,Y in the window (a field's middle, a check box) and TEXT typed:
#   scripts/screenshot.sh --converter 'DB|220,125:105|220,316:0.65' OUT.png
# Builds the tool when needed, starts it on a virtual X display (Xvfb), saves the
# picture and stops the tool. BUILD_DIR chooses the build folder (default build);
# PROGRAM runs that executable instead, built elsewhere. The journal the history shows is
# the one of XDG_DATA_HOME.
set -eu

mode=window
text=
if [ $# -eq 3 ] && { [ "$1" = --dialog ] || [ "$1" = --open ] || [ "$1" = --failure ] || [ "$1" = --converter ]; }; then
    mode=${1#--}
    text=$2
    shift 2
elif [ $# -eq 2 ] && { [ "$1" = --history ] || [ "$1" = --settings ] || [ "$1" = --guide ]; }; then
    mode=${1#--}
    shift
fi
if [ $# -ne 1 ]; then
    echo "usage: $0 [--dialog TEXT | --open DB | --history | --settings | --guide | --failure DB | --converter 'DB|X,Y:TEXT...'] OUT.png" >&2
    exit 2
fi
out=$(realpath -m "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

program=${PROGRAM:-$build/app/corrige-detalhes}

if [ -z "${PROGRAM:-}" ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
    fi
    cmake --build "$build" -j2 --target corrige-detalhes >/dev/null
fi

# Folders of its own, so the picture never touches the user's settings.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT

XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$config QT_QPA_PLATFORM=xcb \
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" sh -c '
    "$1" &
    pid=$!
    id=
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree | awk "/Detalhes de Produtos/ { print \$1; exit }")
        [ -n "$id" ] && break
        sleep 0.1
    done
    status=0
    # The first window of the program other than the main one.
    other() {
        for _ in $(seq 100); do
            w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | while read -r w; do
                [ "$(printf "0x%x" "$w")" != "$id" ] && { echo "$w"; break; }
            done)
            [ -n "$w" ] && { echo "$w"; return; }
            sleep 0.1
        done
    }
    if [ -z "$id" ]; then
        echo "the window did not appear" >&2
        status=1
    elif [ "$3" = window ]; then
        sleep 1    # let the window finish painting
        import -window "$id" "$2" || status=1
    elif [ "$3" = guide ]; then
        sleep 1
        xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
        xdotool key --window "$id" F1
        dialog=$(other)
        if [ -n "$dialog" ]; then
            sleep 1
            import -window "$dialog" "$2" || status=1
        else
            echo "the guide window did not appear" >&2
            status=1
        fi
    elif [ "$3" = history ] || [ "$3" = settings ]; then
        sleep 1
        # The middle of "Histórico" (357, 486, 83 x 25 in the window) or of "Configurações"
        # (269, 486, 84 x 25).
        if [ "$3" = history ]; then
            xdotool mousemove --window "$id" 398 498 click 1
        else
            xdotool mousemove --window "$id" 311 498 click 1
        fi
        dialog=$(other)
        if [ -n "$dialog" ]; then
            sleep 1
            import -window "$dialog" "$2" || status=1
        else
            echo "the $3 window did not appear" >&2
            status=1
        fi
    else
        sleep 1
        # The middle of "Abrir" (534, 406, 83 x 25 in the window), clicked as a person would.
        xdotool mousemove --window "$id" 575 418 click 1
        dialog=$(other)
        if [ -z "$dialog" ]; then
            echo "the file dialog did not appear" >&2
            status=1
        elif [ "$3" = failure ]; then
            sleep 1
            xdotool type --delay 20 "$4"
            xdotool key Return
            box=
            for _ in $(seq 100); do
                box=$(xdotool search --all --onlyvisible --pid "$pid" --name "^Erro\$" 2>/dev/null | head -n 1)
                [ -n "$box" ] && break
                sleep 0.1
            done
            if [ -n "$box" ]; then
                sleep 1
                # From OK to the details button of the box, which shows them.
                xdotool key Tab space
                sleep 1
                import -window "$box" "$2" || status=1
            else
                echo "the failure box did not appear" >&2
                status=1
            fi
        elif [ "$3" = dialog ]; then
            sleep 1
            xdotool type --delay 20 "$4"
            sleep 1    # let the dialog react to the name and repaint
            import -window "$dialog" "$2" || status=1
        elif [ "$3" = converter ]; then
            sleep 1
            xdotool type --delay 20 "${4%%|*}"
            xdotool key Return
            sleep 2    # the database opens and the preview is counted
            rest=${4#*|}
            while [ -n "$rest" ]; do
                entry=${rest%%|*}
                case $rest in *"|"*) rest=${rest#*|} ;; *) rest= ;; esac
                xy=${entry%%:*}
                xdotool mousemove --window "$id" "${xy%,*}" "${xy#*,}" click 1
                xdotool type --delay 20 "${entry#*:}"
            done
            # The middle of "Converter" (445, 486, 83 x 25 in the window).
            xdotool mousemove --window "$id" 486 498 click 1
            box=$(other)
            if [ -n "$box" ]; then
                sleep 1
                import -window "$box" "$2" || status=1
            else
                echo "no box came up" >&2
                status=1
            fi
        else
            sleep 1
            xdotool type --delay 20 "$4"
            xdotool key Return
            sleep 2    # the database opens and the preview is counted
            import -window "$id" "$2" || status=1
        fi
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit $status
' screenshot "$program" "$out" "$mode" "$text"
echo "$out"
