-- The sample location's script.  Every click on the location's own picture
-- clicks; its objects (key, feather, candle, lantern) have scripts of their
-- own.
---demo
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
end
