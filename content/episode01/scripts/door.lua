-- The hall's door: a click goes down to the cellar.
---closed
function onLMouseUp(object, x, y)
  GoToLocation(1)
end
