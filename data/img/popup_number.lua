-- The HUD's numbers (score, gold, time): white digits.
-- Cells: the digits 0 to 9 (24 pixels each), a comma and a colon (10 each) of
-- a 260-pixel strip; the edges are fractions of its width. A cell is drawn
-- 0.018 of the screen wide, the strip's shape kept, so that 99,999 fits on
-- the score's and the gold's plates and 99:59 on the time's, clear of their
-- rims (ui/game_screen.ui).
Number = {
  Image = "img/digits_popup.png",
  Size = { 0.018, 0.0315 },
  Coords = { 0, 0.0923077, 0.1846154, 0.2769231, 0.3692308, 0.4615385, 0.5538462, 0.6461538, 0.7384615,
             0.8307692, 0.9230769, 0.9615385, 1 },
}
