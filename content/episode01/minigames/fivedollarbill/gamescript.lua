-- The bill puzzle's game script: the reward closed sends onFinish, and the
-- bill on the cellar's table is whole again; the puzzle then goes back to
-- the cellar by itself.
---fiveDollar
function onEnter(value) end
function onFinish(value)
  SetParameter('five_dollar_bill_mended', 'true')
end
