-- The secret message on the cellar's plaque: once read, the player knows
-- where the candles are and copies the tomb's diagram (back in the cellar,
-- levels.lua); the puzzle itself goes back to the cellar.
-- Each event is logged once per visit.
---secretMessage
function onEnter(value)
  messageFinished = false
  ShowLogWarning('secret_message onEnter')
end
function onFinish(value)
  if messageFinished then return end
  messageFinished = true
  SetParameter('secret_message_read', 'yes')
  ShowLogWarning('secret_message onFinish')
end
