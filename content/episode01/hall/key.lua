-- The brass key on the grass.  A click takes it into the inventory and dims
-- it (the dimmed look fades in over the lying one): only the faint print of
-- where it lay stays, which the pointer passes over as over the grass.
-- "key_dimmed" keeps which it is for the next run.
---lying
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  GoToState('key', 'dimmed')
  SetParameter('key_dimmed', 'yes')
  if not HasInventoryObject('key') then
    AddInventoryObject('key')
  end
end
---dimmed
function onLMouseUp(object, x, y)
end
