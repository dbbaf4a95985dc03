# The controller keys in application key order (index 0 … 23): the label a key-picture strip cell shows.
# Each strip has one 32×32 cell per label; the buttons' "size='32,32'" names the cell.
set(KORVANE_KEY_LABELS M1 M2 M3 M4 A B X Y ▲ ▼ ◀ ▶ LB LT RB RT L3 R3 SH ≡ VW PF SW TB)
# The macro key codes (0 … 31): the left stick's and the right stick's directions clockwise from up,
# Menu, View, the D-pad's left, up, down and right, A, B, X, Y, LB, LT, RB, RT, L3, R3.
set(KORVANE_MACRO_KEY_LABELS L↑ L↗ L→ L↘ L↓ L↙ L← L↖ R↑ R↗ R→ R↘ R↓ R↙ R← R↖ ≡ VW ◀ ▲ ▼ ▶ A B X Y LB LT RB RT L3 R3)
# The macro trigger keys (0 … 3), a list row's badge.
set(KORVANE_MACRO_TRIGGER_LABELS M1 M2 M3 M4)
# strip file | labels | cell fill | cell edge | label ink
set(KORVANE_KEY_STRIPS
    "key_strip|KORVANE_KEY_LABELS|surface.raised|border|text"
    "key_strip_remapped|KORVANE_KEY_LABELS|accent|accent|accent.text"
    "macro_key_strip|KORVANE_MACRO_KEY_LABELS|surface.raised|border|text"
    "macro_key_strip_selected|KORVANE_MACRO_KEY_LABELS|accent|accent|accent.text"
    "macro_trigger_strip|KORVANE_MACRO_TRIGGER_LABELS|accent|accent|accent.text")
