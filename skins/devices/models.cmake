# The device pictures of every picture folder the program names (UI/device/<folder>), drawn from the
# one source device.svg: a folder is a family (pad or dongle), a body shape and three colours, and
# every folder gets the same set of views.
#   folder | family | shape | body | trim | accent
set(KORVANE_DEVICE_FOLDERS
    "fenk|pad|round|#2B2F36|#8A94A3|#E5484D"
    "fenk_dongle|dongle|round|#2B2F36|#8A94A3|#E5484D"
    "ambriel2_pro|pad|wide|#1E2A44|#9DB4E0|#3E8BFF"
    "ambriel2_pro_dongle|dongle|wide|#1E2A44|#9DB4E0|#3E8BFF"
    "ambriel2_se|pad|wide|#E9ECF1|#5B636E|#1F5FD1"
    "ambriel2_se_dongle|dongle|wide|#E9ECF1|#5B636E|#1F5FD1"
    "prill|pad|compact|#F2E8D5|#6B5B45|#D9822B"
    "tolk|pad|compact|#23313A|#8FB3C4|#2BB39B"
    "tolk_dongle|dongle|compact|#23313A|#8FB3C4|#2BB39B"
    "torvy2|pad|wide|#121417|#B5BCC7|#A855F7"
    "torvy2_dongle|dongle|wide|#121417|#B5BCC7|#A855F7"
    "vandrel|pad|round|#F5F6F8|#4A5360|#E11D48"
    "Vandrel_dongle|dongle|round|#F5F6F8|#4A5360|#E11D48")

# view | width | height | front | back | upgrade | greyed | key test mark
set(KORVANE_DEVICE_VIEWS
    "device_enable|360|220|1|0|0|0|0"
    "device_disable|360|220|1|0|0|1|0"
    "device|180|110|1|0|0|0|0"
    "device_front|360|220|1|0|0|0|0"
    "device_back|360|220|0|1|0|0|0"
    "device_upgrade|240|147|1|0|1|0|0"
    "device_keystrock|360|220|1|0|0|0|1")

# The animated views of every folder, two frames each: what moves between them.
# animation | front | back | token that changes | its value in frame 1 | in frame 2 | delay (1/100 s)
set(KORVANE_DEVICE_ANIMATIONS
    "motion|1|0|dev.tilt|-5|5|60"
    "highlight|1|0|dev.lightbar|1|0.2|50"
    "macro|0|1|dev.paddles.glow|1|0.3|50")

# Body outlines and stick positions per shape: outline | left stick x,y | right stick x,y | d-pad x,y
set(KORVANE_DEVICE_SHAPES
    "round|M96 46 C120 36 150 40 180 40 C210 40 240 36 264 46 C300 60 322 110 330 150 C338 190 316 204 296 196 C276 188 262 160 244 150 C228 142 132 142 116 150 C98 160 84 188 64 196 C44 204 22 190 30 150 C38 110 60 60 96 46 Z|122,96|212,130|148,128"
    "wide|M80 50 C110 34 150 38 180 38 C210 38 250 34 280 50 C318 68 338 118 342 160 C346 196 322 206 300 194 C280 184 266 158 248 150 C230 144 130 144 112 150 C94 158 80 184 60 194 C38 206 14 196 18 160 C22 118 42 68 80 50 Z|112,100|216,132|150,130"
    "compact|M112 52 C134 42 158 46 180 46 C202 46 226 42 248 52 C280 66 298 110 304 146 C310 182 292 196 274 188 C258 180 248 160 234 152 C220 146 140 146 126 152 C112 160 102 180 86 188 C68 196 50 182 56 146 C62 110 80 66 112 52 Z|132,100|210,128|156,126")
