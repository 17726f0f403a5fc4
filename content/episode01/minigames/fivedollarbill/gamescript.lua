-- The bill puzzle's game script: the reward closed sends onFinish, and the
-- mended bill goes to the inventory.
---fiveDollar
function onEnter(value) end
function onFinish(value)
  SetParameter('five_dollar_bill_mended', 'true')
end
