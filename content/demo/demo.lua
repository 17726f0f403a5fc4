-- The sample location's script.  A click on the feather asks the episode's
-- timers script to dim the lantern one second later.
---demo
function onLMouseUp(object, x, y)
  if object == 'feather' then
    CallLuaFunctionWithDelay('dimLantern', 1)
  end
end
