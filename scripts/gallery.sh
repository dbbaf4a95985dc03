#!/usr/bin/env bash
# gallery.sh [build-dir]: builds the skin archives and renders what each archive holds, in each of the
# five languages (the classic configuration editor on each of its section pages too, the advanced
# editor's areas as a controller fills them, the modern macro page with a simulated controller and
# account), and the curve, dead-zone and key pictures at 100 % and 200 %, to PNG under
# <build-dir>/gallery/ (default build/) for people to look at.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target skins skin_gallery dialog_gallery controls_gallery
out=$build/gallery
mkdir -p "$out"
export KORVANE_HOST=offscreen
# A sanitised build keeps the font caches until exit; they are not leaks of the skins.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
languages=(1:chs 2:en 3:jp 4:kr 5:cht)
# archive, layout, then the pages of "tabLayoutMain" to render (the classic page 5 is an empty
# placeholder); the modern layout's page 1 is rendered once per function, chosen as its option's click does
rows=(
    "skin.dll 0 0 1 2 3 4 6 7 8 9"
    "skin_Morvessa.dll 0 0 1 2 3 4 6 7 8 9"
    "skin_Modern.dll 1 0 1"
    "skin_Modern_Dark.dll 1 0 1"
    "skin_Modern_Morvessa.dll 1 0 1"
    "skin_Modern_Dark_Morvessa.dll 1 0 1"
)
modern_functions="Test Config Light Macro Firmware Setting"
status=0
for row in "${rows[@]}"; do
    read -r archive layout pages <<<"$row"
    stem=${archive%.dll}
    for entry in "${languages[@]}"; do
        value=${entry%%:*}
        code=${entry#*:}
        for page in $pages; do
            views=("")
            if [ "$layout" = 1 ] && [ "$page" = 1 ]; then
                views=()
                for function in $modern_functions; do views+=("$function"); done
            fi
            for view in "${views[@]}"; do
                png=$out/${stem}_${code}_main_page${page}${view:+_$view}.png
                if "$build/skins/skin_gallery" "$build/bin" "$archive" "$layout" "$value" "$page" "$png" \
                    ${view:+"*optionMainFunction$view"} 2>/dev/null; then
                    echo "$png"
                else
                    echo "failed: $archive $code page $page $view" >&2
                    status=1
                fi
            done
        done
        # The classic configuration editor: each page of its sections, scrolled to the section.
        if [ "$layout" = 0 ]; then
            for section in 0 1 2 3 4 5 6 7; do
                png=$out/${stem}_${code}_editor_page${section}.png
                if "$build/skins/skin_gallery" "$build/bin" "$archive" 0 "$value" 3 "$png" config_tab_switch=1 \
                    tablayout_sub_config=$section scroll=300 2>/dev/null; then
                    echo "$png"
                else
                    echo "failed: $archive $code editor page $section" >&2
                    status=1
                fi
            done
        fi
        if ! "$build/skins/dialog_gallery" "$build/bin" "$archive" "$value" "$out/${stem}_${code}_dialog"; then
            echo "failed: dialogs of $archive $code" >&2
            status=1
        fi
    done
done
# The stick pages of the advanced editor, in the stick area of each protocol: every stick and curve slot
# in English in a light and a dark archive, and one page in every language.
stick_page() { # archive language protocol stick slot
    local group=vlJoystick_v${3#0x} png=$out/${1%.dll}_$2_sticks_$3_$4_$5.png value entry
    for entry in "${languages[@]}"; do [ "${entry#*:}" = "$2" ] && value=${entry%%:*}; done
    if "$build/skins/skin_gallery" "$build/bin" "$1" 1 "$value" 2 "$png" protocol=$3 report "*$group/optionJoystick$4" \
        "!$group/btnJoystickConfig_$5_$4" 2>/dev/null; then
        echo "$png"
    else
        echo "failed: sticks of $1 $2 $3 $4 $5" >&2
        status=1
    fi
}
for archive in skin_Modern.dll skin_Modern_Dark.dll; do
    for protocol in 0x36 0x37; do
        for stick in Left Right; do
            for slot in Default Curve1 Curve2; do stick_page "$archive" en "$protocol" "$stick" "$slot"; done
        done
    done
done
for entry in "${languages[@]}"; do stick_page skin_Modern.dll "${entry#*:}" 0x37 Right Curve1; done
# The other areas of the advanced editor as a controller fills them (a profile with remapped keys, a
# turbo key and the motion sensor on): the button remap area in each model's layout, the motion area in
# each protocol, the trigger and vibration areas, in English in a light and a dark archive; motion and
# button remap in every language too.
area_page() { # archive language protocol model option name
    local png=$out/${1%.dll}_$2_$6.png value entry
    for entry in "${languages[@]}"; do [ "${entry#*:}" = "$2" ] && value=${entry%%:*}; done
    if "$build/skins/skin_gallery" "$build/bin" "$1" 1 "$value" 2 "$png" protocol=$3 model=$4 report "*$5" 2>/dev/null; then
        echo "$png"
    else
        echo "failed: $6 of $1 $2" >&2
        status=1
    fi
}
keymap_models=(6:fenk 10:fenkhall 9:tolk 5:ambriel2pro 7:ambriel2se 11:torvy2 8:prill 13:vandrel 0:unrecognised)
for archive in skin_Modern.dll skin_Modern_Dark.dll; do
    for model in "${keymap_models[@]}"; do
        area_page "$archive" en 0x37 "${model%%:*}" optionKeymapInAdvanceConfig "keymap_${model#*:}"
    done
    for protocol in 0x36 0x37; do
        area_page "$archive" en $protocol 13 optionMotionInAdvanceConfig "motion_$protocol"
    done
    area_page "$archive" en 0x37 13 optionTriggerInAdvanceConfig trigger
    area_page "$archive" en 0x37 13 optionShakeInAdvanceConfig vibration
done
# The configuration page the editor is opened from, in the function area (page 1).
config_page() { # archive language
    local png=$out/${1%.dll}_$2_config_page.png value entry
    for entry in "${languages[@]}"; do [ "${entry#*:}" = "$2" ] && value=${entry%%:*}; done
    if "$build/skins/skin_gallery" "$build/bin" "$1" 1 "$value" 1 "$png" protocol=0x37 model=13 report \
        "*optionMainFunctionConfig" 2>/dev/null; then
        echo "$png"
    else
        echo "failed: configuration page of $1 $2" >&2
        status=1
    fi
}
for archive in skin_Modern.dll skin_Modern_Dark.dll; do
    for language in en jp; do config_page "$archive" $language; done
done
for entry in "${languages[@]}"; do
    area_page skin_Modern.dll "${entry#*:}" 0x37 13 optionMotionInAdvanceConfig motion_0x37
    area_page skin_Modern.dll "${entry#*:}" 0x37 6 optionKeymapInAdvanceConfig keymap_fenk
done
# The modern macro page as it looks with a controller and an account: the list, the editor open and a
# recording on the controller, in a light and a dark archive, in Korean and Japanese too. The page's own
# tests drive it (the simulated controller and the stand-in web service) and write the pictures.
if grep -q '^KORVANE_TESTS:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake --build "$build" --target ui_modern_macro_test
    macro_renders='ModernMacroPage\.(TheListShows|TheRowsModeTexts|ARecordingTurns|TheEditorAndARecordingReadInKorean|TheEditorAndTheItemMenuReadInJapanese)'
    if KORVANE_RENDER_DIR=$(cd "$out" && pwd) ctest --test-dir "$build" -R "$macro_renders" -j4 >/dev/null; then
        ls "$out"/modern_macro_*.png
    else
        echo "failed: the modern macro page" >&2
        status=1
    fi
fi
# The curve, dead-zone and key pictures on their own, at 100 % and 200 %.
if ! "$build/bin/controls_gallery" "$out" 2>/dev/null; then
    echo "failed: controls gallery" >&2
    status=1
fi
exit $status
