-- The cellar's sign: a click climbs back up to the hall.
---sign
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  GoToLocation(0)
end
