-- The grave among the restful pines: its lid is the skeleton code lock.
---closed
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  GoToPuzzle('pz_skeleton_hieroglyph')
end
