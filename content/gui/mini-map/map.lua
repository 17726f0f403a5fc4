-- The map's script: the HUD sends "onShowMap" (one empty text) here each
-- time the player opens the map, just before it shows.
function ignore(value) end
---map
function onShowMap(value)
  ShowLogWarning('map opened')
end
