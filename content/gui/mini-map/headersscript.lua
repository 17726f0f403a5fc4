-- The map's headers: a click on a region's header shows that region's page
-- (the map does it) and sends "onHeaderClick" with the region's name to the
-- region's own state here.
function ignore(value) end
---default
---old_marrow
function onHeaderClick(region)
  ShowLogWarning('map header ' .. region)
end
---brindle
function onHeaderClick(region)
  ShowLogWarning('map header ' .. region)
end
