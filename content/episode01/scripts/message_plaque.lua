-- The cellar's plaque: its carved letters open the secret message.
---carved
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  GoToPuzzle('pz_secret_message')
end
