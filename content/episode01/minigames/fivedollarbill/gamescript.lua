-- The bill puzzle's game script: the reward closed sends onFinish, and the
-- bill on the cellar's table is whole again; the puzzle then goes back to
-- the cellar by itself.
-- Each event is logged once per visit.
---fiveDollar
function onEnter(value)
  billFinished = false
  ShowLogWarning('five_dollar_bill onEnter')
end
function onFinish(value)
  if billFinished then return end
  billFinished = true
  SetParameter('five_dollar_bill_mended', 'true')
  ShowLogWarning('five_dollar_bill onFinish')
end
