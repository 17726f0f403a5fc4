-- An interactive object's script for tests: every event that reaches it is
-- written to the log through the export ShowLogWarning as the state, the
-- event and its argument texts in brackets, exactly as they arrived (the
-- scripts have only the math and string libraries).
function arg(value)
  if value == nil then return '' end
  return ' [' .. value .. ']'
end
function record(state, event, a, b, c)
  ShowLogWarning(state .. ' ' .. event .. arg(a) .. arg(b) .. arg(c))
end
---idle
function onLMouseUp(a, b, c) record('idle', 'onLMouseUp', a, b, c) end
function onRMouseUp(a, b, c) record('idle', 'onRMouseUp', a, b, c) end
function onInventoryApplied(a, b, c) record('idle', 'onInventoryApplied', a, b, c) end
function onInventoryOver(a, b, c) record('idle', 'onInventoryOver', a, b, c) end
function onDrag(a, b, c) record('idle', 'onDrag', a, b, c) end
function onDrop(a, b, c) record('idle', 'onDrop', a, b, c) end
function onStateEnter(a, b, c) record('idle', 'onStateEnter', a, b, c) end
---open
function onLMouseUp(a, b, c) record('open', 'onLMouseUp', a, b, c) end
function onRMouseUp(a, b, c) record('open', 'onRMouseUp', a, b, c) end
function onInventoryApplied(a, b, c) record('open', 'onInventoryApplied', a, b, c) end
function onInventoryOver(a, b, c) record('open', 'onInventoryOver', a, b, c) end
function onDrag(a, b, c) record('open', 'onDrag', a, b, c) end
function onDrop(a, b, c) record('open', 'onDrop', a, b, c) end
function onStateEnter(a, b, c) record('open', 'onStateEnter', a, b, c) end
