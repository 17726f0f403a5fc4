-- The hall's board game: its box opens the guillotine board, whose exit
-- comes back here.
---closed
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  GoToPuzzle('pz_guillotine')
end
