-- The guillotine board's script: "onFinish" comes once the reward box was
-- closed, just before the board is left.
function ignore(value) end
---guillotine
function onFinish(value)
  SetParameter('guillotine_won', 'yes')
  ShowLogWarning('guillotine onFinish')
end
