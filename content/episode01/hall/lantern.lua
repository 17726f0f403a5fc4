-- The lantern takes clicks on its body only (its mask), not on its glow.  A
-- click on the lantern gone out lights it again.
---lit
---dim
function onLMouseUp(object, x, y)
  GoToState('lantern', 'lit')
  SetParameter('lantern', 'lit')
end
