-- The sample location's script.  Every click on a picture clicks; a click on
-- the feather asks the episode's timers script to dim the lantern one second
-- later.
---demo
function onLMouseUp(object, x, y)
  PlaySfx('sfx/sfx_button_click')
  if object == 'feather' then
    CallLuaFunctionWithDelay('dimLantern', 1)
  end
end
