# The controller keys in application key order (index 0 … 23): the label a key-picture strip cell shows.
# Each strip is 24 cells of 32×32 pixels; the key buttons' "size='32,32'" names the cell.
set(KORVANE_KEY_LABELS M1 M2 M3 M4 A B X Y ▲ ▼ ◀ ▶ LB LT RB RT L3 R3 SH ≡ VW PF SW TB)
# strip file | cell fill | cell edge | label ink
set(KORVANE_KEY_STRIPS
    "key_strip|surface.raised|border|text"
    "key_strip_remapped|accent|accent|accent.text")
