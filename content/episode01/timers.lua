-- The functions scripts call after a delay (CallLuaFunctionWithDelay); each
-- runs in the state Timers.
---Timers
function dimLantern()
  SetParameter('lantern', 'dim')
  GoToState('lantern', 'dim')
end
