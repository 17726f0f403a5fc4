-- The map's locations: a click on a location closes the map and sends
-- "onLocationClick" with the location's name to its own state here, which
-- decides where the player goes; a place that cannot be visited says why.
function ignore(value) end
---default
---hall
function onLocationClick(location)
  ShowLogWarning('map location ' .. location)
  GoToLocationByName(location)
end
---cellar
function onLocationClick(location)
  ShowLogWarning('map location ' .. location)
  GoToLocationByName(location)
end
---ep1_restful_pines
function onLocationClick(location)
  ShowLogWarning('map location ' .. location)
  GoToLocationByName(location)
end
---mill
function onLocationClick(location)
  ShowLogWarning('map location ' .. location .. ': the mill road is flooded')
  ShowCorvelText('map/mill_flooded')
end
