-- The hall's door: locked until the key is taken; then a click opens it and
-- goes down to the cellar.
---closed
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  if HasInventoryObject('key') then
    GoToState('door', 'open')
    GoToLocation(1)
  end
end
---open
function onLMouseUp(object, x, y)
  GoToLocation(1)
end
