-- The functions scripts call after a delay (CallLuaFunctionWithDelay); each
-- runs in the state Timers.
---Timers
function dimLantern()
  SetParameter('lantern', 'dim')
  GoToState('lantern', 'dim')
end
-- The wisps the bell called up fade away again.
function sendWispsAway()
  SetGroupVisibility('wisps', false)
end
