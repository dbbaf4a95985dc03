# The six skin archives: file name | layout layer | theme | edition. Every archive gets the common
# layouts, its layout's own files, the five language files and the pictures of art/ (rendered from
# SVG); an edition other than "standard" adds its palette overrides and its own pictures on top.
set(KORVANE_SKIN_ARCHIVES
    "skin.dll|classic|light|standard"
    "skin_Morvessa.dll|classic|light|morvessa"
    "skin_Modern.dll|modern|light|standard"
    "skin_Modern_Dark.dll|modern|dark|standard"
    "skin_Modern_Morvessa.dll|modern|light|morvessa"
    "skin_Modern_Dark_Morvessa.dll|modern|dark|morvessa")

# Layers of one archive, in order (a later layer's file replaces an earlier one's): "source>target"
# pairs relative to skins/ and to the archive's root. icons/ holds the window icons, which the kit
# looks for at the archive's root ("icon107.png").
function(korvane_skin_layers layout edition out)
    set(layers "layouts/common>." "layouts/${layout}>." "lang>lang" "art>UI" "icons>.")
    if(NOT edition STREQUAL "standard")
        list(APPEND layers "editions/${edition}/art>UI")
    endif()
    set(${out} ${layers} PARENT_SCOPE)
endfunction()

# Palettes of one archive, in order (a later palette's token replaces an earlier one's).
function(korvane_skin_palettes theme edition out)
    set(palettes "themes/base.palette" "themes/${theme}.palette")
    if(NOT edition STREQUAL "standard")
        list(APPEND palettes "themes/${edition}.${theme}.palette")
    endif()
    set(${out} ${palettes} PARENT_SCOPE)
endfunction()
