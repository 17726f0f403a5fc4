-- The attic's objects: every event that reaches them is written to the log
-- through ShowLogWarning as the event's name and its values, each in single
-- quotes and separated by a comma and a blank, the way the game sent them.
function record(event, a, b, c)
  local text = "'" .. a .. "'"
  if b ~= nil then text = text .. ", '" .. b .. "'" end
  if c ~= nil then text = text .. ", '" .. c .. "'" end
  ShowLogWarning(event .. ' ' .. text)
end
---idle
function onLMouseDown(clicks) record('onLMouseDown', clicks) end
function onMissCollector(part, misses, total) record('onMissCollector', part, misses, total) end
