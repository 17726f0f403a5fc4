-- The cellar's plaque: its carved letters open the secret message; once
-- the message is read (levels.lua) the plaque shows the whole of it, and
-- opens it again.
---carved
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  GoToPuzzle('pz_secret_message')
end
---read
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  GoToPuzzle('pz_secret_message')
end
