-- The cellar's barrel: a click climbs back up to the hall.
---full
function onLMouseUp(object, x, y)
  GoToLocation(0)
end
