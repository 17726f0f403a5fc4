-- Records every event that reaches it: the handler writes the state, the
-- event, each argument with its kind (s text, n number) and a counter kept in
-- the state's globals to the log through the export ShowLogWarning.
calls = 0
function kind(value)
  if value == nil then return '-' end
  if (value .. '') == value then return 's:' .. value end
  return 'n:' .. value
end
function record(state, event, a, b, c)
  calls = calls + 1
  ShowLogWarning(state .. ' ' .. event .. ' ' .. kind(a) .. ' ' .. kind(b) .. ' ' .. kind(c) .. ' #' .. calls)
end
---First
function onEvent(a, b, c) record('First', 'onEvent', a, b, c) end
function onFail(a)
  record('First', 'onFail', a)
  local missing = nil
  missing.field = 1
end
---Second
function onEvent(a, b, c) record('Second', 'onEvent', a, b, c) end
