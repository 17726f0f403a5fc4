-- The attic's objects: every event that reaches them is written to the log
-- through ShowLogWarning as the event's name and its values, each in single
-- quotes and separated by a comma and a blank, the way the game sent them.
function record(event, ...)
  local text = ''
  for i = 1, select('#', ...) do
    if i > 1 then text = text .. ', ' end
    text = text .. "'" .. tostring(select(i, ...)) .. "'"
  end
  ShowLogWarning(event .. ' ' .. text)
end
---idle
function onLMouseDown(clicks) record('onLMouseDown', clicks) end
function onMissCollector(part, misses, total) record('onMissCollector', part, misses, total) end
